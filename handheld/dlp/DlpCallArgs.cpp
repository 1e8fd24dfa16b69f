#include "handheld/dlp/DlpCallArgs.h"

#include "handheld/dlp/CDlpProtocolError.h"
#include "handheld/dlp/DlpCalls.h"

void FailDlpCall(std::uint16_t error) {
    throw CDlpCallError("the call", error);
}

const CDlpFields& RequiredArg(const DlpCallArgs& args, std::uint8_t id) {
    const auto found = args.find(id);
    if (found == args.end()) {
        FailDlpCall(DlpError::kArgumentMissing);
    }
    return found->second;
}
