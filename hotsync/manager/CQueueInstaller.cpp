/*
 * Sends queued database files to the handheld and takes those that arrived out of the queue. Run
 * collects and sorts the files, asks once for the free memory and calls Install for each, which
 * updates the shared byte count as it writes. Files are deleted only after the settle step has
 * succeeded, so one whose database might not be kept stays for the next HotSync. Problems travel
 * as text, and an empty text means success.
 */
#include "hotsync/manager/CQueueInstaller.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "handheld/app/CFileScanner.h"
#include "handheld/pdb/PalmDatabaseFile.h"
#include "hotsync/dlp/CDlpSession.h"
#include "hotsync/dlp/DlpCalls.h"
#include "hotsync/manager/SessionReport.h"
#include "hotsync/syncmgr/SyncSession.h"
#include "palm/CPalmFileError.h"
#include "platform/files/AtomicFile.h"

namespace fs = std::filesystem;

namespace {

// What the handheld holds now under the name: whether in ROM, and its bytes.
struct SInstalled {
    bool inRom = false;
    std::uint64_t bytes = 0;
};

std::optional<SInstalled> FindInstalled(CDlpSession& dlp, const std::string& name) {
    const std::optional<SDlpResult> found =
        dlp.FindDbByName(name, DlpFindOptions::kInfo | DlpFindOptions::kSizes);
    if (!found) {
        return std::nullopt;
    }
    const SDlpDatabaseInfo info =
        DatabaseInfoFromFields(found->Arg(DlpArg::kFirst).Entries("info").at(0));
    // A database counts as being in ROM when its read-only attribute is set.
    return SInstalled{(info.m_wAttributes & PalmDbAttr::kReadOnly) != 0,
                      found->Arg(DlpArg::kSecond).Number("totalBytes")};
}

// Counts the first card only; with no card listed the answer is 0.
std::uint64_t FreeRamBytes(CDlpSession& dlp) {
    const SDlpResult storage = dlp.ReadStorageInfo(0);
    const std::vector<CDlpFields> cards = storage.Arg(DlpArg::kFirst).Entries("cards");
    return cards.empty() ? 0 : cards.front().Number("freeRam");
}

} // namespace

std::string CQueueInstaller::Install(const std::string& path, std::uint64_t& freeBytes) {
    if (!CFileScanner::IsPalmDatabaseName(fs::path(path).filename().string())) {
        return "not a Palm database file (.prc, .pdb, .pqa)";
    }
    CPalmDatabase db;
    try {
        db = LoadPalmDatabaseFile(path);
    } catch (const CPalmFileError& error) {
        return error.what();
    }
    std::error_code ec;
    // On error file_size gives the largest value, so the room test below refuses the file.
    const std::uint64_t size = fs::file_size(path, ec);
    std::string problem;
    std::string failure;
    // A refusal decided inside the calls is not a session error, so it comes back through problem,
    // while failure carries what went wrong in the session.
    const SyncResult result = RunSyncSessionCalls(
        db.m_strName,
        [&](CDlpSession& dlp) {
            const std::optional<SInstalled> old = FindInstalled(dlp, db.m_strName);
            // The bytes of the copy already there count as room. With 100000 free, an old copy of
            // 30000 and a file of 50000, room is 130000 and freeBytes becomes 80000; if the write
            // throws, freeBytes stays as it was.
            const std::uint64_t room = freeBytes + (old ? old->bytes : 0);
            if (old && old->inRom) {
                problem = "\"" + db.m_strName + "\" is in ROM";
            } else if (size > room) {
                problem = "not enough free memory on the handheld";
            } else {
                dlp.WriteDatabase(db);
                freeBytes = room - size;
            }
        },
        &failure);
    if (result != kSyncOk) {
        return failure;
    }
    return problem;
}

std::vector<std::string> CQueueInstaller::Run() const {
    std::vector<fs::path> files;
    std::error_code ec;
    // A queue folder that cannot be opened sets ec, so the loop does not start and Run returns an
    // empty list.
    for (fs::directory_iterator it(m_strQueue, ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        // A file still being written into the queue is the next HotSync's to install.
        if (it->is_regular_file(ec) && !IsTemporaryFileName(it->path().filename().string())) {
            files.push_back(it->path());
        }
    }
    if (files.empty()) {
        return {};
    }
    // Directory order is unspecified; sorting fixes which files get the memory first when it
    // cannot hold them all.
    std::sort(files.begin(), files.end());
    std::uint64_t freeBytes = 0;
    std::string unknownRoom;
    if (RunSyncSessionCalls(
            "the handheld's memory", [&](CDlpSession& dlp) { freeBytes = FreeRamBytes(dlp); },
            &unknownRoom) != kSyncOk) {
        freeBytes = 0;
    }
    std::vector<std::pair<fs::path, std::string>> outcomes; // each file, why it was not installed
    // When the memory query left an error text, no file is tried and each gets that text as its
    // reason.
    for (const fs::path& file : files) {
        outcomes.emplace_back(file, unknownRoom.empty() ? Install(file.string(), freeBytes)
                                                        : unknownRoom);
    }
    // The databases are kept on the handheld before their files leave the queue.
    std::string unsettled;
    if (m_settle) {
        try {
            m_settle();
        } catch (const CPalmFileError& error) {
            unsettled = error.what();
        }
    }
    std::vector<std::string> kept;
    for (auto& [file, problem] : outcomes) {
        const std::string name = file.filename().string();
        // A failed settle keeps even the files that were written, so the next HotSync installs
        // them again.
        if (problem.empty() && unsettled.empty()) {
            fs::remove(file, ec);
            ReportToUserAndLog("Installed " + name);
        } else {
            kept.push_back(name);
            ReportErrorToUserAndLog("Cannot install " + name + ": " +
                                    (problem.empty() ? unsettled : problem) +
                                    "; it stays queued for the next HotSync");
        }
    }
    return kept;
}
