/*
 * Makes random changes on a world's handheld and in its desktop catalog, then checks whether the
 * desktop's changes reached the handheld. Make changes the handheld first and notes the ids and
 * names it touched, so that ChangeDesktop can pass over those files. ChangeDesktop records in
 * m_expected what each of its changes should lead to. LostChanges, CardInstalls and UndecidedFiles
 * answer from these notes, so they have something to tell only after Make.
 */
#include "harness/CTrialChanges.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

#include "catalog/CFileCatalog.h"
#include "catalog/CFolderTree.h"
#include "handheld/app/CHandheldApp.h"
#include "handheld/app/COrvaneCatalog.h"
#include "handheld/device/CHandheldDevice.h"
#include "palm/FourCharCode.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::uint32_t> FolderIds(const std::string& dataFolder) {
    CFolderTree tree(dataFolder + "folder.dat");
    tree.LoadFile();
    // 0 is put in by hand, so the list is not empty even when the tree has no folders, and Pick
    // has something to choose from.
    std::vector<std::uint32_t> ids = {0};
    for (CFolderNode* node = tree.GetFirst(); node != nullptr; node = tree.GetNext()) {
        ids.push_back(node->m_dwFolderId);
    }
    return ids;
}

template <class T>
const T& Pick(std::mt19937& random, const std::vector<T>& items) {
    // Both ends of the range are included, hence the - 1. The list must not be empty, as 0 - 1
    // would wrap round to the largest size_t.
    return items[std::uniform_int_distribution<std::size_t>(0, items.size() - 1)(random)];
}

// A database a person adds on the handheld, with a card file of the same name.
CPalmDatabase AddedDatabase(std::mt19937& random) {
    CPalmDatabase db;
    db.m_strName = "Added " + std::to_string(random() % 100000);
    db.m_dwType = PalmCode("DATA");
    // A creator other than that of the generated files keeps added databases out of the candidates
    // for later changes.
    db.m_dwCreator = PalmCode("AdDe");
    db.AddRecord({1, 2, 3}, 0);
    return db;
}

// The database "Added 42" gets the card file "/Added/Added 42.txt".
std::string AddedCardFile(const CPalmDatabase& db) {
    return "/Added/" + db.m_strName + ".txt";
}

} // namespace

CTrialChanges::CTrialChanges(std::mt19937& random, const CHarnessWorld& world)
    : m_random(random), m_world(world) {}

void CTrialChanges::Make() {
    if (m_world.IsStock()) {
        ChangeStockHandheld();
    } else {
        ChangeHandheld();
    }
    ChangeDesktop();
}

void CTrialChanges::ChangeHandheld() {
    const CHandheldDevice device = CHandheldDevice::Open(m_world.Device());
    CHandheldApp app(device);
    std::map<std::uint32_t, std::string> files;
    std::vector<std::uint32_t> ids;
    for (const auto& [id, record] : COrvaneCatalog(device.Ram()).Live()) {
        if (record.m_wAttributes == 0 && record.m_dwCreator == PalmCode("GeNe")) {
            ids.push_back(id);
            files.emplace(id, record.m_strName);
        }
    }
    const std::vector<std::uint32_t> folders = FolderIds(m_world.DataFolder());
    for (int i = Count(3); i > 0; --i) {
        // The same file can be drawn again in a later round, so one file may be refiled and then
        // deleted; the sets still hold it once.
        const std::uint32_t id = Pick(m_random, ids);
        m_touched.insert(id);
        // Names are kept beside the ids because UndecidedFiles answers by name.
        m_touchedNames.insert(files[id]);
        if (std::bernoulli_distribution(0.5)(m_random)) {
            app.DeleteFile(id);
        } else {
            app.FileIntoFolder(id, Pick(m_random, folders));
        }
    }
    for (int i = Count(2); i > 0; --i) {
        const CPalmDatabase db = AddedDatabase(m_random);
        app.AddRamDatabase(db);
        app.AddCardFile(1, AddedCardFile(db), std::vector<std::uint8_t>(300, 7));
    }
    if (Count(3) == 0) {
        app.CreateFolder("Made " + std::to_string(m_random() % 100000), 0);
    }
}

