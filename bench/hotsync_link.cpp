// HotSyncs at the speed of real lines: `hotsync net backup`, `list` and `install` against
// `hotsync device connect --link`, which carries the connection as a serial line at 57600 or
// 115200 baud (10 bits a byte) or as a network at 5 Mbit/s with 2 ms each way. Each figure
// stands beside the line's own limit, from the same run:
//   time         the link's time from the first byte to the last (the iteration time)
//   line_s       the time the line needs for the bytes of both directions one after the other
//   floor_s      line_s and the delay of each turnaround: the least a protocol that waits for
//                each answer takes
//   payload_pct  bytes of the files saved or installed (payload_kb) a second, of the line's bytes
//                a second
//   busy_pct     line_s of the time
//   framing_pct  the bytes that were not DLP messages (SLP, PADP, NetSync headers, acks)
//   requests_db  DLP requests for each database; recorded_db what the recorded desktops ask
//   turnarounds  the times the bytes changed direction
#include <benchmark/benchmark.h>

#include <filesystem>
#include <future>
#include <regex>
#include <string>
#include <vector>

#include "handheld/device/CHandheldDevice.h"
#include "handheld/device/CStockContent.h"
#include "handheld/pdb/PalmDatabaseFile.h"
#include "hotsync/dlp/CSocketStream.h"
#include "palm/FourCharCode.h"
#include "palm/PalmDate.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Dated as real databases are: a backup tells an unchanged one by its modification number and
// date.
void Date(CPalmDatabase& db) {
    db.m_dwCreationDate = PalmDateNow() - 86400 * 30;
    db.m_dwModificationDate = PalmDateNow() - 86400;
    db.m_dwModificationNumber = 7;
}

// A record database of count records, sizes cycling through the given ones.
CPalmDatabase Records(const std::string& name, std::uint32_t type, std::uint32_t creator,
                      std::size_t count, const std::vector<std::size_t>& sizes,
                      std::size_t appInfo) {
    CPalmDatabase db;
    db.m_strName = name;
    db.m_dwType = type;
    db.m_dwCreator = creator;
    db.m_wAttributes = PalmDbAttr::kBackup;
    Date(db);
    db.m_appInfo.assign(appInfo, 0x21);
    for (std::size_t i = 0; i < count; ++i) {
        db.AddRecord(
            std::vector<std::uint8_t>(sizes[i % sizes.size()], static_cast<std::uint8_t>(i)),
            static_cast<std::uint8_t>(i % 4));
    }
    return db;
}

// An application: code, forms, bitmaps and strings of the given sizes.
CPalmDatabase Application(const std::string& name, std::uint32_t creator,
                          const std::vector<std::size_t>& sizes) {
    CPalmDatabase db;
    db.m_strName = name;
    db.m_dwType = PalmCode("appl");
    db.m_dwCreator = creator;
    db.m_wAttributes = PalmDbAttr::kResource | PalmDbAttr::kBackup;
    Date(db);
    const std::uint32_t types[] = {PalmCode("code"), PalmCode("tFRM"), PalmCode("Tbmp"),
                                   PalmCode("tSTR")};
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        CPalmResource resource;
        resource.m_dwType = types[i % 4];
        resource.m_wId = static_cast<std::uint16_t>(1000 + i);
        resource.m_data.assign(sizes[i], static_cast<std::uint8_t>(i));
        db.m_resources.push_back(std::move(resource));
    }
    return db;
}

// A handheld of 30 databases as it is used: the 22 stock databases and eight of 20 to 60 KB: an
// address book and a date book of small records, memos, mail and a spreadsheet of middling ones, a
// document of 4 KB records and two applications.
std::vector<CPalmDatabase> WellUsedDatabases() {
    return {
        Records("AddressDB", PalmCode("DATA"), PalmCode("addr"), 200, {90, 120, 150}, 600),
        Records("DatebookDB", PalmCode("DATA"), PalmCode("date"), 300, {50, 70, 90}, 300),
        Records("Notes", PalmCode("DATA"), PalmCode("memo"), 40, {300, 600, 900}, 280),
        Records("MailDB", PalmCode("DATA"), PalmCode("mail"), 30, {700, 1000, 1300}, 0),
        Records("Budget 2024", PalmCode("TabS"), PalmCode("SheT"), 50, {400, 500, 600}, 0),
        Records("Field Guide", PalmCode("TEXt"), PalmCode("REAd"), 15, {4096}, 0),
        Application("Photo Viewer", PalmCode("PhVw"), {30000, 4000, 6000, 3000, 2000}),
        Application("Solitaire", PalmCode("SolT"), {20000, 3000, 4096, 4096, 4096, 1000}),
    };
}

