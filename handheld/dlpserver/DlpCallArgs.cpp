#include "handheld/dlpserver/DlpCallArgs.h"

#include <algorithm>

#include "hotsync/dlp/CDlpProtocolError.h"
#include "hotsync/dlp/DlpCalls.h"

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

SDlpResult FirstArgAnswer(CDlpFields fields) {
    SDlpResult result;
    result.m_args[DlpArg::kFirst] = std::move(fields);
    return result;
}

std::uint32_t DwordBytes(std::uint64_t bytes) {
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(bytes, 0xffffffff));
}

CDlpFields RecordFields(const CPalmRecord& record, std::size_t index,
                        std::vector<std::uint8_t> data) {
    return CDlpFields()
        .SetNumber("recordId", record.m_dwUniqueId)
        .SetNumber("index", static_cast<std::uint32_t>(index))
        .SetNumber("size", static_cast<std::uint32_t>(record.m_data.size()))
        .SetNumber("attributes", record.m_bAttributes & ~PalmRecAttr::kCategoryMask)
        .SetNumber("category", record.Category())
        .SetBytes("data", std::move(data));
}