// Works on RAM and the card directly instead of through CHandheldApp, which a stock handheld does
// not have. Files are only removed and added here, not refiled.
void CTrialChanges::ChangeStockHandheld() {
    const CHandheldDevice device = CHandheldDevice::Open(m_world.Device());
    std::vector<std::pair<std::uint32_t, std::string>> files;
    for (const auto& [id, record] : COrvaneCatalog(device.Ram()).Live()) {
        // Storage 0 is RAM, the only place the removal by name below reaches.
        if (record.m_wStorage == 0 && record.m_dwCreator == PalmCode("GeNe")) {
            files.emplace_back(id, record.m_strName);
        }
    }
    for (int i = Count(3); i > 0; --i) {
        const auto& [id, name] = Pick(m_random, files);
        m_touched.insert(id);
        m_touchedNames.insert(name);
        device.Ram().Remove(name);
    }
    for (int i = Count(2); i > 0; --i) {
        const CPalmDatabase db = AddedDatabase(m_random);
        device.Ram().Save(db);
        device.Card(1)->Write(AddedCardFile(db), std::vector<std::uint8_t>(300, 7));
    }
}

void CTrialChanges::ChangeDesktop() {
    CFileCatalog catalog(m_world.DataFolder());
    catalog.Load();
    // The entries are gathered before the first change, so that deleting or moving one cannot
    // disturb the walk with GetFirst and GetNext.
    std::vector<CFileEntry*> candidates;
    for (CFileEntry* entry = catalog.GetFirst(); entry != nullptr; entry = catalog.GetNext()) {
        // A file already changed on the handheld is left out, as a change on both sides would
        // leave no single expected result.
        if (entry->m_dwCreator == PalmCode("GeNe") && !m_touched.contains(entry->m_dwDeviceId)) {
            candidates.push_back(entry);
        }
    }
    // Taking entries from the front of a shuffled list gives each file at most one change, and so
    // one expectation. The loop below ends early when the candidates run out.
    std::shuffle(candidates.begin(), candidates.end(), m_random);
    const std::vector<std::uint32_t> folders = FolderIds(m_world.DataFolder());
    std::size_t next = 0;
    for (int i = Count(4); i > 0 && next < candidates.size(); --i) {
        CFileEntry* entry = candidates[next++];
        switch (Count(2)) {
        case 0:
            // The expectation is noted before the catalog acts on the entry, while its name can
            // still be read from it.
            m_expected.push_back({SExpected::EKind::Deleted, 0, entry->m_strName});
            catalog.MarkDeleted(entry);
            break;
        case 1: {
            const std::uint32_t folder = Pick(m_random, folders);
            m_expected.push_back({SExpected::EKind::Refiled, folder, entry->m_strName});
            catalog.MoveToFolder(folder, entry);
            break;
        }
        default:
            m_expected.push_back({SExpected::EKind::MovedToCard, 0, entry->m_strName});
            entry->SetStorageCard(1);
            break;
        }
    }
    if (Count(2) == 0) {
        const std::string name = "install" + std::to_string(m_random() % 100000) + ".bin";
        const std::string pcFile = m_world.Root() + "/pc/" + name;
        fs::create_directories(m_world.Root() + "/pc");
        // The file gets 40,000 to 89,999 bytes. The unnamed stream is closed at the end of this
        // statement, so the content is written out before the catalog is given the path.
        std::ofstream(pcFile, std::ios::binary) << std::string(40000 + m_random() % 50000, 'x');
        catalog.AddInstalledEntry(1, 0, 0, 0, 0, 0, 0, 0, 0, name, pcFile);
        m_expected.push_back({SExpected::EKind::InstalledOnCard, 0, name});
    }
    // Until here the changes are only in memory; a HotSync runs as a process of its own and can
    // see only what is saved.
    catalog.Save();
}