// Small databases of applications' settings and scores, for a handheld of many.
std::vector<CPalmDatabase> ManySmallDatabases(std::size_t count) {
    std::vector<CPalmDatabase> databases;
    for (std::size_t i = 0; i < count; ++i) {
        databases.push_back(Records("Settings " + std::to_string(i), PalmCode("data"),
                                    PalmCode("SeTs"), 1 + i % 4, {60 + i % 150},
                                    i % 3 == 0 ? 40 : 0));
    }
    return databases;
}

class CBenchDevice {
public:
    explicit CBenchDevice(const std::vector<CPalmDatabase>& extra) {
        CDeviceSettings settings;
        settings.m_strUserName = "Bench";
        settings.m_dwRamKb = 16384;
        const CHandheldDevice device = CHandheldDevice::Create(Path(), settings);
        CStockContent(PalmDateNow()).Fill(device);
        for (const CPalmDatabase& db : extra) {
            device.Ram().Save(db);
        }
        for (const CRamDatabaseInfo& info : device.Ram().List()) {
            if (!info.IsReadOnly()) {
                const CPalmDatabase db = LoadPalmDatabaseFile(info.m_strHostPath);
                ++m_databases;
                // Open, find, app and sort block, the entries, close, with the conduit opened
                // for each: how the recorded desktops read a database.
                m_recordedRequests += db.EntryCount() + (db.IsResourceDatabase() ? 4 : 6);
            }
        }
    }

    std::string Path() const { return m_dir.File("palm"); }
    std::size_t Databases() const { return m_databases; }
    std::size_t RecordedRequests() const { return m_recordedRequests; }

private:
    CTempDir m_dir;
    std::size_t m_databases = 0;
    std::size_t m_recordedRequests = 0;
};

const CBenchDevice& WellUsedDevice() {
    static const CBenchDevice device(WellUsedDatabases());
    return device;
}

const CBenchDevice& DeviceOf500() {
    static const CBenchDevice device(ManySmallDatabases(500 - 22));
    return device;
}

// What `device connect --link` printed of the link.
struct SLinkFigures {
    double m_bytesPerSecond = 0;
    double m_delaySeconds = 0;
    double m_toDesktop = 0;
    double m_toHandheld = 0;
    double m_turnarounds = 0;
    double m_lineSeconds = 0;
    double m_carriedSeconds = 0;
    double m_requests = 0;
    double m_messageBytes = 0;

    bool Read(const std::string& out) {
        std::smatch match;
        const std::regex rate(R"(link: (\d+) bit/s \((\d+) bits a byte\), ([\d.]+) ms each way)");
        const std::regex carried(
            R"(link: (\d+) bytes to the desktop, (\d+) to the handheld, (\d+) )"
            R"(turnarounds?; the bytes need ([\d.]+) s on the line, carried )"
            R"(in ([\d.]+) s)");
        const std::regex requests(R"(link: (\d+) requests answered, (\d+) bytes of DLP)");
        if (!std::regex_search(out, match, rate)) {
            return false;
        }
        m_bytesPerSecond = std::stod(match[1]) / std::stod(match[2]);
        m_delaySeconds = std::stod(match[3]) / 1000;
        if (!std::regex_search(out, match, carried)) {
            return false;
        }
        m_toDesktop = std::stod(match[1]);
        m_toHandheld = std::stod(match[2]);
        m_turnarounds = std::stod(match[3]);
        m_lineSeconds = std::stod(match[4]);
        m_carriedSeconds = std::stod(match[5]);
        if (!std::regex_search(out, match, requests)) {
            return false;
        }
        m_requests = std::stod(match[1]);
        m_messageBytes = std::stod(match[2]);
        return true;
    }
};

std::uint64_t FolderBytes(const std::string& folder) {
    std::uint64_t bytes = 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            bytes += entry.file_size();
        }
    }
    return bytes;
}

// Runs `hotsync net ARGS` while the device calls it over the link; the link's figures, or
// nothing after a failure (the benchmark is then skipped with the error).
std::optional<SLinkFigures> OverLink(benchmark::State& state, const CBenchDevice& device,
                                     const std::string& link, bool serial,
                                     std::vector<std::string> args) {
    const std::string port = std::to_string(CListeningSocket("127.0.0.1", 0).Port());
    std::vector<std::string> connect = {"device", "connect", device.Path(), "127.0.0.1:" + port,
                                        "--link", link};
    args.insert(args.begin(), "net");
    args.insert(args.end(), {"--port", port});
    if (serial) {
        connect.push_back("--serial-over-tcp");
        args.push_back("--serial-over-tcp");
    }
    auto handheld =
        std::async(std::launch::async, [&] { return RunCommand(ORVANE_HOTSYNC_PATH, connect); });
    const CommandResult desktop = RunCommand(ORVANE_HOTSYNC_PATH, args);
    const CommandResult calling = handheld.get();
    SLinkFigures figures;
    if (desktop.exitCode != 0 || calling.exitCode != 0 || !figures.Read(calling.out)) {
        state.SkipWithError((desktop.err + calling.err + calling.out).c_str());
        return std::nullopt;
    }
    return figures;
}

