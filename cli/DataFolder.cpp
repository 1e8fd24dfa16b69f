#include "cli/DataFolder.h"

#include <filesystem>

#include "catalog/CCatalogListing.h"
#include "catalog/CFileCatalog.h"
#include "catalog/CFolderTree.h"
#include "catalog/COVDeskConfig.h"
#include "catalog/CardKind.h"
#include "catalog/DataFile.h"
#include "catalog/FolderDatFormat.h"
#include "cli/CommandFailure.h"
#include "platform/registry/NameCompare.h"

std::unique_ptr<CFileCatalog> OpenCatalogOrFail(const std::string& dataFolder) {
    auto catalog = std::make_unique<CFileCatalog>(dataFolder);
    if (!catalog->Load()) {
        throw CCommandFailure(catalog->FilePath() +
                              ": cannot be read; a HotSync makes it (hotsync sync)");
    }
    return catalog;
}

std::unique_ptr<CFolderTree> OpenFolderTreeOrFail(const std::string& dataFolder) {
    auto tree = std::make_unique<CFolderTree>(DataFilePath(dataFolder, kFolderDatFileName));
    if (!tree->LoadFile()) {
        throw CCommandFailure(tree->Path() + ": cannot be read; a HotSync makes it (hotsync sync)");
    }
    return tree;
}

CardNames ReadCardNames(const std::string& dataFolder) {
    CardNames names;
    if (!std::filesystem::exists(DataFilePath(dataFolder, "ovdskc.dat"))) {
        return names;
    }
    COVDeskConfig settings(dataFolder);
    if (IsCardPresent(settings.m_wCard1Kind) || !settings.m_strCard1Name.empty()) {
        names.card1 = settings.m_strCard1Name.empty() ? CardDisplayName(settings.m_wCard1Kind)
                                                      : settings.m_strCard1Name;
    }
    if (IsCardPresent(settings.m_wCard2Kind) || !settings.m_strCard2Name.empty()) {
        names.card2 = settings.m_strCard2Name.empty() ? CardDisplayName(settings.m_wCard2Kind)
                                                      : settings.m_strCard2Name;
    }
    return names;
}

std::map<std::string, int> NodeKindNames() {
    return {{"folder", 0},       {"applications", 1}, {"documents", 2}, {"memos", 3},
            {"spreadsheets", 4}, {"databases", 5},    {"palmnet", 6},   {"outlines", 7},
            {"other", 8},        {"unassigned", 9},   {"filters", 10},  {"device", 11}};
}

std::map<std::string, int> StorageNames() {
    return {{"ram", 0}, {"card1", 1}, {"card2", 2}, {"all", 3}};
}

std::vector<std::pair<std::string, int>> SortKeyNames() {
    return {{"name", kSortName},
            {"filed", kSortFiled},
            {"size", kSortSize},
            {"date", kSortDate},
            {"storage", kSortStorage}};
}

int SortKeyOf(const std::string& name) {
    for (const auto& [key, value] : SortKeyNames()) {
        if (NamesEqualNoCase(key, name)) {
            return value;
        }
    }
    throw CCommandFailure("unknown sort key " + name, 2);
}