// Opens the device anew and gives one text for each expected change it does not show; an empty
// list means nothing was lost. With `refilesAndInstallsOnly`, deletions and moves onto the card
// are not judged.
std::vector<std::string> CTrialChanges::LostChanges(bool refilesAndInstallsOnly) const {
    const CHandheldDevice device = CHandheldDevice::Open(m_world.Device());
    // Files are found by name: record ids change when OrvaneDB is rewritten (desktop
    // overwrites handheld) or a moved file's record could not be saved.
    std::map<std::string, COrvaneRecord> inRam;
    std::set<std::string> onCard;
    for (const auto& [id, record] : COrvaneCatalog(device.Ram()).Live()) {
        if (record.m_wStorage == 0) {
            // When two RAM records share a name, emplace keeps the first.
            inRam.emplace(record.m_strName, record);
        } else if (record.m_wStorage == 1) {
            onCard.insert(record.m_strName);
        }
    }
    std::vector<std::string> lost;
    for (const SExpected& change : m_expected) {
        const auto found = inRam.find(change.name);
        switch (change.kind) {
        case SExpected::EKind::Deleted:
            if (!refilesAndInstallsOnly && found != inRam.end()) {
                lost.push_back("the deletion of " + change.name);
            }
            break;
        case SExpected::EKind::Refiled:
            // A file gone from RAM counts as a lost refiling too. That test comes first, because
            // `found` must not be dereferenced at the end of the map.
            if (found == inRam.end() || found->second.m_dwFolderId != change.folderId) {
                lost.push_back("the refiling of " + change.name);
            }
            break;
        case SExpected::EKind::MovedToCard:
            // A database moved onto the card is listed there with an extension: "Generated 3" is
            // looked for as "Generated 3.pdb".
            if (!refilesAndInstallsOnly && !onCard.contains(change.name + ".pdb")) {
                lost.push_back("the move of " + change.name + " onto the card");
            }
            break;
        case SExpected::EKind::InstalledOnCard:
            // An install is looked for on the card itself, not in the handheld's catalog, so a
            // record without its file does not count.
            if (!device.Card(1)->Find("/PALM/Launcher/" + change.name)) {
                lost.push_back("the card install of " + change.name);
            }
            break;
        }
    }
    return lost;
}

// Pairs the path on the card with the PC file it came from: "install7.bin" gives
// "/PALM/Launcher/install7.bin" and "<root>/pc/install7.bin". Both are rebuilt from the name, so
// the folders must match those in ChangeDesktop and LostChanges.
std::vector<std::pair<std::string, std::string>> CTrialChanges::CardInstalls() const {
    std::vector<std::pair<std::string, std::string>> installs;
    for (const SExpected& change : m_expected) {
        if (change.kind == SExpected::EKind::InstalledOnCard) {
            installs.emplace_back("/PALM/Launcher/" + change.name,
                                  m_world.Root() + "/pc/" + change.name);
        }
    }
    return installs;
}

// Names the files whose final state is left open under the same flag as in LostChanges: those the
// desktop deleted or moved and those touched on the handheld. Without the flag every change is
// judged, so the set is empty.
std::set<std::string> CTrialChanges::UndecidedFiles(bool refilesAndInstallsOnly) const {
    if (!refilesAndInstallsOnly) {
        return {};
    }
    std::set<std::string> names;
    // Both forms go in, since such a file may end up in RAM or on the card: "Generated 3" adds
    // "Generated 3" and "Generated 3.pdb".
    const auto add = [&](const std::string& name) {
        names.insert(name);
        names.insert(name + ".pdb"); // on the card
    };
    for (const SExpected& change : m_expected) {
        if (change.kind == SExpected::EKind::Deleted ||
            change.kind == SExpected::EKind::MovedToCard) {
            add(change.name);
        }
    }
    for (const std::string& name : m_touchedNames) {
        add(name);
    }
    return names;
}
