#include "cli/DataFolder.h"

#include <filesystem>

#include "catalog/CFileCatalog.h"
#include "catalog/CFolderTree.h"
#include "catalog/COVDeskConfig.h"
#include "catalog/CardKind.h"
#include "catalog/DataFile.h"
#include "cli/CommandFailure.h"

std::unique_ptr<CFileCatalog> OpenCatalogOrFail(const std::string& dataFolder) {
    auto catalog = std::make_unique<CFileCatalog>(dataFolder);
    if (!catalog->Load()) {
        throw CCommandFailure(catalog->FilePath() +
                              ": cannot be read; a HotSync makes it (hotsync sync)");
    }
    return catalog;
}

std::unique_ptr<CFolderTree> OpenFolderTreeOrFail(const std::string& dataFolder) {
    auto tree = std::make_unique<CFolderTree>(DataFilePath(dataFolder, "folder.dat"));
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

int SortKeyOf(const std::string& name) {
    const std::map<std::string, int> keys = {
        {"name", 0}, {"filed", 1}, {"size", 2}, {"date", 3}, {"storage", 4}};
    std::string lower;
    for (char c : name) {
        lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    const auto found = keys.find(lower);
    if (found == keys.end()) {
        throw CCommandFailure("unknown sort key " + name, 2);
    }
    return found->second;
}
