// The simulated handheld's DLP server reached in the same process, as `hotsync sync` reaches it:
// the handheld application's actions through CallApplication in both of its forms, and what a
// save does to a database's header.

#include <gtest/gtest.h>

#include "handheld-interface/OrvaneApp.h"
#include "handheld/app/CAppResult.h"
#include "handheld/device/CStockContent.h"
#include "handheld/dlpserver/CSimulatedHandheld.h"
#include "hotsync/dlp/CDlpProtocolError.h"
#include "hotsync/dlp/DlpCalls.h"
#include "palm/FourCharCode.h"
#include "palm/PalmDate.h"
#include "tests/support/TempDir.h"

namespace {

// The in-memory connection, seen from the desktop: the command of each request, and a handheld
// that says it speaks DLP 1.0 when asked to.
class CWatchedTransport : public ITransport {
public:
    CWatchedTransport(ITransport& inner, bool dlp10) : m_inner(inner), m_bDlp10(dlp10) {}

    void Open() override {}
    void Send(std::span<const std::uint8_t> message) override {
        m_last = SDlpRequest::Decode(message);
        m_inner.Send(message);
    }
    std::vector<std::uint8_t> Receive() override {
        std::vector<std::uint8_t> answer = m_inner.Receive();
        if (m_bDlp10 && m_last.m_bCommand == DlpCommand::kReadSysInfo) {
            SDlpResponse response = SDlpResponse::Decode(answer);
            std::erase_if(response.m_args,
                          [](const SDlpArgument& arg) { return arg.m_bId == DlpArg::kSecond; });
            answer = response.Encode();
        }
        return answer;
    }
    const SDlpRequest& LastRequest() const { return m_last; }

private:
    ITransport& m_inner;
    bool m_bDlp10;
    SDlpRequest m_last;
};

class DeviceServerCallsTest : public ::testing::Test {
protected:
    DeviceServerCallsTest() {
        const CHandheldDevice device = CHandheldDevice::Create(m_dir.File("palm"), {});
        CStockContent(PalmDateNow()).Fill(device);
        m_handheld.emplace(CHandheldDevice::Open(device.Folder()));
    }

    CTempDir m_dir;
    std::optional<CSimulatedHandheld> m_handheld;
};

TEST_F(DeviceServerCallsTest, TheHandheldApplicationAnswersInEitherForm) {
    for (const bool dlp10 : {false, true}) {
        SCOPED_TRACE(dlp10 ? "DLP 1.0" : "DLP 1.4");
        CWatchedTransport transport(m_handheld->DesktopTransport(), dlp10);
        CDlpSession session(transport);
        session.ReadSysInfo();
        m_handheld->Device().Ram().Remove(OrvaneApp::kFolderDb);

        const SDlpAppAnswer made =
            session.CallApplication(OrvaneApp::kCreator, OrvaneApp::kType, 60001, {});
        EXPECT_EQ(made.m_dwResultCode, 0u);
        EXPECT_EQ(transport.LastRequest().m_args.at(0).m_bId,
                  dlp10 ? DlpArg::kFirst : DlpArg::kSecond);
        std::uint8_t folders = 0;
        EXPECT_NO_THROW(folders = session.OpenDb(OrvaneApp::kFolderDb, DlpOpenMode::kRead));

        // A refusal comes back as the application's code with its reason as text.
        const std::vector<std::uint8_t> malformed = {1, 2, 3};
        const SDlpAppAnswer refused =
            session.CallApplication(OrvaneApp::kCreator, OrvaneApp::kType, 60005, malformed);
        EXPECT_EQ(refused.m_dwResultCode, AppResultCode::kFailed);
        EXPECT_FALSE(refused.m_result.empty());

        // Only the application the handheld has: one it does not have is not found, one that
        // takes no calls (Memo Pad, or the application's databases) not supported.
        const std::pair<std::uint32_t, std::uint16_t> others[] = {
            {PalmCode("none"), DlpError::kNotFound}, {PalmCode("memo"), DlpError::kNotSupported}};
        for (const auto& [creator, error] : others) {
            try {
                session.CallApplication(creator, OrvaneApp::kType, 60001, {});
                ADD_FAILURE() << "answered for " << PalmCodeOrHex(creator);
            } catch (const CDlpCallError& refused) {
                EXPECT_EQ(refused.Code(), error) << PalmCodeOrHex(creator);
            }
        }
        session.CloseDb(folders);
    }
}

TEST_F(DeviceServerCallsTest, ASavedChangeShowsInTheDatabasesHeaderAndNoChangeSavesNothing) {
    CDlpSession session(m_handheld->DesktopTransport());
    session.ReadSysInfo();
    const CRamStore& ram = m_handheld->Device().Ram();
    const CPalmDatabase before = *ram.Load("MemoDB");
    const std::uint8_t unchanged =
        session.OpenDb("MemoDB", DlpOpenMode::kRead | DlpOpenMode::kWrite);
    session.ResetSyncFlags(unchanged);  // no memo is marked modified
    session.CleanUpDatabase(unchanged); // and none deleted
    session.CloseDb(unchanged);
    EXPECT_EQ(ram.Load("MemoDB")->m_dwModificationNumber, before.m_dwModificationNumber);
    EXPECT_EQ(ram.Load("MemoDB")->m_dwModificationDate, before.m_dwModificationDate);

    const std::uint8_t changed = session.OpenDb("MemoDB", DlpOpenMode::kRead | DlpOpenMode::kWrite);
    CPalmRecord memo;
    memo.m_data = {'x', 0};
    const std::uint32_t id = session.WriteRecord(changed, memo);
    session.CloseDb(changed);
    const CPalmDatabase after = *ram.Load("MemoDB");
    EXPECT_EQ(after.m_dwModificationNumber, before.m_dwModificationNumber + 1);
    EXPECT_GE(after.m_dwModificationDate, before.m_dwModificationDate);
    ASSERT_NE(after.FindRecord(id), nullptr);
    EXPECT_EQ(after.FindRecord(id)->m_bAttributes, 0); // written as the desktop gave it
    session.EndOfSync();
}

} // namespace
