// The calls a HotSync's Sync Manager makes beyond reading and writing whole databases, in the
// layouts of the call table: each message decodes field by field with nothing left over and
// encodes again to the same bytes.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "handheld/dlp/DlpCalls.h"
#include "handheld/dlp/DlpMessage.h"
#include "handheld/dlp/DlpMessageDecoder.h"

namespace {

// Spaces are skipped between bytes, so a case can group its digits by field: "9f 01 0000" gives
// 9f, 01, 00, 00. The two digits of a byte must stand together, and a single digit left at the end
// is dropped.
std::vector<std::uint8_t> Hex(const std::string& text) {
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i + 1 < text.size();) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        bytes.push_back(static_cast<std::uint8_t>(std::stoul(text.substr(i, 2), nullptr, 16)));
        i += 2;
    }
    return bytes;
}

// One whole message and what it must decode to. m_bResponse picks the response layouts over the
// request ones, and m_pszArgument names the single argument the message holds.
struct SCodecCase {
    const char* m_pszWhat;
    bool m_bResponse;
    const char* m_pszHex;
    const char* m_pszArgument;
    // Numbers and byte fields the argument must decode to (bytes as hex).
    std::map<std::string, std::uint32_t> m_numbers;
    // Compared with HexOf's output as text, so these must be lowercase and without spaces, unlike
    // m_pszHex.
    std::map<std::string, std::string> m_bytes;
};

const std::vector<SCodecCase>& Cases() {
    // An argument's length byte must match its fields. In the modified record 0d is 13: recordId
    // 4, index 2, size 2, attributes 1, category 1 and three bytes of data. A size field must in
    // turn match the bytes after it, here 0003 for 616263. The response's first byte is the
    // request's with the high bit set, 1f and 9f.
    static const std::vector<SCodecCase> cases = {
        {"read next modified record", false, "1f 01 20 01 03", "database", {{"handle", 3}}, {}},
        {"a modified record",
         true,
         "9f 01 0000 20 0d 00001001 0002 0003 40 05 616263",
         "record",
         {{"recordId", 0x1001}, {"index", 2}, {"size", 3}, {"attributes", 0x40}, {"category", 5}},
         {{"data", "616263"}}},
        {"clean up database", false, "26 01 20 01 07", "database", {{"handle", 7}}, {}},
        {"reset sync flags", false, "27 01 20 01 07", "database", {{"handle", 7}}, {}},
        {"delete every record",
         false,
         "22 01 20 06 03 80 00000000",
         "record",
         {{"handle", 3}, {"flags", 0x80}, {"recordId", 0}},
         {}},
        {"find databases by type",
         false,
         "39 01 22 0a 80 80 6170706c 00000000",
         "byType",
         {{"options", 0x80}, {"searchFlags", 0x80}, {"type", 0x6170706c}, {"creator", 0}},
         {}},
        {"call an application",
         false,
         "28 01 21 18 4f565251 6170706c ea60 00000002 00000000 00000000 0102",
         "call",
         {{"creator", 0x4f565251}, {"type", 0x6170706c}, {"action", 60000}, {"paramSize", 2}},
         {{"params", "0102"}}},
        {"an application's answer",
         true,
         "a8 01 0000 21 13 00004003 00000003 00000000 00000000 6f6b0a",
         "result",
         {{"resultCode", 0x4003}, {"resultSize", 3}},
         {{"result", "6f6b0a"}}},
        {"call an application, DLP 1.0",
         false,
         "28 01 20 0a 4f565251 ea60 0002 0102",
         "callV10",
         {{"creator", 0x4f565251}, {"action", 60000}, {"paramSize", 2}},
         {{"params", "0102"}}},
        {"an application's answer, DLP 1.0",
         true,
         "a8 01 0000 20 09 ea60 0001 0003 6f6b0a",
         "resultV10",
         {{"action", 60000}, {"resultCode", 1}, {"resultSize", 3}},
         {{"result", "6f6b0a"}}},
    };
    return cases;
}

std::string HexOf(const std::vector<std::uint8_t>& bytes) {
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    for (const std::uint8_t byte : bytes) {
        // The high half goes first, so 0x6f gives "6f" and a byte below 0x10 keeps its leading
        // zero.
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0x0f];
    }
    return text;
}

TEST(SyncCallsCodecTest, EachCallDecodesByNameAndEncodesAgain) {
    for (const SCodecCase& c : Cases()) {
        SCOPED_TRACE(c.m_pszWhat);
        const std::vector<std::uint8_t> message = Hex(c.m_pszHex);
        const SDecodedDlp decoded = DecodeDlpMessage(message, c.m_bResponse);
        EXPECT_EQ(decoded.Problems(), std::vector<std::string>());
        // An assertion that ends the test, since the next line indexes the list.
        ASSERT_EQ(decoded.m_args.size(), 1u);
        const SDecodedArgument& arg = decoded.m_args[0];
        EXPECT_EQ(arg.m_name, c.m_pszArgument);
        for (const auto& [name, number] : c.m_numbers) {
            EXPECT_EQ(arg.m_fields.Number(name), number) << name;
        }
        for (const auto& [name, hex] : c.m_bytes) {
            EXPECT_EQ(HexOf(arg.m_fields.Bytes(name)), hex) << name;
        }

        // The fields alone give the argument's bytes again, their lengths implied.
        const SDlpCallSpec* call = FindDlpCall(decoded.m_bCommand);
        // The direction matters as much as the id: argument 0x20 of call 0x28 is "callV10" in a
        // request and "resultV10" in a response.
        const SDlpArgSpec* spec =
            c.m_bResponse ? call->ResponseArg(arg.m_bId) : call->RequestArg(arg.m_bId);
        // Fields a case does not list stay unset here, such as the two zero numbers after
        // paramSize in "call an application". The comparison below holds only if the encoder
        // writes them as zeros.
        CDlpFields given;
        for (const auto& [name, number] : c.m_numbers) {
            // The sizes are held back so that the encoder has to derive them: given only the bytes
            // 6f6b0a, it must write resultSize 3 itself.
            if (name != "paramSize" && name != "resultSize") {
                given.SetNumber(name, number);
            }
        }
        for (const auto& [name, hex] : c.m_bytes) {
            given.SetBytes(name, arg.m_fields.Bytes(name));
        }
        EXPECT_EQ(HexOf(EncodeDlpFields(spec->m_fields, given)), HexOf(arg.m_raw));
    }
}

// A count the bytes do not hold is refused, naming the field, rather than read past the end.
TEST(SyncCallsCodecTest, AnApplicationsAnswerLongerThanItsBytesIsRefused) {
    // The argument's own length is right, 0x13 being 16 bytes of numbers and 3 of result, but
    // resultSize claims 0x40, or 64. The argument is therefore still listed, with the trouble told
    // in its m_problem.
    const SDecodedDlp decoded =
        DecodeDlpMessage(Hex("a8 01 0000 21 13 00000000 00000040 00000000 00000000 6f6b0a"), true);
    ASSERT_EQ(decoded.m_args.size(), 1u);
    EXPECT_NE(decoded.m_args[0].m_problem.find("result"), std::string::npos)
        << decoded.m_args[0].m_problem;
}

} // namespace
