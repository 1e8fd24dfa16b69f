#include "hotsync/manager/SessionReport.h"

#include <cstdio>

#include "hotsync/manager/CProgressLine.h"
#include "hotsync/syncmgr/SyncManager.h"
#include "palm/EscapedText.h"

namespace {

void Report(const std::string& line, int activity) {
    CProgressLine::ClearShown();
    std::printf("%s\n", TerminalName(line).c_str());
    std::fflush(stdout);
    LogAddEntry(line.c_str(), activity, 0);
}

} // namespace

void ReportToUserAndLog(const std::string& line) {
    Report(line, kLogActivityText);
}

void ReportErrorToUserAndLog(const std::string& line) {
    Report(line, kLogActivityError);
}
