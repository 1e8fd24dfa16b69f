/*
 * Makes simulated handhelds in a folder, lists their files and folders, and adds or deletes files.
 * The functions at the end register the subcommands, and each callback there runs one worker
 * function with the parsed options. A listing is gathered as JSON first and then either dumped or
 * printed as a table, so both forms come from the same data. Adding and deleting go through
 * CHandheldApp, whose refusals become CHotSyncFailure.
 */
#include <cstdio>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "handheld-interface/OrvaneApp.h"
#include "handheld/app/CFileScanner.h"
#include "handheld/app/CHandheldApp.h"
#include "handheld/app/CHandheldFolders.h"
#include "handheld/app/COrvaneCatalog.h"
#include "handheld/app/CStockFolders.h"
#include "handheld/device/CStockContent.h"
#include "handheld/pdb/FileIo.h"
#include "handheld/pdb/PalmDatabaseFile.h"
#include "hotsync/manager/CHotSyncFailure.h"
#include "hotsync/manager/DeviceAccess.h"
#include "hotsync/manager/DeviceText.h"
#include "hotsync/manager/HotSyncCommands.h"
#include "hotsync/manager/UserPlace.h"
#include "palm/CPalmFileError.h"
#include "palm/DisplayText.h"
#include "palm/EscapedText.h"
#include "palm/FourCharCode.h"
#include "palm/PalmDate.h"

