#include "platform/files/FileSizeSignal.h"

#include <csignal>

void ReportFileSizeLimitAsWriteErrors() {
    std::signal(SIGXFSZ, SIG_IGN);
}
