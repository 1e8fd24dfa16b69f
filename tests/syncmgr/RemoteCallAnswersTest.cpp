// The handheld application's answers to remote calls as a damaged or hostile handheld gives them:
// refused, naming the call, in the HotSync log; the session goes on.

#include <functional>
#include <gtest/gtest.h>
#include <span>
#include <string>
#include <vector>

#include "handheld-interface/OrvaneApp.h"
#include "handheld/device/CStockContent.h"
#include "handheld/dlpserver/CSimulatedHandheld.h"
#include "hotsync/dlp/DlpCalls.h"
#include "hotsync/dlp/DlpMessage.h"
#include "hotsync/dlp/ITransport.h"
#include "hotsync/syncmgr/SyncManager.h"
#include "hotsync/syncmgr/SyncSession.h"
#include "palm/BigEndian.h"
#include "tests/support/TempDir.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The in-memory connection to a simulated handheld whose answers to CallApplication are changed
// (the bytes of the answer's argument) before the desktop reads them.
class CChangingHandheld : public ITransport {
public:
    CChangingHandheld(ITransport& inner, std::function<void(Bytes&)> change)
        : m_inner(inner), m_change(std::move(change)) {}

    void Open() override {}
    void Send(std::span<const std::uint8_t> message) override { m_inner.Send(message); }
    std::vector<std::uint8_t> Receive() override {
        SDlpResponse answer = SDlpResponse::Decode(m_inner.Receive());
        if (answer.m_bCommand == DlpCommand::kCallApplication && !answer.m_args.empty()) {
            m_change(answer.m_args.back().m_data);
        }
        return answer.Encode();
    }

private:
    ITransport& m_inner;
    std::function<void(Bytes&)> m_change;
};

// The answer of a DLP 1.1 handheld: result code, result size and two reserved words (4 bytes
// each), then the result.
constexpr std::size_t kResultSizeAt = 4;
constexpr std::size_t kResultAt = 16;

TEST(RemoteCallAnswersTest, DamagedOrOversizedAnswersAreRefusedAndTheSessionGoesOn) {
    const struct {
        const char* what;
        std::function<void(Bytes&)> change;
        const char* logged;
    } cases[] = {
        {"a result size beyond the data",
         [](Bytes& arg) { StoreBe32(arg.data() + kResultSizeAt, 0x10000); },
         "CallApplication: the handheld's answer is damaged"},
        {"an answer cut short", [](Bytes& arg) { arg.resize(6); },
         "CallApplication: the handheld's answer is damaged"},
        {"a result longer than any answer of the application",
         [](Bytes& arg) {
             arg.resize(kResultAt);
             arg.resize(kResultAt + 70000, 'x');
             StoreBe32(arg.data() + kResultSizeAt, 70000);
         },
         "CallApplication answered 70000 bytes"},
    };
    for (const auto& c : cases) {
        CTempDir dir;
        const CHandheldDevice device =
            CHandheldDevice::Create(dir.File("device"), CDeviceSettings());
        CStockContent(3'300'000'000u).Fill(device);
        CSimulatedHandheld handheld(CHandheldDevice::Open(device.Folder()));
        CChangingHandheld changing(handheld.DesktopTransport(), c.change);
        BeginSyncSession(changing, dir.File("HotSync.log"));
        SyncRemoteCallBlock block;
        block.creator = OrvaneApp::kCreator;
        block.type = OrvaneApp::kType;
        block.actionCode = AppAction::kFolderInit;
        EXPECT_NE(SyncCallRemoteModule(&block), kSyncOk) << c.what;
        std::uint8_t memos = 0;
        EXPECT_EQ(SmOpenDatabase("MemoDB", 0, &memos, 0xE0), kSyncOk) << c.what;
        EXPECT_EQ(SmCloseDatabase(memos), kSyncOk) << c.what;
        EXPECT_TRUE(EndSyncSession()) << c.what;
        EXPECT_TRUE(handheld.Server().SyncEnded()) << c.what;
        const Bytes log = ReadBytes(dir.File("HotSync.log"));
        const std::string text(log.begin(), log.end());
        EXPECT_NE(text.find(std::string("Remote call 60001: ") + c.logged), std::string::npos)
            << c.what << ": " << text.substr(0, 400);
    }
}

} // namespace
