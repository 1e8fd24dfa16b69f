#include <algorithm>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "handheld/device/CCardStore.h"
#include "handheld/pdb/FileIo.h"
#include "handheld/pdb/PalmDatabaseFile.h"
#include "hotsync/dlp/CDlpProtocolError.h"
#include "hotsync/dlp/DlpCalls.h"
#include "hotsync/manager/CBackupFolder.h"
#include "hotsync/manager/CHotSyncFailure.h"
#include "hotsync/manager/CNetHotSync.h"
#include "hotsync/manager/CTransferProgress.h"
#include "hotsync/manager/HotSyncCommands.h"
#include "hotsync/manager/NetCardFiles.h"
#include "hotsync/manager/NetDatabaseList.h"
#include "palm/CPalmFileError.h"
#include "palm/DisplayText.h"
#include "palm/EscapedText.h"
#include "palm/PalmDate.h"

std::vector<CLI::Option*> AddNetConnectionOptions(CLI::App& command, SNetSyncOptions& options) {
    CLI::Option* port = command.add_option("--port", options.m_wPort, "TCP port to listen on")
                            ->capture_default_str()
                            ->check(CLI::Range(1, 65535));
    CLI::Option* listen =
        command
            .add_option("--listen", options.m_strListen,
                        "IPv4 address to listen on; 0.0.0.0 lets handhelds on the network call")
            ->capture_default_str();
    CLI::Option* serialOverTcp =
        command.add_flag("--serial-over-tcp", options.m_bSerialOverTcp,
                         "The handheld speaks the serial protocols (SLP, PADP, CMP) over TCP, as "
                         "emulators and serial bridges do");
    CLI::Option* usb =
        command
            .add_flag("--usb", options.m_bUsb,
                      "Wait for a handheld on a USB cable or cradle instead of the network (the "
                      "first known one to appear)")
            ->excludes(port)
            ->excludes(listen)
            ->excludes(serialOverTcp);
    CLI::Option* serial =
        command
            .add_option("--serial", options.m_strSerialDevice,
                        "Wait for a handheld on this serial line (a cradle on /dev/ttyS0, a "
                        "USB-serial adapter's /dev/ttyUSB0) instead of the network")
            ->type_name("DEVICE")
            ->excludes(port)
            ->excludes(listen)
            ->excludes(serialOverTcp)
            ->excludes(usb);
    CLI::Option* wait =
        command.add_option("--wait", options.m_waitSeconds, "Seconds to wait for the handheld")
            ->capture_default_str()
            ->check(CLI::PositiveNumber);
    CLI::Option* timeout = command
                               .add_option("--timeout", options.m_timeoutSeconds,
                                           "Seconds to wait for each answer of the handheld")
                               ->capture_default_str()
                               ->check(CLI::PositiveNumber);
    return {port, listen, serialOverTcp, usb, serial, wait, timeout};
}