// The counters of one run; payloadBytes are the bytes of the files moved (0: not a transfer).
void Report(benchmark::State& state, const SLinkFigures& link, double databases,
            double payloadBytes, double recordedRequests = 0) {
    const double carried = link.m_toDesktop + link.m_toHandheld;
    state.counters["line_s"] = link.m_lineSeconds;
    state.counters["floor_s"] = link.m_lineSeconds + link.m_turnarounds * link.m_delaySeconds;
    state.counters["busy_pct"] = 100 * link.m_lineSeconds / link.m_carriedSeconds;
    state.counters["framing_pct"] = 100 * (1 - link.m_messageBytes / carried);
    state.counters["requests_db"] = link.m_requests / databases;
    state.counters["turnarounds"] = link.m_turnarounds;
    state.counters["databases"] = databases;
    if (payloadBytes > 0) {
        state.counters["payload_kb"] = payloadBytes / 1000;
        state.counters["payload_pct"] =
            100 * payloadBytes / link.m_carriedSeconds / link.m_bytesPerSecond;
    }
    if (recordedRequests > 0) {
        state.counters["recorded_db"] = recordedRequests / databases;
    }
}

void Backup(benchmark::State& state, const CBenchDevice& device, const std::string& link,
            bool serial) {
    for (auto _ : state) {
        const CTempDir to;
        const auto figures = OverLink(state, device, link, serial, {"backup", "--to", to.Path()});
        if (!figures) {
            return;
        }
        state.SetIterationTime(figures->m_carriedSeconds);
        Report(state, *figures, static_cast<double>(device.Databases()),
               static_cast<double>(FolderBytes(to.Path())),
               static_cast<double>(device.RecordedRequests()));
    }
}

// The well-used handheld backed up over the serial protocols at range(0) baud.
void BM_SerialBackup(benchmark::State& state) {
    Backup(state, WellUsedDevice(), std::to_string(state.range(0)), true);
}
BENCHMARK(BM_SerialBackup)
    ->Arg(57600)
    ->Arg(115200)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

void BM_NetSyncBackup5M2ms(benchmark::State& state) {
    Backup(state, WellUsedDevice(), "5M:2", false);
}
BENCHMARK(BM_NetSyncBackup5M2ms)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// `hotsync net list` of a handheld of 500 databases: the listing and each one's sizes.
void BM_SerialList500(benchmark::State& state) {
    for (auto _ : state) {
        const auto figures = OverLink(state, DeviceOf500(), "115200", true, {"list"});
        if (!figures) {
            return;
        }
        state.SetIterationTime(figures->m_carriedSeconds);
        Report(state, *figures, 500, 0);
    }
}
BENCHMARK(BM_SerialList500)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// A backup of the 500 databases into the folder of an earlier backup, nothing changed since.
void BM_SerialNoChangeBackup500(benchmark::State& state) {
    const CTempDir to;
    if (!OverLink(state, DeviceOf500(), "1000M", true, {"backup", "--to", to.Path()})) {
        return;
    }
    for (auto _ : state) {
        const auto figures =
            OverLink(state, DeviceOf500(), "115200", true, {"backup", "--to", to.Path()});
        if (!figures) {
            return;
        }
        state.SetIterationTime(figures->m_carriedSeconds);
        Report(state, *figures, 500, 0);
    }
}
BENCHMARK(BM_SerialNoChangeBackup500)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// Five databases installed: the document, the two applications, the mail and the notes.
void Install(benchmark::State& state, const std::string& link, bool serial) {
    const CTempDir files;
    std::vector<std::string> args = {"install"};
    double bytes = 0;
    for (const CPalmDatabase& db : WellUsedDatabases()) {
        if (db.m_strName == "Field Guide" || db.m_strName == "Photo Viewer" ||
            db.m_strName == "Solitaire" || db.m_strName == "MailDB" || db.m_strName == "Notes") {
            const std::string file =
                files.File(db.m_strName + (db.IsResourceDatabase() ? ".prc" : ".pdb"));
            SavePalmDatabaseFile(file, db);
            bytes += static_cast<double>(fs::file_size(file));
            args.push_back(file);
        }
    }
    for (auto _ : state) {
        const CBenchDevice device({});
        const auto figures = OverLink(state, device, link, serial, args);
        if (!figures) {
            return;
        }
        state.SetIterationTime(figures->m_carriedSeconds);
        Report(state, *figures, 5, bytes);
    }
}

void BM_SerialInstall5(benchmark::State& state) {
    Install(state, "115200", true);
}
BENCHMARK(BM_SerialInstall5)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void BM_NetSyncInstall5M2ms(benchmark::State& state) {
    Install(state, "5M:2", false);
}
BENCHMARK(BM_NetSyncInstall5M2ms)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
