#include <gtest/gtest.h>

#include "hotsync/dlp/DlpCalls.h"
#include "hotsync/dlp/DlpMessage.h"
#include "hotsync/dlp/DlpMessageDecoder.h"
#include "palm/FourCharCode.h"

namespace {

std::vector<std::uint8_t> FromHex(const std::string& hex) {
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

struct SCallCase {
    const char* hex; // a whole request or response
    const char* call;
    const char* field; // a field of the first argument, and its value
    std::uint32_t value;
};

// Messages of the calls a desktop's sync uses, as an independent desktop (palm-sync) writes and
// reads them, and of the VFS calls: each decodes with every byte accounted for, its fields by
// name, and its arguments encode back to the same bytes.
const SCallCase kCases[] = {
    {"1f01200103", "ReadNextModifiedRec", "handle", 3},
    {"9f010000200e001234560002000440056d656d6f", "ReadNextModifiedRec", "recordId", 0x123456},
    {"2601200104", "CleanUpDatabase", "handle", 4},
    {"2701200105", "ResetSyncFlags", "handle", 5},
    {"280121194f5652516170706cea60000000030000000000000000010203", "CallApplication", "paramSize",
     3},
    {"a80100002112000040030000000200000000000000000908", "CallApplication", "resultCode", 0x4003},
    {"a80100002007ea600001000107", "CallApplication", "action", 60000},
    {"2c01200401020300", "MoveCategory", "toCategory", 3},
    {"3001200106", "ResetRecordIndex", "handle", 6},
    {"320120020107", "ReadNextRecInCategory", "category", 7},
    {"330120020201", "ReadNextModifiedRecInCategory", "handle", 2},
    {"3401200a6d656d6f000100648000", "ReadAppPreference", "maxSize", 100},
    {"b40100002009000300050003616263", "ReadAppPreference", "actualSize", 5},
    {"3501200f6d656d6f000200040003800078797a", "WriteAppPreference", "version", 4},
    {"38012006707379730001", "ReadFeature", "creator", PalmCode("psys")},
    {"b8010000200405003000", "ReadFeature", "value", 0x05003000},
    {"3901220ac080444154416d656d6f", "FindDB", "searchFlags", 0x80},
    {"3a012030010001000008000207e7060c1100000007700101000000000770010100000000444154416d656d6f4e"
     "65774e616d6500",
     "SetDBInfo", "setFlags", 0x0008},
    {"2501200801007441494203e8", "DeleteResource", "type", PalmCode("tAIB")},
    {"22012006014000000003", "DeleteRecord", "flags", 0x40},
    {"4001200700012e70726300", "VFSGetDefaultDirectory", "volRefNum", 1},
    {"c0010000201200102f50414c4d2f4c61756e636865722f00", "VFSGetDefaultDirectory", "pathLength",
     16},
    {"4c01200400000007", "VFSFileGetAttributes", "fileRef", 7},
    {"cc010000200400000010", "VFSFileGetAttributes", "attributes", 0x10},
    {"4e012006000000070002", "VFSFileGetDate", "whichDate", 2},
    {"ce0100002004e761f4b4", "VFSFileGetDate", "date", 0xe761f4b4},
    {"4f01200a000000070002e761f4b4", "VFSFileSetDate", "date", 0xe761f4b4},
    {"5001200500012f4100", "VFSDirCreate", "volRefNum", 1},
    {"3e0120020001", "ExpCardInfo", "slotRefNum", 1},
    {"be010000200c0000000100024f7600534400", "ExpCardInfo", "stringCount", 2},
};

TEST(DlpCallsTest, EveryCallOfASyncDecodesAndEncodesBack) {
    for (const SCallCase& c : kCases) {
        const std::vector<std::uint8_t> bytes = FromHex(c.hex);
        const bool response = (bytes.at(0) & SDlpResponse::kResponseBit) != 0;
        const SDecodedDlp decoded = DecodeDlpMessage(bytes, response);
        EXPECT_EQ(decoded.m_name, c.call) << c.hex;
        EXPECT_EQ(decoded.Problems(), std::vector<std::string>()) << c.hex;
        ASSERT_FALSE(decoded.m_args.empty()) << c.hex;
        EXPECT_EQ(decoded.m_args[0].m_fields.Number(c.field), c.value) << c.hex;
        const SDlpCallSpec* call = FindDlpCall(decoded.m_bCommand);
        for (const SDecodedArgument& arg : decoded.m_args) {
            const SDlpArgSpec* spec =
                response ? call->ResponseArg(arg.m_bId) : call->RequestArg(arg.m_bId);
            EXPECT_EQ(EncodeDlpFields(spec->m_fields, arg.m_fields), arg.m_raw) << c.hex;
        }
    }
}

// A length field left out is the length of what it counts, so callers set only the bytes; a
// count beyond the bytes present is refused, naming the field, rather than read past the end.
TEST(DlpCallsTest, LengthsAreImpliedAndACountBeyondTheBytesIsRefused) {
    const std::vector<std::uint8_t> request =
        FromHex("280121194f5652516170706cea60000000030000000000000000010203");
    const SDlpArgSpec* call =
        FindDlpCall(DlpCommand::kCallApplication)->RequestArg(DlpArg::kSecond);
    const std::vector<std::uint8_t> encoded =
        EncodeDlpFields(call->m_fields, CDlpFields()
                                            .SetNumber("creator", PalmCode("OVRQ"))
                                            .SetNumber("type", PalmCode("appl"))
                                            .SetNumber("action", 60000)
                                            .SetBytes("params", {1, 2, 3}));
    EXPECT_EQ(encoded, std::vector<std::uint8_t>(request.begin() + 4, request.end()));

    // resultSize says 0x40 bytes, three follow.
    const SDecodedDlp inflated =
        DecodeDlpMessage(FromHex("a80100002113000000000000004000000000000000006f6b0a"), true);
    ASSERT_EQ(inflated.m_args.size(), 1u);
    EXPECT_NE(inflated.m_args[0].m_problem.find("result"), std::string::npos)
        << inflated.m_args[0].m_problem;
}

// Handhelds pad the entries of database lists and card lists to an even size; so does the
// encoder, and the decoder keeps each entry's size.
TEST(DlpCallsTest, SizedEntriesArePaddedToAnEvenSize) {
    const SDlpArgSpec* list = FindDlpCall(DlpCommand::kReadDbList)->ResponseArg(DlpArg::kFirst);
    std::vector<CDlpFields> entries;
    for (const char* name : {"MemoDB", "Budget1"}) {
        entries.push_back(CDlpFields().SetText("name", name));
    }
    const std::vector<std::uint8_t> bytes =
        EncodeDlpFields(list->m_fields, CDlpFields().SetEntries("databases", entries));
    std::size_t consumed = 0;
    const CDlpFields decoded = DecodeDlpFields(list->m_fields, bytes, consumed);
    EXPECT_EQ(consumed, bytes.size());
    ASSERT_EQ(decoded.Entries("databases").size(), 2u);
    for (const CDlpFields& entry : decoded.Entries("databases")) {
        EXPECT_EQ(entry.m_bEntrySize % 2, 0) << entry.Text("name");
    }
    EXPECT_EQ(decoded.Entries("databases")[0].m_bEntrySize, 52); // 44 fixed, "MemoDB", NUL, pad
    EXPECT_EQ(decoded.Entries("databases")[1].Text("name"), "Budget1");
}

} // namespace
