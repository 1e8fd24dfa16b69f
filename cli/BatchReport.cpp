#include "cli/BatchReport.h"

#include <cstdio>

#include "cli/CUserDataSession.h"
#include "cli/CommandFailure.h"

std::string FilesText(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " file" : " files");
}

void ReportBatch(const SBatchResult& batch, const std::string& done,
                 const CUserDataSession& session) {
    session.CheckSaved(batch.bSaved);
    std::string line = FilesText(static_cast<std::size_t>(batch.nDone)) + " " + done;
    if (batch.dwBytes >= 1024) {
        line += " (" + std::to_string(batch.dwBytes / 1024) + " KB)";
    }
    if (batch.nUnchanged > 0) {
        line += "; " + FilesText(static_cast<std::size_t>(batch.nUnchanged)) + " left as they were";
    }
    std::printf("%s\n", line.c_str());
    if (batch.NotDone() > 0) {
        throw CCommandFailure(FilesText(static_cast<std::size_t>(batch.NotDone())) +
                              " refused or declined (see the messages above)");
    }
}