namespace {

using Json = nlohmann::json;

// The options of the create command. An empty user or card text means that the option was not
// given.
struct SCreateOptions {
    std::string folder;
    std::string user;
    std::uint32_t ramKb = 16384;
    std::string card1;
    std::string card2;
    bool empty = false;
    bool sampleFolders = false;
};

// The user and the cards are settled before the device is created, so an exception from either
// leaves no half-made device behind.
void CreateDevice(const SCreateOptions& options) {
    CDeviceSettings settings;
    settings.m_dwRamKb = options.ramKb;
    if (!options.user.empty()) {
        const SUserPlace user = FindUserOrFail(options.user);
        settings.m_strUserName = user.name;
        settings.m_dwUserId = user.id;
    }
    // Slots count from 1 and this array from 0: i = 1 reads card2 and passes on the name
    // "--card2". kSlotCount must not exceed the two entries here.
    const std::string* cards[] = {&options.card1, &options.card2};
    for (std::size_t i = 0; i < CDeviceSettings::kSlotCount; ++i) {
        if (!cards[i]->empty()) {
            settings.m_cards[i] = ParseCardOption(*cards[i], "--card" + std::to_string(i + 1));
        }
    }
    try {
        const CHandheldDevice device = CHandheldDevice::Create(options.folder, settings);
        if (!options.empty) {
            CStockContent(PalmDateNow()).Fill(device);
            // Nested under the stock content, so --sample-folders does nothing together with
            // --empty.
            if (options.sampleFolders) {
                CHandheldApp app(device);
                CStockFolders::Apply(app);
            }
        }
    } catch (const CPalmFileError& error) {
        throw CHotSyncFailure(std::string("cannot make the device: ") + error.what());
    }
    std::printf("Made a device in %s\n", options.folder.c_str());
}

// The file's OrvaneDB record, when the handheld application knows it.
void AddCatalogFields(const COrvaneCatalog* catalog, std::uint16_t storage, const std::string& key,
                      Json& row) {
    // Null when the RAM holds no OrvaneDB. The row then gets neither id nor folder, which the
    // table shows as "-".
    if (catalog == nullptr) {
        return;
    }
    if (const auto id = catalog->FindFile(storage, key)) {
        row["id"] = *id;
        // Get is dereferenced without a test because the id was just found in this same catalog.
        row["folder"] = catalog->Get(*id)->m_dwFolderId;
    }
}

// Gives RAM files first, then card files in slot order. Rows of both kinds carry the same keys,
// which PrintListing reads without testing; only id and folder may be absent.
Json ListFiles(const CHandheldDevice& device, const COrvaneCatalog* catalog) {
    Json files = Json::array();
    // Printed on standard error after the loops, so that JSON on standard output stays parseable.
    std::vector<std::string> problems;
    for (const CRamDatabaseInfo& info : device.Ram().List(&problems)) {
        Json row = {{"name", DisplayText(info.m_strName)},
                    {"type", PalmCodeOrHex(info.m_dwType)},
                    {"creator", PalmCodeOrHex(info.m_dwCreator)},
                    {"attributes", info.m_wAttributes},
                    {"size", info.m_qwSize},
                    {"storage", "RAM"},
                    {"path", ""}};
        // The lookup takes the raw database name with storage 0, not the display text that went
        // into the row.
        AddCatalogFields(catalog, 0, info.m_strName, row);
        files.push_back(std::move(row));
    }
    for (std::uint16_t slot = 1; slot <= CDeviceSettings::kSlotCount; ++slot) {
        const CCardStore* card = device.Card(slot);
        // An empty slot has a null card, which is turned into an empty list so that the loop
        // passes over it.
        for (const CCardFile& file : card == nullptr ? std::vector<CCardFile>() : card->List()) {
            const COrvaneRecord record = CFileScanner::Describe(file, slot);
            Json row = {{"name", DisplayText(record.m_strName)},
                        {"type", PalmCodeOrHex(record.m_dwType)},
                        {"creator", PalmCodeOrHex(record.m_dwCreator)},
                        {"attributes", record.m_wAttributes},
                        {"size", file.m_qwSize},
                        {"storage", StorageText(slot)},
                        {"path", DisplayText(file.m_strCardPath)}};
            // A card file is looked up by its whole path, since two folders of a card can hold
            // files of the same name.
            AddCatalogFields(catalog, slot, file.m_strCardPath, row);
            files.push_back(std::move(row));
        }
    }
    for (const std::string& problem : problems) {
        std::fprintf(stderr, "hotsync: skipped %s\n", TerminalName(problem).c_str());
    }
    return files;
}

// Keeps the order in which Folders returns the records. PrintListing relies on it, as it shows the
// tree by indentation alone.
Json ListFolders(const CHandheldDevice& device) {
    Json folders = Json::array();
    for (const CFolderRecord& folder : CHandheldFolders(device.Ram()).Folders()) {
        folders.push_back({{"id", folder.m_dwFolderId},
                           {"parent", folder.m_dwParentId},
                           {"depth", folder.m_wDepth},
                           {"name", DisplayText(folder.m_strName)}});
    }
    return folders;
}

// A number of the listing, or "-" when the handheld application does not know the file.
std::string NumberText(const Json& file, const char* key) {
    // The test must come first: operator[] on a const Json requires that the key exists.
    return file.contains(key) ? std::to_string(file[key].get<std::uint32_t>()) : "-";
}

void PrintListing(const Json& listing) {
    const auto text = [](const Json& value) { return TerminalName(value.get<std::string>()); };
    std::printf("%-32s %-10s %-10s %-6s %10s %-6s %8s %6s %s\n", "NAME", "TYPE", "CREATOR", "ATTR",
                "SIZE", "PLACE", "ID", "FOLDER", "CARD PATH");
    for (const Json& file : listing["files"]) {
        // The type given to each get must match its format, which printf cannot convert: %10llu
        // needs unsigned long long. Attributes of 9 print as 0x0009.
        std::printf("%-32s %-10s %-10s 0x%04X %10llu %-6s %8s %6s %s\n", text(file["name"]).c_str(),
                    text(file["type"]).c_str(), text(file["creator"]).c_str(),
                    file["attributes"].get<unsigned>(), file["size"].get<unsigned long long>(),
                    text(file["storage"]).c_str(), NumberText(file, "id").c_str(),
                    NumberText(file, "folder").c_str(), text(file["path"]).c_str());
    }
    std::printf("\nFolderDB:\n");
    for (const Json& folder : listing["folders"]) {
        // An empty string printed with "%*s" yields as many spaces as the width says: depth 0
        // gives 2, depth 2 gives 6.
        std::printf("%*s%s (id %u)\n", 2 + 2 * folder["depth"].get<int>(), "",
                    text(folder["name"]).c_str(), folder["id"].get<unsigned>());
    }
}

// The whole listing is gathered before anything is printed, so a device that fails to read leaves
// no partial listing on standard output.
void ListDevice(const std::string& folder, bool json) {
    const CHandheldDevice device = OpenDeviceOrFail(folder);
    try {
        // Stays empty when there is no OrvaneDB; the files are then listed without ids.
        std::optional<COrvaneCatalog> catalog;
        if (device.Ram().Find(OrvaneApp::kOrvaneDb)) {
            catalog.emplace(device.Ram());
        }
        const Json listing = {{"files", ListFiles(device, catalog ? &*catalog : nullptr)},
                              {"folders", ListFolders(device)}};
        if (json) {
            // dump throws on strings that are not valid UTF-8, so raw handheld names must not get
            // into the rows.
            std::printf("%s\n", listing.dump(2).c_str());
        } else {
            PrintListing(listing);
        }
    } catch (const CPalmFileError& error) {
        throw CHotSyncFailure(error.what());
    }
}

// The options of the add command. A card of 0 means RAM, and an empty path means the default card
// folder.
struct SAddOptions {
    std::string folder;
    std::vector<std::string> files;
    std::uint16_t card = 0;
    std::string path;
};

// For RAM the file must load as a Palm database, and the name reported is the database's own, not
// the file's. For a card the bytes go over as they are: without --path, "docs/a.txt" becomes
// "/PALM/Launcher/a.txt".
void AddFile(CHandheldApp& app, const SAddOptions& options, const std::string& file) {
    try {
        if (options.card == 0) {
            const CPalmDatabase db = LoadPalmDatabaseFile(file);
            CheckApp(app.AddRamDatabase(db), "cannot add " + file);
            std::printf("Added %s to RAM as \"%s\"\n", TerminalName(file).c_str(),
                        TerminalName(db.m_strName).c_str());
            return;
        }
        const std::string cardPath =
            options.path.empty()
                ? CCardStore::kLauncherFolder + std::filesystem::path(file).filename().string()
                : options.path;
        CheckApp(app.AddCardFile(options.card, cardPath, ReadFileBytes(file)),
                 "cannot add " + file);
        std::printf("Added %s to card %u as %s\n", TerminalName(file).c_str(), options.card,
                    TerminalName(cardPath).c_str());
    } catch (const CPalmFileError& error) {
        // Converted because AddFiles catches only CHotSyncFailure; another type would end its loop
        // and leave the remaining files untried.
        throw CHotSyncFailure(error.what());
    }
}

// Every file in one go, the device held so that it is read once for all of them; a file that
// cannot be added is named and the others are added all the same.
void AddFiles(const SAddOptions& options) {
    // One card path cannot name several files, so this is refused before the device is opened.
    if (!options.path.empty() && options.files.size() > 1) {
        throw CHotSyncFailure("--path gives the card path of one FILE, not of " +
                                  std::to_string(options.files.size()),
                              2);
    }
    CHandheldDevice device = OpenDeviceOrFail(options.folder);
    // Comes before the application object is made, so that everything it does to the device falls
    // under the hold.
    device.HoldForHotSync();
    CHandheldApp app(device);
    int failed = 0;
    for (const std::string& file : options.files) {
        try {
            AddFile(app, options, file);
        } catch (const CHotSyncFailure& failure) {
            // Reported at once and counted. Were the exception to leave the loop, the later files
            // would not be tried and WriteBack would not run.
            std::fprintf(stderr, "hotsync: %s\n", failure.what());
            ++failed;
        }
    }
    // Needed even when some files failed, for the sake of those that were added, and so placed
    // before the throw below, which would skip it.
    CheckApp(app.WriteBack(), "cannot write the handheld's file catalog");
    // With 1 of 3 files refused, the other two are added and the command still fails, with "1 of 3
    // files not added".
    if (failed > 0) {
        throw CHotSyncFailure(std::to_string(failed) + " of " +
                              std::to_string(options.files.size()) + " files not added");
    }
}

// The name is a database name for card 0 and a card path otherwise. A missing file throws in
// FindFileOrFail, before anything is deleted.
void RemoveFile(const std::string& folder, const std::string& name, std::uint16_t card) {
    const CHandheldDevice device = OpenDeviceOrFail(folder);
    CHandheldApp app(device);
    CheckApp(app.DeleteFile(FindFileOrFail(app, card, name)), "cannot delete " + name);
    std::printf("Deleted %s from %s\n", TerminalName(name).c_str(), StorageText(card).c_str());
}

void AddCreate(CLI::App& device) {
    CLI::App* create = device.add_subcommand("create", "Make a new simulated handheld");
    // CLI11 writes into this object while parsing, after this function has returned. The
    // callback's [=] copies the pointer and not the options, so it sees the parsed values.
    auto options = std::make_shared<SCreateOptions>();
    create->add_option("DIR", options->folder, "The device folder")->required();
    create->add_option("--user", options->user, "The HotSync user the handheld belongs to");
    // The default shown in the help is taken from the value ramKb holds now, so it follows the
    // struct.
    create->add_option("--ram-kb", options->ramKb, "Size of the internal memory in KB")
        ->capture_default_str();
    create->add_option("--card1", options->card1,
                       "Card in slot 1: KIND[:KB], KIND sd, ms, cf, "
                       "hsflash or 1-4 (default size 65536 KB)");
    create->add_option("--card2", options->card2, "Card in slot 2: KIND[:KB]");
    create->add_flag("--empty", options->empty, "Leave out the stock databases and card files");
    create->add_flag("--sample-folders", options->sampleFolders,
                     "Also make the folders Games, Work and Work/Reading with files in them");
    create->callback([=] { CreateDevice(*options); });
}

void AddLs(CLI::App& device) {
    CLI::App* ls = device.add_subcommand("ls", "List the handheld's files and its folder tree");
    auto folder = std::make_shared<std::string>();
    // Shared like the folder: a plain bool copied into the callback would stay false whatever was
    // parsed.
    auto json = std::make_shared<bool>(false);
    ls->add_option("DIR", *folder, "The device folder")->required();
    ls->add_flag("--json", *json, "Print JSON");
    ls->callback([=] { ListDevice(*folder, *json); });
}

void AddAdd(CLI::App& device) {
    CLI::App* add = device.add_subcommand(
        "add", "Add files as on the handheld: .pdb/.prc files into RAM, or any files onto a card");
    auto options = std::make_shared<SAddOptions>();
    add->add_option("DIR", options->folder, "The device folder")->required();
    add->add_option("FILE", options->files, "The files to add")->required();
    CLI::Option* card =
        add->add_option("--card", options->card, "Put it on the card in this slot (1 or 2)")
            ->check(CLI::Range(1, 2));
    // Tied to --card because AddFile does not look at the path when the file goes into RAM.
    add->add_option("--path", options->path,
                    "The card path of the one FILE (default /PALM/Launcher/<file name>)")
        ->needs(card);
    add->callback([=] { AddFiles(*options); });
}

void AddRm(CLI::App& device) {
    CLI::App* rm = device.add_subcommand("rm", "Delete a file as on the handheld");
    auto folder = std::make_shared<std::string>();
    auto name = std::make_shared<std::string>();
    // Starts at 0 for RAM; the range check lets only 1 or 2 replace it, so RAM is chosen by
    // leaving the option out.
    auto card = std::make_shared<std::uint16_t>(0);
    rm->add_option("DIR", *folder, "The device folder")->required();
    rm->add_option("NAME", *name, "A RAM database name, or with --card a card path")->required();
    rm->add_option("--card", *card, "The file is on the card in this slot (1 or 2)")
        ->check(CLI::Range(1, 2));
    rm->callback([=] { RemoveFile(*folder, *name, *card); });
}

} // namespace

void AddDeviceCommand(CLI::App& app) {
    CLI::App* device = app.add_subcommand("device", "Make, inspect and change simulated handhelds");
    // Makes CLI11 refuse a bare "device", which has no callback of its own and would do nothing.
    device->require_subcommand(1);
    AddCreate(*device);
    AddLs(*device);
    AddAdd(*device);
    AddRm(*device);
    AddDeviceChangeCommands(*device);
    AddDeviceConnectCommand(*device);
}
