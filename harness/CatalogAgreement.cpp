/*
 * Judges a healed catalog by reducing catalogs to sorted lists of field tuples and looking for the
 * first tuple that one side lacks. One comparison rebuilds a catalog from a copy of the same
 * handheld and looks at whole entries and the folder tree. The other sets files.dat against the
 * records on another world's handheld, with fewer fields because two runs give some of them
 * differently. Both return text that is empty on agreement.
 */
#include "harness/CatalogAgreement.h"

#include <algorithm>
#include <filesystem>
#include <tuple>
#include <vector>

#include "catalog/CFileCatalog.h"
#include "catalog/CFolderTree.h"
#include "handheld/app/COrvaneCatalog.h"
#include "handheld/device/CHandheldDevice.h"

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
        // The order must follow CEntryFields, since Describe picks fields by position: 0 is the
        // record, 1 the storage, 3 the folder, 11 the name and 13 the flags. Many neighbours have
        // the same type, so a swap would still compile.
        entries.emplace_back(e->m_dwDeviceId, e->m_wStorage, e->m_dwEntryId, e->m_dwFolderId,
                             e->m_dwDate, e->m_dwSize, e->m_dwCreator, e->m_dwType,
                             e->m_wAttributes, e->m_dwAux, e->m_wAux, e->m_strName, e->m_strPath,
                             e->m_dwFlags);
    }
    // The order of entries in files.dat is no difference, and FirstDifference needs sorted input.
    std::sort(entries.begin(), entries.end());
    return entries;
}

std::vector<std::tuple<std::uint32_t, std::uint32_t, std::uint16_t, std::string>>
Folders(const std::string& folder) {
    // The file name is appended directly, so the folder has to end with a separator.
    CFolderTree tree(folder + "folder.dat");
    tree.LoadFile();
    std::vector<std::tuple<std::uint32_t, std::uint32_t, std::uint16_t, std::string>> nodes;
    // The nodes stay in the order of the walk and are not sorted, so the same folders in another
    // tree order count as a difference.
    for (CFolderNode* node = tree.GetFirst(); node != nullptr; node = tree.GetNext()) {
        nodes.emplace_back(node->m_dwFolderId, node->m_dwParentId, node->m_wDepth, node->m_strName);
    }
    return nodes;
}

std::string Describe(const CEntryFields& entry) {
    return "record " + std::to_string(std::get<0>(entry)) + " \"" + std::get<11>(entry) +
           "\" (storage " + std::to_string(std::get<1>(entry)) + ", folder " +
           std::to_string(std::get<3>(entry)) + ", flags " + std::to_string(std::get<13>(entry)) +
           ")";
}

// A file as two runs of the same changes must both leave it: storage, name, card path, size,
// creator, type, attributes, folder.
using CFileFields = std::tuple<std::uint16_t, std::string, std::string, std::uint32_t,
                               std::uint32_t, std::uint32_t, std::uint16_t, std::uint32_t>;

// The card path is shown only when there is one: "Memo" (storage 0, folder 3) without it, "a.pdb"
// (storage 1, /x/a.pdb, folder 3) with it.
std::string Describe(const CFileFields& file) {
    return "\"" + std::get<1>(file) + "\" (storage " + std::to_string(std::get<0>(file)) +
           (std::get<2>(file).empty() ? "" : ", " + std::get<2>(file)) + ", folder " +
           std::to_string(std::get<7>(file)) + ")";
}

// The first entry that one side has and the other lacks (both sorted); empty when none.
template <class TFields>
std::string FirstDifference(const std::vector<TFields>& ours, const std::vector<TFields>& theirs,
                            const std::string& theirName) {
    // Extra entries are reported before missing ones, and only one kind per call: with ours A, B,
    // D and theirs A, C, D the text names B with "1 such" and does not mention C. Duplicates count
    // too: an entry held twice here and once there leaves one extra.
    std::vector<TFields> extra;
    std::set_difference(ours.begin(), ours.end(), theirs.begin(), theirs.end(),
                        std::back_inserter(extra));
    if (!extra.empty()) {
        return "files.dat has " + Describe(extra.front()) + ", " + theirName + " does not (" +
               std::to_string(extra.size()) + " such)";
    }
    std::vector<TFields> missing;
    std::set_difference(theirs.begin(), theirs.end(), ours.begin(), ours.end(),
                        std::back_inserter(missing));
    if (!missing.empty()) {
        return "files.dat lacks " + Describe(missing.front()) + ", which " + theirName + " has (" +
               std::to_string(missing.size()) + " such)";
    }
    return {};
}

// Has to fill the same fields in the same order as HandheldFiles, because the two lists are
// compared tuple by tuple.
std::vector<CFileFields> CatalogFiles(const std::string& folder,
                                      const std::set<std::string>& ignored) {
    CFileCatalog catalog(folder);
    catalog.Load();
    std::vector<CFileFields> files;
    for (CFileEntry* e = catalog.GetFirst(); e != nullptr; e = catalog.GetNext()) {
        if (!ignored.contains(e->m_strName)) {
            files.emplace_back(e->m_wStorage, e->m_strName, e->m_strPath, e->m_dwSize,
                               e->m_dwCreator, e->m_dwType, e->m_wAttributes, e->m_dwFolderId);
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<CFileFields> HandheldFiles(const std::string& device,
                                       const std::set<std::string>& ignored) {
    const CHandheldDevice handheld = CHandheldDevice::Open(device);
    std::vector<CFileFields> files;
    // The id is left out of the tuple, as two runs may number the same file differently.
    for (const auto& [id, r] : COrvaneCatalog(handheld.Ram()).Live()) {
        if (!ignored.contains(r.m_strName)) {
            files.emplace_back(r.m_wStorage, r.m_strName, r.m_strPath, r.m_dwSize, r.m_dwCreator,
                               r.m_dwType, r.m_wAttributes, r.m_dwFolderId);
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

std::string CompareWithFreshSlowSync(const CHarnessWorld& world, const std::string& scratchRoot) {
    // The scratch world of the previous call is still there, as nothing removes it at the end.
    fs::remove_all(scratchRoot);
    const CHarnessWorld fresh(scratchRoot, world.Handheld());
    fresh.AddUser();
    // Only the device is copied, not the data folder, so the fresh catalog has to come from the
    // handheld alone. Working on a copy also keeps this HotSync from changing the world being
    // judged.
    CopyFolder(world.Device(), fresh.Device());
    ThrowUnlessDone(fresh.RunSync("slow"), "the slow HotSync of the device's copy");
    const auto ours = Entries(world.DataFolder());
    const auto handheld = Entries(fresh.DataFolder());
    if (ours != handheld) {
        return FirstDifference(ours, handheld, "the handheld");
    }
    // Reached only when the files agree, so a file difference hides a folder difference.
    if (Folders(world.DataFolder()) != Folders(fresh.DataFolder())) {
        return "folder.dat differs from the handheld's folder tree";
    }
    return {};
}

// Reads the catalog on one side and the handheld's records on the other. Whether the world's
// catalog matches its own handheld is left to CompareWithFreshSlowSync.
std::string CompareWithReferenceDevice(const CHarnessWorld& world, const CHarnessWorld& reference,
                                       const std::set<std::string>& ignored) {
    return FirstDifference(CatalogFiles(world.DataFolder(), ignored),
                           HandheldFiles(reference.Device(), ignored), "the reference handheld");
}