namespace {

using Json = nlohmann::json;

// Text from the handheld goes in as DisplayText makes it, UTF-8; the replacement of invalid
// bytes only guards against a text that did not.
void PrintJson(const Json& json) {
    std::printf("%s\n", json.dump(2, ' ', false, Json::error_handler_t::replace).c_str());
}

// "1 file", "2 files".
std::string Count(std::size_t n, const std::string& noun) {
    return std::to_string(n) + " " + noun + (n == 1 ? "" : "s");
}

// --- info

Json InfoJson(CDlpSession& session, const SHandheldIdentity& identity) {
    const CDlpFields& user = identity.m_userInfo;
    Json info = {{"user",
                  {{"name", DisplayText(user.Text("userName"))},
                   {"id", user.Number("userId")},
                   {"lastSync", FormatDlpDate(user.Bytes("lastSyncDate"))},
                   {"lastSuccessfulSync", FormatDlpDate(user.Bytes("successfulSyncDate"))}}},
                 {"system",
                  {{"romVersion", RomVersionText(identity.m_sysInfo.Number("romVersion"))},
                   {"romVersionNumber", identity.m_sysInfo.Number("romVersion")}}}};
    const SDlpResult storage = session.ReadStorageInfo(0);
    Json memory = Json::array();
    for (const CDlpFields& card : storage.Arg(DlpArg::kFirst).Entries("cards")) {
        memory.push_back({{"card", card.Number("cardNo")},
                          {"name", DisplayText(card.Text("cardName"))},
                          {"manufacturer", DisplayText(card.Text("manufacturerName"))},
                          {"romBytes", card.Number("romSize")},
                          {"ramBytes", card.Number("ramSize")},
                          {"freeRamBytes", card.Number("freeRam")}});
    }
    info["memory"] = memory;
    if (const auto counts = storage.m_args.find(DlpArg::kSecond); counts != storage.m_args.end()) {
        info["databases"] = {{"ram", counts->second.Number("ramDbCount")},
                             {"rom", counts->second.Number("romDbCount")}};
    }
    Json cards = Json::array();
    for (const SNetVolume& volume : ListVolumes(session)) {
        cards.push_back({{"card", volume.m_card},
                         {"label", DisplayText(volume.m_strLabel)},
                         {"usedBytes", volume.m_dwUsedBytes},
                         {"totalBytes", volume.m_dwTotalBytes}});
    }
    info["cards"] = cards;
    return info;
}

void PrintInfo(const Json& info) {
    const auto text = [](const Json& value) { return TerminalName(value.get<std::string>()); };
    std::printf("User:        %s (id %u)\n", text(info["user"]["name"]).c_str(),
                info["user"]["id"].get<unsigned>());
    std::printf("Last sync:   %s\n", text(info["user"]["lastSync"]).c_str());
    std::printf("Palm OS:     %s\n", text(info["system"]["romVersion"]).c_str());
    for (const Json& memory : info["memory"]) {
        std::printf("Memory:      %u KB RAM, %u KB free; %u KB ROM (%s, %s)\n",
                    memory["ramBytes"].get<unsigned>() / 1024,
                    memory["freeRamBytes"].get<unsigned>() / 1024,
                    memory["romBytes"].get<unsigned>() / 1024, text(memory["name"]).c_str(),
                    text(memory["manufacturer"]).c_str());
    }
    if (info.contains("databases")) {
        std::printf("Databases:   %u in RAM, %u in ROM\n", info["databases"]["ram"].get<unsigned>(),
                    info["databases"]["rom"].get<unsigned>());
    }
    for (const Json& card : info["cards"]) {
        std::printf("Card %d:      \"%s\", %u of %u KB used\n", card["card"].get<int>(),
                    text(card["label"]).c_str(), card["usedBytes"].get<unsigned>() / 1024,
                    card["totalBytes"].get<unsigned>() / 1024);
    }
    if (info["cards"].empty()) {
        std::printf("Cards:       none\n");
    }
}

void AddInfo(CLI::App& net) {
    auto options = std::make_shared<SNetSyncOptions>();
    auto json = std::make_shared<bool>(false);
    CLI::App* info = net.add_subcommand(
        "info", "Wait for a handheld and show its user, system, memory and card information");
    AddNetConnectionOptions(*info, *options);
    info->add_flag("--json", *json, "Print JSON");
    info->callback([=] {
        Json result;
        CNetHotSync(*options).Run([&](CDlpSession& session, const SHandheldIdentity& identity) {
            result = InfoJson(session, identity);
            return std::string("Information read by hotsync net info");
        });
        if (*json) {
            PrintJson(result);
        } else {
            PrintInfo(result);
        }
    });
}

// --- list

void AddList(CLI::App& net) {
    auto options = std::make_shared<SNetSyncOptions>();
    auto json = std::make_shared<bool>(false);
    auto rom = std::make_shared<bool>(false);
    auto cards = std::make_shared<bool>(false);
    CLI::App* list = net.add_subcommand(
        "list", "Wait for a handheld and list its databases (and card files with --cards)");
    AddNetConnectionOptions(*list, *options);
    list->add_flag("--rom", *rom, "List the databases in ROM as well");
    list->add_flag("--cards", *cards, "List the files on the cards as well");
    list->add_flag("--json", *json, "Print JSON");
    list->callback([=] {
        std::vector<SNetDatabase> databases;
        std::vector<std::pair<SNetVolume, std::vector<SNetCardFile>>> cardFiles;
        std::vector<std::string> skipped;
        CNetHotSync(*options).Run([&](CDlpSession& session, const SHandheldIdentity&) {
            databases = ListNetDatabases(session, *rom);
            if (*cards) {
                for (const SNetVolume& volume : ListVolumes(session)) {
                    cardFiles.emplace_back(volume,
                                           ListCardFiles(session, volume.m_wRefNum, skipped));
                }
            }
            return "Listed by hotsync net list: " + std::to_string(databases.size()) + " databases";
        });
        if (*json) {
            Json result = {{"databases", DatabasesJson(databases)}};
            if (*cards) {
                Json files = Json::array();
                for (const auto& [volume, list] : cardFiles) {
                    for (const SNetCardFile& file : list) {
                        files.push_back({{"card", volume.m_card},
                                         {"path", DisplayText(file.m_strPath)},
                                         {"size", file.m_dwSize}});
                    }
                }
                result["cardFiles"] = files;
                result["skipped"] = skipped;
            }
            PrintJson(result);
            return;
        }
        PrintDatabases(databases);
        for (const auto& [volume, list] : cardFiles) {
            for (const SNetCardFile& file : list) {
                std::printf("card%d  %10u  %s\n", volume.m_card, file.m_dwSize,
                            TerminalName(file.m_strPath).c_str());
            }
        }
        for (const std::string& problem : skipped) {
            std::printf("! %s\n", problem.c_str());
        }
    });
}

// --- fetch and backup

// Reads each database whole and saves it in the folder; returns how many were saved. A
// database the handheld refuses to give is named in failed, and the others still come.
std::size_t FetchDatabases(CDlpSession& session, const std::vector<SDlpDatabaseInfo>& databases,
                           const CBackupFolder& folder, std::vector<std::string>& failed) {
    // One conduit's work: the handheld shows it is synchronizing from here on.
    session.OpenConduit();
    CTransferProgress progress(databases.size());
    std::size_t saved = 0;
    for (const SDlpDatabaseInfo& info : databases) {
        progress.Begin(TerminalName(info.m_strName));
        try {
            folder.SaveDatabase(session.ReadDatabase(
                info, [&](std::size_t done, std::size_t total) { progress.Part(done, total); }));
            ++saved;
        } catch (const CDlpCallError& error) {
            failed.push_back(TerminalName(info.m_strName) + ": " + error.what());
        } catch (const CDlpLimitError& error) {
            failed.push_back(TerminalName(info.m_strName) + ": " + error.what());
        }
    }
    return saved;
}

// Says what was left out or failed, after the sync, and ends the command with an error then.
void ReportProblems(const std::vector<std::string>& problems) {
    for (const std::string& problem : problems) {
        std::printf("! %s\n", problem.c_str());
    }
    if (!problems.empty()) {
        throw CHotSyncFailure(Count(problems.size(), "database or file") + " not saved");
    }
}

std::size_t FetchCardFiles(CDlpSession& session, const CBackupFolder& folder,
                           std::vector<std::string>& skipped) {
    std::size_t saved = 0;
    for (const SNetVolume& volume : ListVolumes(session)) {
        const std::vector<SNetCardFile> files = ListCardFiles(session, volume.m_wRefNum, skipped);
        CTransferProgress progress(files.size());
        for (const SNetCardFile& file : files) {
            const std::string name = "card" + std::to_string(volume.m_card) + file.m_strPath;
            progress.Begin(TerminalName(name));
            try {
                folder.SaveCardFile(static_cast<std::uint16_t>(volume.m_card), file.m_strPath,
                                    ReadCardFile(session, volume.m_wRefNum, file.m_strPath));
                ++saved;
            } catch (const CDlpLimitError& error) {
                skipped.push_back(TerminalName(name) + ": " + error.what());
            }
        }
    }
    return saved;
}

void AddFetch(CLI::App& net) {
    auto options = std::make_shared<SNetSyncOptions>();
    auto names = std::make_shared<std::vector<std::string>>();
    auto to = std::make_shared<std::string>();
    CLI::App* fetch = net.add_subcommand(
        "fetch", "Wait for a handheld and save the named databases as .pdb/.prc files");
    AddNetConnectionOptions(*fetch, *options);
    fetch->add_option("NAME", *names, "Database names as the handheld lists them")->required();
    fetch->add_option("--to", *to, "The folder to save them in")->required();
    fetch->callback([=] {
        const CBackupFolder folder(*to);
        std::vector<std::string> missing;
        std::vector<std::string> failed;
        CNetHotSync(*options).Run([&](CDlpSession& session, const SHandheldIdentity&) {
            std::vector<SDlpDatabaseInfo> wanted;
            const std::vector<SDlpDatabaseInfo> all = ListAllDatabases(session);
            for (const std::string& name : *names) {
                const auto found = std::find_if(all.begin(), all.end(), [&](const auto& info) {
                    return IsNameTyped(info.m_strName, name);
                });
                if (found == all.end()) {
                    missing.push_back(name);
                } else {
                    wanted.push_back(*found);
                }
            }
            const std::size_t saved = FetchDatabases(session, wanted, folder, failed);
            std::printf("%zu databases saved in %s\n", saved, TerminalName(*to).c_str());
            return "hotsync net fetch saved " + std::to_string(saved) + " databases";
        });
        for (const std::string& name : missing) {
            failed.push_back(TerminalName(name) + ": not on the handheld");
        }
        ReportProblems(failed);
    });
}

void AddBackup(CLI::App& net) {
    auto options = std::make_shared<SNetSyncOptions>();
    auto to = std::make_shared<std::string>();
    auto cards = std::make_shared<bool>(false);
    auto full = std::make_shared<bool>(false);
    CLI::App* backup = net.add_subcommand(
        "backup", "Wait for a handheld and save every RAM database (and card file with --cards); "
                  "a database unchanged since its file in the folder is not read again");
    AddNetConnectionOptions(*backup, *options);
    backup->add_option("--to", *to, "The folder to save them in")->required();
    backup->add_flag("--cards", *cards, "Save the card files as well, under cardN/");
    backup->add_flag("--full", *full,
                     "Read every database again, also those unchanged since the folder's copy");
    backup->callback([=] {
        const CBackupFolder folder(*to);
        std::vector<std::string> skipped;
        CNetHotSync(*options).Run([&](CDlpSession& session, const SHandheldIdentity&) {
            std::vector<SDlpDatabaseInfo> changed = session.ListDatabases(DlpListFlags::kRam);
            const std::size_t listed = changed.size();
            if (!*full) {
                std::erase_if(changed, [&](const SDlpDatabaseInfo& info) {
                    return folder.HoldsCopyOf(info);
                });
            }
            const std::size_t unchanged = listed - changed.size();
            const std::size_t databases = FetchDatabases(session, changed, folder, skipped);
            const std::size_t files = *cards ? FetchCardFiles(session, folder, skipped) : 0;
            const std::string cardFiles =
                *cards ? ", " + std::to_string(files) + " card files saved" : "";
            std::printf("%zu databases saved, %zu unchanged%s, in %s\n", databases, unchanged,
                        cardFiles.c_str(), TerminalName(*to).c_str());
            return "Backed up by hotsync net backup: " + std::to_string(databases) +
                   " databases, " + std::to_string(unchanged) + " unchanged" +
                   (*cards ? ", " + std::to_string(files) + " card files" : "");
        });
        ReportProblems(skipped);
    });
}

// --- install

bool IsDatabaseFile(const std::string& path) {
    const std::size_t dot = path.rfind('.');
    std::string extension = dot == std::string::npos ? "" : path.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == "pdb" || extension == "prc" || extension == "pqa";
}

struct SInstallItem {
    std::string m_strFile;
    std::optional<CPalmDatabase> m_db;
    std::vector<std::uint8_t> m_bytes; // a card file
    std::string m_strCardPath;
};

struct SInstallOptions {
    std::vector<std::string> files;
    int card = 0;
    std::string path;
};

std::string BaseName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Every file read and checked before the handheld is called, so a bad one changes nothing.
std::vector<SInstallItem> ReadInstallItems(const SInstallOptions& options) {
    std::vector<SInstallItem> items;
    for (const std::string& file : options.files) {
        SInstallItem item;
        item.m_strFile = file;
        try {
            if (IsDatabaseFile(file) && options.card == 0) {
                item.m_db = LoadPalmDatabaseFile(file);
            } else if (options.card == 0) {
                throw CHotSyncFailure(file + " is not a .pdb or .prc file; --card N puts it on "
                                             "a card");
            } else {
                item.m_bytes = ReadFileBytes(file);
                const bool folder = options.path.empty() || options.path.back() == '/';
                if (!folder && options.files.size() > 1) {
                    throw CHotSyncFailure("--path names one file; end it with / for a folder");
                }
                item.m_strCardPath = options.path.empty()
                                         ? std::string(CCardStore::kLauncherFolder) + BaseName(file)
                                         : (folder ? options.path + BaseName(file) : options.path);
                if (!CCardStore::IsSafeCardPath(item.m_strCardPath)) {
                    throw CHotSyncFailure("not a card path: " + item.m_strCardPath);
                }
            }
        } catch (const CPalmFileError& error) {
            throw CHotSyncFailure(error.what());
        }
        items.push_back(std::move(item));
    }
    return items;
}

void AddInstall(CLI::App& net) {
    auto options = std::make_shared<SNetSyncOptions>();
    auto install = std::make_shared<SInstallOptions>();
    CLI::App* command = net.add_subcommand(
        "install", "Wait for a handheld and install .pdb/.prc files into its RAM, or other "
                   "files onto a card with --card");
    AddNetConnectionOptions(*command, *options);
    command->add_option("FILE", install->files, "The files to install")->required();
    command->add_option("--card", install->card, "Put the files on this card (1: the first)")
        ->check(CLI::Range(1, 255));
    command->add_option("--path", install->path,
                        "Card path of the file, or folder ending in / (default /PALM/Launcher/)");
    command->callback([=] {
        if (!install->path.empty() && install->card == 0) {
            throw CHotSyncFailure("--path needs --card");
        }
        const std::vector<SInstallItem> items = ReadInstallItems(*install);
        CNetHotSync(*options).Run([&](CDlpSession& session, const SHandheldIdentity&) {
            std::optional<SNetVolume> volume;
            if (install->card != 0) {
                const std::vector<SNetVolume> volumes = ListVolumes(session);
                if (static_cast<std::size_t>(install->card) > volumes.size()) {
                    throw CHotSyncFailure("the handheld has no card " +
                                          std::to_string(install->card));
                }
                volume = volumes[static_cast<std::size_t>(install->card) - 1];
            }
            session.OpenConduit();
            CTransferProgress progress(items.size());
            std::set<std::string> folders; // on the card, made or found
            for (const SInstallItem& item : items) {
                progress.Begin(TerminalName(item.m_strFile));
                if (item.m_db) {
                    session.WriteDatabase(*item.m_db, [&](std::size_t done, std::size_t total) {
                        progress.Part(done, total);
                    });
                } else {
                    MakeCardFolders(session, volume->m_wRefNum, item.m_strCardPath, folders);
                    WriteCardFile(session, volume->m_wRefNum, item.m_strCardPath, item.m_bytes);
                }
            }
            std::printf("%s installed\n", Count(items.size(), "file").c_str());
            return "Installed by hotsync net install: " + Count(items.size(), "file");
        });
    });
}

} // namespace

void AddNetSyncCommands(CLI::App& net) {
    AddInfo(net);
    AddList(net);
    AddFetch(net);
    AddBackup(net);
    AddInstall(net);
}
