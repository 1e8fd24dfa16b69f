/*
 * Tests whether a desktop catalog matches the handheld by building a second catalog from a copy of
 * the device and comparing both as plain values. Entries and Folders read each side into tuples,
 * and FirstDifference puts the first mismatch between the entry lists into words. Folder trees are
 * compared only once the entries agree, so an entry mismatch hides a folder mismatch.
 */
#include "harness/CatalogAgreement.h"

#include <algorithm>
#include <filesystem>
#include <tuple>
#include <vector>

#include "catalog/CFileCatalog.h"
#include "catalog/CFolderTree.h"

namespace fs = std::filesystem;

namespace {

using CEntryFields =
    std::tuple<std::uint32_t, std::uint16_t, std::uint32_t, std::uint32_t, std::uint32_t,
               std::uint32_t, std::uint32_t, std::uint32_t, std::uint16_t, std::uint32_t,
               std::uint16_t, std::string, std::string, std::uint32_t>;

std::vector<CEntryFields> Entries(const std::string& folder) {
    CFileCatalog catalog(folder);
    catalog.Load();
    std::vector<CEntryFields> entries;
    for (CFileEntry* e = catalog.GetFirst(); e != nullptr; e = catalog.GetNext()) {
        entries.emplace_back(e->m_dwDeviceId, e->m_wStorage, e->m_dwEntryId, e->m_dwFolderId,
                             e->m_dwDate, e->m_dwSize, e->m_dwCreator, e->m_dwType,
                             e->m_wAttributes, e->m_dwAux, e->m_wAux, e->m_strName, e->m_strPath,
                             e->m_dwFlags);
    }
    // Sorting makes the order in the catalog irrelevant, and std::set_difference in
    // FirstDifference requires sorted input.
    std::sort(entries.begin(), entries.end());
    return entries;
}

std::vector<std::tuple<std::uint32_t, std::uint32_t, std::uint16_t, std::string>>
Folders(const std::string& folder) {
    CFolderTree tree(folder + "folder.dat");
    tree.LoadFile();
    std::vector<std::tuple<std::uint32_t, std::uint32_t, std::uint16_t, std::string>> nodes;
    for (CFolderNode* node = tree.GetFirst(); node != nullptr; node = tree.GetNext()) {
        nodes.emplace_back(node->m_dwFolderId, node->m_dwParentId, node->m_wDepth, node->m_strName);
    }
    // Left unsorted on purpose of the comparison: two trees with the same folders in a different
    // order count as different.
    return nodes;
}

// The indexes follow the field order of CEntryFields and must change with it. Entries that differ
// only in a field not printed here, such as the date, are still found unequal, but the text does
// not show why.
std::string Describe(const CEntryFields& entry) {
    return "record " + std::to_string(std::get<0>(entry)) + " \"" + std::get<11>(entry) +
           "\" (storage " + std::to_string(std::get<1>(entry)) + ", folder " +
           std::to_string(std::get<3>(entry)) + ", flags " + std::to_string(std::get<13>(entry)) +
           ")";
}

// The first entry that one side has and the other lacks.
std::string FirstDifference(const std::vector<CEntryFields>& ours,
                            const std::vector<CEntryFields>& handheld) {
    std::vector<CEntryFields> extra;
    std::set_difference(ours.begin(), ours.end(), handheld.begin(), handheld.end(),
                        std::back_inserter(extra));
    // An entry that differs in one field is in both differences, and is reported from our side. If
    // record 5 is in folder 2 here and in folder 0 on the handheld, the message shows it with
    // folder 2.
    if (!extra.empty()) {
        return "files.dat has " + Describe(extra.front()) + ", the handheld does not (" +
               std::to_string(extra.size()) + " such)";
    }
    std::vector<CEntryFields> missing;
    std::set_difference(handheld.begin(), handheld.end(), ours.begin(), ours.end(),
                        std::back_inserter(missing));
    // Taking front() relies on the caller passing unequal lists: when they differ and ours has
    // nothing extra, the handheld's must have something more.
    return "files.dat lacks " + Describe(missing.front()) + " (" + std::to_string(missing.size()) +
           " such)";
}

} // namespace

std::string CompareWithFreshSlowSync(const CHarnessWorld& world, const std::string& scratchRoot) {
    fs::remove_all(scratchRoot);
    const CHarnessWorld fresh(scratchRoot);
    fresh.AddUser();
    // The slow HotSync runs on a copy, so the device under test is not altered by being checked.
    CopyFolder(world.Device(), fresh.Device());
    RunOrThrow(fresh.Sync("slow"), "the slow HotSync of the device's copy");
    const auto ours = Entries(world.DataFolder());
    const auto handheld = Entries(fresh.DataFolder());
    if (ours != handheld) {
        return FirstDifference(ours, handheld);
    }
    if (Folders(world.DataFolder()) != Folders(fresh.DataFolder())) {
        return "folder.dat differs from the handheld's folder tree";
    }
    return {};
}
