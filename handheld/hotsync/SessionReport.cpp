#include "handheld/hotsync/SessionReport.h"

#include <cstdio>

#include "handheld/hotsync/CProgressLine.h"
#include "handheld/syncmgr/SyncManager.h"
#include "palm/EscapedText.h"

void ReportToUserAndLog(const std::string& line) {
    CProgressLine::ClearShown();
    std::printf("%s\n", TerminalName(line).c_str());
    std::fflush(stdout);
    LogAddEntry(line.c_str(), kLogActivityText, 0);
}
