// The simulated handheld answers each request of the recorded sessions with the layout the
// recorded handheld answered it with.

#include <filesystem>
#include <gtest/gtest.h>
#include <set>

#include "handheld/device/CHandheldDevice.h"
#include "handheld/device/CStockContent.h"
#include "handheld/dlpserver/CDeviceDlpServer.h"
#include "handheld/pdb/PalmDatabaseFile.h"
#include "hotsync/dlp/CSessionDecoder.h"
#include "hotsync/dlp/DlpMessage.h"
#include "palm/FourCharCode.h"
#include "tests/support/TempDir.h"

namespace {

const std::string kSessions = std::string(ORVANE_TEST_DATA_DIR) + "/dlp-sessions/";

std::string LayoutOf(const CDlpFields& fields);

bool IsReserved(const SDlpValue& value) {
    return value.m_name.starts_with("reserved") || value.m_name.starts_with("pad");
}

// The size of an argument whose fields do not follow the content; 0 for the others.
std::size_t FixedSize(const SDecodedArgument& arg) {
    for (const SDlpValue& value : arg.m_fields.m_values) {
        const bool number = value.m_kind == EDlpField::Byte || value.m_kind == EDlpField::Word ||
                            value.m_kind == EDlpField::Dword || value.m_kind == EDlpField::FourCC ||
                            value.m_kind == EDlpField::Date;
        if (!number && !(value.m_kind == EDlpField::Bytes && IsReserved(value))) {
            return 0;
        }
    }
    return arg.m_raw.size();
}

// A field's place in the layout: its name and kind, and what does not depend on the handheld's
// content: the size of reserved bytes, whether a counted text counts its NUL, the parity of
// sized entries, the layouts of the entries, and the misc flags that say where a database lives.
// (A text counted with its NUL and an empty one look alike: names differ between handhelds.)
std::string LayoutOf(const SDlpValue& value) {
    std::string text = value.m_name + ":" + std::to_string(static_cast<int>(value.m_kind));
    if (value.m_kind == EDlpField::Bytes && IsReserved(value)) {
        text += "[" + std::to_string(value.m_bytes.size()) + "]";
    }
    if (value.m_kind == EDlpField::TextOfLength && !value.m_text.empty() &&
        value.m_bytes.size() == value.m_text.size()) {
        text += " counted without its NUL";
    }
    if (value.m_name == "miscFlags") {
        text += "=" + std::to_string(value.m_dwNumber);
    }
    std::set<std::string> entries;
    for (const CDlpFields& entry : value.m_entries) {
        entries.insert(LayoutOf(entry));
    }
    for (const std::string& entry : entries) {
        text += "{" + entry + "}";
    }
    return text;
}

std::string LayoutOf(const CDlpFields& fields) {
    std::string text = fields.m_bEntrySize == 0 ? "" : fields.m_bEntrySize % 2 ? "odd " : "even ";
    for (const SDlpValue& value : fields.m_values) {
        text += LayoutOf(value) + " ";
    }
    return text;
}

// An answer's layout; an error answer is only an error (the handheld's content decides which).
std::string LayoutOf(const SDecodedDlp& response) {
    if (response.m_wError != 0) {
        return "error";
    }
    std::string text;
    for (const SDecodedArgument& arg : response.m_args) {
        text += "arg " + std::to_string(arg.m_bId) + " " + arg.m_name + ": " +
                LayoutOf(arg.m_fields) + "\n";
    }
    return text;
}

// A stock handheld with cards in both slots, and the databases the recorded sessions read or
// replace: their two installed files, and a Memo Pad with as many resources as the recorded
// one's.
CHandheldDevice MakeRecordedDevice(const std::string& folder) {
    CDeviceSettings settings;
    settings.m_strUserName = "Test 0";
    settings.m_cards[0] = CCardSlot{CardKind::kSd, 8192, ""};
    settings.m_cards[1] = CCardSlot{CardKind::kSd, 8192, ""};
    CHandheldDevice device = CHandheldDevice::Create(folder, settings);
    CStockContent(3'600'000'000u).Fill(device);
    for (const char* file : {"OnBoardHeaderV40.pdb", "SrcEdit.prc"}) {
        device.Ram().Save(LoadPalmDatabaseFile(kSessions + file));
    }
    CPalmDatabase memoPad = *device.Ram().Load("Memo Pad");
    for (std::uint16_t id = 2000; memoPad.m_resources.size() < 40; ++id) {
        memoPad.m_resources.push_back({PalmCode("tSTR"), id, {'m', 0}});
    }
    device.Ram().Save(memoPad);
    return device;
}

TEST(RecordedAnswersTest, EveryRecordedAnswerHasTheLayoutTheSimulatedHandheldGives) {
    std::size_t compared = 0;
    std::set<std::string> calls;
    for (const auto& entry : std::filesystem::directory_iterator(kSessions)) {
        if (entry.path().extension() != ".json") {
            continue;
        }
        const std::string name = entry.path().filename().string();
        const SDecodedSession session =
            CSessionDecoder(SSessionRecording::Load(entry.path())).Decode();
        ASSERT_EQ(session.m_problems, std::vector<std::string>()) << name;
        CTempDir dir;
        const CHandheldDevice device = MakeRecordedDevice(dir.File("palm"));
        CDeviceDlpServer server(device);
        std::optional<SDlpRequest> pending;
        for (const SDecodedPacket& packet : session.m_packets) {
            if (!packet.m_dlp) {
                continue;
            }
            if (!packet.m_bFromHandheld) {
                pending.emplace();
                pending->m_bCommand = packet.m_dlp->m_bCommand;
                for (const SDecodedArgument& arg : packet.m_dlp->m_args) {
                    pending->m_args.push_back({arg.m_bId, arg.m_raw});
                }
                continue;
            }
            ASSERT_TRUE(pending.has_value()) << name << ": an answer to no request";
            const SDecodedDlp& recorded = *packet.m_dlp;
            ASSERT_EQ(recorded.m_bCommand, pending->m_bCommand) << name;
            const SDecodedDlp ours = DecodeDlpMessage(server.Answer(*pending).Encode(), true);
            EXPECT_EQ(ours.Problems(), std::vector<std::string>()) << name << " " << ours.m_name;
            EXPECT_EQ(LayoutOf(ours), LayoutOf(recorded)) << name << " " << ours.m_name;
            for (std::size_t i = 0; i < recorded.m_args.size() && i < ours.m_args.size(); ++i) {
                EXPECT_EQ(FixedSize(ours.m_args[i]), FixedSize(recorded.m_args[i]))
                    << name << " " << ours.m_name << " argument " << recorded.m_args[i].m_name;
            }
            calls.insert(recorded.m_name);
            ++compared;
            pending.reset();
        }
    }
    EXPECT_GT(compared, 100u);
    // The calls the recordings use, each answered by the simulated handheld.
    EXPECT_EQ(calls.size(), 24u) << ::testing::PrintToString(calls);
}

} // namespace
