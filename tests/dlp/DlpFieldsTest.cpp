#include <gtest/gtest.h>
#include <stdexcept>

#include "hotsync/dlp/DlpCalls.h"
#include "hotsync/dlp/DlpFields.h"

namespace {

const std::vector<SDlpField>& RequestLayout(std::uint8_t command, std::uint8_t arg) {
    return FindDlpCall(command)->RequestArg(arg)->m_fields;
}

// A misspelt field name is a fault in the code, never something to send as zero.
TEST(DlpFieldsTest, ANameTheLayoutDoesNotHaveIsRefused) {
    const auto& byId = RequestLayout(DlpCommand::kReadRecord, DlpArg::kFirst);
    EXPECT_NO_THROW(EncodeDlpFields(byId, CDlpFields().SetNumber("recordId", 7)));
    try {
        EncodeDlpFields(byId, CDlpFields().SetNumber("handle", 1).SetNumber("recordID", 7));
        FAIL() << "recordID was encoded";
    } catch (const std::logic_error& error) {
        EXPECT_NE(std::string(error.what()).find("recordID"), std::string::npos) << error.what();
    }
    // Inside the entries of a list as well.
    const auto& ids =
        FindDlpCall(DlpCommand::kReadRecordIdList)->ResponseArg(DlpArg::kFirst)->m_fields;
    EXPECT_THROW(EncodeDlpFields(
                     ids, CDlpFields().SetEntries("ids", {CDlpFields().SetNumber("recordID", 1)})),
                 std::logic_error);
}

} // namespace
