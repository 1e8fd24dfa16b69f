/*
 * Writes a HotSync's log entries to a text file, which is emptied at construction and then
 * appended to. Add splits an entry into lines, and FormatEntry puts the time stamp and the
 * activity's word around each.
 */
#include "hotsync/syncmgr/CHotSyncLog.h"

#include <ctime>
#include <fstream>

#include "hotsync/syncmgr/SyncManager.h"
#include "palm/LineEnds.h"

namespace {

std::string LocalTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    // The format gives 20 characters, which fit with the NUL; the space at its end parts the stamp
    // from the text.
    char text[32] = {};
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S ", &local);
    return text;
}

} // namespace

CHotSyncLog::CHotSyncLog(std::string path) : m_strPath(std::move(path)) {
    // The temporary stream closes at the end of the statement, leaving the file ready for Add to
    // append to.
    std::ofstream(m_strPath, std::ios::binary | std::ios::trunc);
}

std::string CHotSyncLog::FormatEntry(const std::string& text, int activity,
                                     const std::string& stamp) {
    switch (activity) {
    case kLogActivityText:
        return stamp + text;
    case kLogActivitySyncDone:
        return stamp + "OK " + text;
    case kLogActivitySyncFailed:
        return stamp + "Failed " + text;
    case kLogActivityError:
        return stamp + "Error " + text;
    case kLogActivityConduitFinished:
        return stamp + text + " finished";
    default:
        return stamp + text + " (activity " + std::to_string(activity) + ")";
    }
}

void CHotSyncLog::Add(const std::string& text, int activity, bool timeStamp) {
    if (activity == kLogActivityError) {
        m_errors.push_back(text);
    }
    std::ofstream out(m_strPath, std::ios::binary | std::ios::app);
    const std::string stamp = timeStamp ? LocalTimeNow() : std::string();
    // Text from a conduit may end its lines in CR LF or CR; the file uses LF.
    std::string lines = WithPlainLineEnds(text);
    // With a line end guaranteed at the back, the find below always succeeds, and empty text still
    // gives one line.
    if (lines.empty() || lines.back() != '\n') {
        lines += '\n';
    }
    for (std::size_t start = 0; start < lines.size();) {
        const std::size_t end = lines.find('\n', start);
        // An error entry "a\nb" gives the two lines "Error a" and "Error b", both with the same
        // stamp.
        out << FormatEntry(lines.substr(start, end - start), activity, stamp) << '\n';
        start = end + 1;
    }
}
