// A stand-in registered for an application's creator carries out its remote calls when the
// handheld has no such application, and hears when a run of them ends.

#include <gtest/gtest.h>

#include "hotsync/syncmgr/SyncSession.h"
#include "palm/FourCharCode.h"
#include "tests/syncmgr/SyncSessionFixture.h"

namespace {

struct SHeard {
    std::vector<std::uint16_t> m_actions;
    std::vector<std::uint8_t> m_params;
    int m_runsEnded = 0;
};

// Writes each call and each end of a run into the SHeard it was given, which must outlive it.
class CRecordingStandIn : public IApplicationStandIn {
public:
    explicit CRecordingStandIn(SHeard& heard) : m_heard(heard) {}

    SDlpAppAnswer Call(CDlpSession&, std::uint16_t action,
                       std::span<const std::uint8_t> params) override {
        m_heard.m_actions.push_back(action);
        // Copies the bytes out of the span and replaces the previous ones: the actions pile up,
        // but only the last call's parameters remain.
        m_heard.m_params.assign(params.begin(), params.end());
        // The test looks for both parts of this answer: the code as the result of the remote call,
        // the text in the HotSync log.
        return {0x4003, {'n', 'o', ' ', 'f', 'i', 'l', 'e', '\n'}};
    }
    std::optional<std::string> EndOfRequests(CDlpSession&) override {
        ++m_heard.m_runsEnded;
        return std::nullopt;
    }
    std::vector<std::string> Problems() const override { return {"the stand-in was told"}; }

private:
    SHeard& m_heard;
};

// The block points into the caller's vector, so that vector must stay alive and unresized while
// the block is in use.
SyncRemoteCallBlock CallTo(std::uint32_t creator, std::uint16_t action,
                           std::vector<std::uint8_t>& params) {
    SyncRemoteCallBlock block;
    block.creator = creator;
    block.type = PalmCode("appl");
    block.actionCode = action;
    block.paramSize = static_cast<std::uint32_t>(params.size());
    block.params = params.data();
    return block;
}

class SyncStandInTest : public ::testing::Test {
protected:
    SyncStandInTest() {
        SetApplicationStandIn(PalmCode("none"),
                              [this] { return std::make_unique<CRecordingStandIn>(m_missing); });
        SetApplicationStandIn(PalmCode("OVRQ"),
                              [this] { return std::make_unique<CRecordingStandIn>(m_present); });
        // Opened only after both registrations, so the session starts with them in place.
        m_fixture.emplace();
    }
    ~SyncStandInTest() override {
        // Ends the session while the factories and both records still exist; only then are the
        // registrations replaced with empty functions, so none keeps a pointer to this destroyed
        // test.
        m_fixture.reset();
        SetApplicationStandIn(PalmCode("none"), {});
        SetApplicationStandIn(PalmCode("OVRQ"), {});
    }

    SHeard m_missing; // for an application the handheld does not have
    SHeard m_present; // for one it has
    std::optional<CSyncSessionFixture> m_fixture;
};

// Two calls in a row make one run, which ends at the first other request to the handheld or at the
// end of the session.
TEST_F(SyncStandInTest, TheStandInAnswersForAnApplicationTheHandheldLacks) {
    std::vector<std::uint8_t> params = {1, 2, 3};
    SyncRemoteCallBlock first = CallTo(PalmCode("none"), 7, params);
    SyncRemoteCallBlock second = CallTo(PalmCode("none"), 8, params);
    EXPECT_EQ(SyncCallRemoteModule(&first), 0x4003u);
    EXPECT_EQ(SyncCallRemoteModule(&second), 0x4003u);
    EXPECT_EQ(m_missing.m_actions, (std::vector<std::uint16_t>{7, 8}));
    EXPECT_EQ(m_missing.m_params, params);
    EXPECT_NE(m_fixture->LogText().find("no file"), std::string::npos); // its answer is logged
    EXPECT_EQ(m_missing.m_runsEnded, 0); // nothing else reached the handheld yet

    m_fixture->Open("MemoDB");
    EXPECT_EQ(m_missing.m_runsEnded, 1);
    // No remote call came since the last open, so there is no run to end and the count stays at 1.
    m_fixture->Open("Field Notes");
    EXPECT_EQ(m_missing.m_runsEnded, 1); // once a run

    // Starts a second run, with no other request after it, so finishing the session must raise the
    // count from 1 to 2.
    SyncCallRemoteModule(&first);
    const std::vector<std::string> problems = FinishSyncSession();
    EXPECT_EQ(m_missing.m_runsEnded, 2); // the last run ends with the session
    EXPECT_NE(std::find(problems.begin(), problems.end(), "the stand-in was told"), problems.end());
}

TEST_F(SyncStandInTest, AnApplicationOnTheHandheldAnswersItself) {
    EXPECT_EQ(m_fixture->Remote(60001), 0u);
    EXPECT_TRUE(m_present.m_actions.empty());
}

} // namespace
