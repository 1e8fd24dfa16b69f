/*
 * Drives CSyncJob from its registration with the sync manager to the completion entry in the
 * HotSync log. Except in the last test, the job gets its stages from here: they note their number,
 * action and compare-all flag in g_runs and answer from g_results, or they cannot be made at all.
 * The fixture resets both globals and installs scripted message boxes, so answers have to be
 * queued before the job runs. Results are read from g_runs, the fake handheld's calls and log, and
 * the files in the data folder. The last test runs the job's own stages twice over one set of
 * data.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <memory>
#include <stdexcept>

#include "catalog/BmpReader.h"
#include "catalog/CFileCatalog.h"
#include "catalog/CIconList.h"
#include "catalog/COVDeskConfig.h"
#include "conduit/module/CSyncJob.h"
#include "conduit/module/ConduitResults.h"
#include "conduit/settings/CHotSyncConfig.h"
#include "hotsync/syncmgr/ConduitInterface.h"
#include "palm/FourCharCode.h"
#include "platform/messagebox/CMessageBoxService.h"
#include "platform/messagebox/CScriptedMessageBox.h"
#include "tests/conduit/BeRecordBuilder.h"
#include "tests/conduit/ConduitFixture.h"
#include "tests/conduit/IconRecords.h"

namespace {

// Stages that record the action they ran with and answer what the test set.
struct StageRun {
    int stage;
    std::int32_t action;
    bool compareAll = false;
};
// Global because the factories are plain functions without captured state, and because the job and
// its stages are gone by the time a test looks at the runs.
std::vector<StageRun> g_runs;
// Indexed by stage number minus one: g_results[1] is what stage 2 answers.
SyncResult g_results[4] = {};

template <int N>
class CRecordingStage : public ISyncStage {
public:
    // Action and compare-all flag are copied here, so the job has to settle both before it makes
    // the stage.
    explicit CRecordingStage(const CSyncProperties& properties)
        : m_action(properties.Action()), m_bCompareAll(properties.CompareAll()) {}
    SyncResult Run() override {
        g_runs.push_back({N, m_action, m_bCompareAll});
        return g_results[N - 1];
    }

private:
    std::int32_t m_action;
    bool m_bCompareAll;
};

template <int N>
std::unique_ptr<ISyncStage> MakeRecording(ISyncManager&, const CSyncProperties& properties) {
    return std::make_unique<CRecordingStage<N>>(properties);
}

// Stands for a factory that has no stage to give; the job has to treat the null pointer as a
// failure and not call through it.
std::unique_ptr<ISyncStage> MakeNothing(ISyncManager&, const CSyncProperties&) {
    return nullptr;
}

std::unique_ptr<ISyncStage> MakeThrowing(ISyncManager&, const CSyncProperties&) {
    throw std::runtime_error("ovdskc.dat: damaged");
}

// Each entry holds the question asked before the stage, the log line written when it fails, and
// the factory. The order of the list is the order in which the stages run.
std::vector<SyncStageSpec> RecordingStages() {
    return {{"Run Stage 1?", "File Sync Failed", MakeRecording<1>},
            {"Run Stage 2?", "Folder Sync Failed", MakeRecording<2>},
            {"Run Stage 3?", "Pref Sync Failed", MakeRecording<3>},
            {"Run Stage 4?", "Icon Sync Failed", MakeRecording<4>}};
}

class SyncJobTest : public ConduitFixture {
protected:
    // The globals outlive a test, so each fixture starts with no runs and four good results.
    SyncJobTest() : m_boxes(std::make_shared<CScriptedMessageBox>()) {
        g_runs.clear();
        std::fill(std::begin(g_results), std::end(g_results), kSyncOk);
        CMessageBoxService::Instance().InstallBackend(m_boxes);
    }
    // The message box service is shared by the whole process; taking the backend out keeps these
    // scripted answers away from later tests.
    ~SyncJobTest() override { CMessageBoxService::Instance().InstallBackend(nullptr); }

    SyncResult RunJob(std::int32_t action, std::vector<SyncStageSpec> stages = RecordingStages()) {
        return CSyncJob(m_handheld, Properties(action), std::move(stages)).Run();
    }
    // The job reads the setting from the data folder, so it is saved before the run. Answers are
    // used in stage order, one for each question: {false, true, true, true} skips stage 1 alone.
    void AskBeforeStages(std::initializer_list<bool> answers) {
        CHotSyncConfig config(m_folder);
        config.m_dwShowSupportDialogs = 1;
        ASSERT_TRUE(config.Save());
        for (const bool answer : answers) {
            m_boxes->QueueAnswer(answer);
        }
    }
    std::vector<int> StagesRun() const {
        std::vector<int> stages;
        for (const StageRun& run : g_runs) {
            stages.push_back(run.stage);
        }
        return stages;
    }
    // Accepts exactly one log entry, so a test that expects an earlier one has to remove it first.
    // Unregister must be the last call recorded on the manager, also after a failed stage.
    void ExpectCompletionEntry() const {
        ASSERT_EQ(m_handheld.logEntries.size(), 1u);
        EXPECT_EQ(m_handheld.logEntries[0].text, "Orvane");
        EXPECT_EQ(m_handheld.logEntries[0].activity, 20);
        EXPECT_EQ(m_handheld.logEntries[0].timeStamp, 0);
        EXPECT_EQ(m_handheld.calls.back(), "Unregister");
    }

    std::shared_ptr<CScriptedMessageBox> m_boxes;
};

TEST_F(SyncJobTest, RegisterFailureIsTheResultAndNothingElseHappens) {
    m_handheld.registerResult = 0x4010;
    EXPECT_EQ(RunJob(kSyncActionSynchronize), 0x4010u);
    EXPECT_EQ(m_handheld.calls, std::vector<std::string>{"Register"});
    EXPECT_TRUE(g_runs.empty());
    // A refused registration ends the job before its own log is started.
    EXPECT_FALSE(std::filesystem::exists(DataFile("OVSyncLog.txt")));
}

TEST_F(SyncJobTest, DoNothingWritesTheCompletionEntryAndLeavesTheLog) {
    WriteBytes(DataFile("OVSyncLog.txt"), {'o', 'l', 'd', '\r', '\n'});
    WriteBytes(DataFile("files.dat"), {1, 2, 3}); // damaged: it must not even be read
    EXPECT_EQ(RunJob(kSyncActionDoNothing), kSyncOk);
    EXPECT_TRUE(g_runs.empty());
    ExpectCompletionEntry();
    EXPECT_EQ(LogLines(), std::vector<std::string>{"old"});
}

TEST_F(SyncJobTest, FirstOrSlowHotSyncRunsAsHandheldOverwrites) {
    // Without files.dat each action tried here becomes handheld overwrites; with it, only the slow
    // sync does and the other two pass through unchanged.
    const struct {
        bool hasCatalog;
        std::int32_t asked;
        std::int32_t seen;
    } cases[] = {{false, kSyncActionSynchronize, kSyncActionHandheldOverwrites},
                 {false, kSyncActionSlowSync, kSyncActionHandheldOverwrites},
                 {false, kSyncActionDesktopOverwrites, kSyncActionHandheldOverwrites},
                 {true, kSyncActionSynchronize, kSyncActionSynchronize},
                 {true, kSyncActionSlowSync, kSyncActionHandheldOverwrites},
                 {true, kSyncActionDesktopOverwrites, kSyncActionDesktopOverwrites}};
    for (const auto& c : cases) {
        // Each case sets up files.dat itself, so a catalog from the case before cannot decide the
        // action.
        std::filesystem::remove(DataFile("files.dat"));
        if (c.hasCatalog) {
            WriteCatalog({});
        }
        g_runs.clear();
        EXPECT_EQ(RunJob(c.asked), kSyncOk);
        ASSERT_EQ(g_runs.size(), 4u);
        for (const StageRun& run : g_runs) {
            EXPECT_EQ(run.action, c.seen) << c.hasCatalog << " " << c.asked;
        }
    }
}

TEST_F(SyncJobTest, SupportDialogsSkipTheStagesAnsweredNo) {
    WriteCatalog({});
    AskBeforeStages({false, true, true, true});
    EXPECT_EQ(RunJob(kSyncActionSynchronize), kSyncOk);
    EXPECT_EQ(StagesRun(), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(m_boxes->Texts(), (std::vector<std::string>{"Run Stage 1?", "Run Stage 2?",
                                                          "Run Stage 3?", "Run Stage 4?"}));
    g_runs.clear();
    AskBeforeStages({true, true, true, false});
    RunJob(kSyncActionSynchronize);
    EXPECT_EQ(StagesRun(), (std::vector<int>{1, 2, 3}));
}

TEST_F(SyncJobTest, FailedStageStopsTheLaterOnesButTheQuestionsAreStillAsked) {
    WriteCatalog({});
    g_results[0] = 0x4003;
    AskBeforeStages({true, true, true, true});
    EXPECT_EQ(RunJob(kSyncActionSynchronize), 0x4003u);
    EXPECT_EQ(StagesRun(), std::vector<int>{1});
    // Stage 1 has failed, yet four questions are counted: whether a stage is asked about does not
    // depend on the results of the earlier ones.
    EXPECT_EQ(m_boxes->Texts().size(), 4u);
    EXPECT_EQ(LogLines(), std::vector<std::string>{"File Sync Failed"});
    ExpectCompletionEntry();
}

TEST_F(SyncJobTest, HotSyncAfterOneThatDidNotFinishComparesEveryRecord) {
    WriteCatalog({});
    const std::string marker = DataFile("OVSync.unfinished");
    const auto comparedAll = [] {
        return std::all_of(g_runs.begin(), g_runs.end(),
                           [](const StageRun& run) { return run.compareAll; });
    };
    // A HotSync killed during its stages leaves its marker; the next one compares all.
    WriteBytes(marker, {});
    ASSERT_EQ(RunJob(kSyncActionSynchronize), kSyncOk);
    // all_of is true for an empty range, so the number of runs is checked before comparedAll.
    EXPECT_EQ(g_runs.size(), 4u);
    EXPECT_TRUE(comparedAll());
    EXPECT_TRUE(LogHas("The last HotSync did not finish: every record is compared"));
    EXPECT_FALSE(std::filesystem::exists(marker)) << "every stage ran and saved";

    // A failed stage keeps it, and so does a skipped one.
    g_runs.clear();
    ASSERT_EQ(RunJob(kSyncActionSynchronize), kSyncOk);
    // The first job removed the marker, so this one does not compare everything. The check for an
    // empty list keeps the index valid.
    EXPECT_FALSE(g_runs.empty() || g_runs[0].compareAll);
    g_results[1] = kSyncErrGeneric;
    RunJob(kSyncActionSynchronize);
    EXPECT_TRUE(std::filesystem::exists(marker));
    g_results[1] = kSyncOk;
    // Stage 3 is answered no while the other three succeed. The run compares everything because of
    // the failure before it, and the marker has to stay because stage 3 has not done its part.
    AskBeforeStages({true, true, false, true});
    g_runs.clear();
    RunJob(kSyncActionSynchronize);
    EXPECT_TRUE(comparedAll());
    EXPECT_TRUE(std::filesystem::exists(marker));
}

TEST_F(SyncJobTest, StageThatCannotBeMadeFailsWithTheGenericResult) {
    WriteCatalog({});
    // Stage 2 could be made and would record its run, so the empty g_runs shows that the null
    // stage 1 stopped the job before it.
    EXPECT_EQ(
        RunJob(kSyncActionSynchronize, {{"Run Stage 1?", "File Sync Failed", MakeNothing},
                                        {"Run Stage 2?", "Folder Sync Failed", MakeRecording<2>}}),
        static_cast<SyncResult>(kConduitErrGeneric));
    EXPECT_TRUE(g_runs.empty());
    // The exception from the factory must not leave the job: its text becomes a log line, followed
    // by the stage's own failure line, and the result is the generic error.
    EXPECT_EQ(RunJob(kSyncActionSynchronize, {{"Run Stage 3?", "Pref Sync Failed", MakeThrowing}}),
              static_cast<SyncResult>(kConduitErrGeneric));
    // The first job failed, so the second compares every record.
    EXPECT_EQ(LogLines(),
              (std::vector<std::string>{"The last HotSync did not finish: every record is compared",
                                        "ovdskc.dat: damaged", "Pref Sync Failed"}));
    // The HotSync log names the damaged store too.
    ASSERT_GE(m_handheld.logEntries.size(), 2u);
    // Second from the end, because the completion entry is written after it.
    EXPECT_EQ(m_handheld.logEntries[m_handheld.logEntries.size() - 2].text,
              "Orvane: ovdskc.dat: damaged");
    EXPECT_EQ(m_handheld.logEntries[m_handheld.logEntries.size() - 2].activity, 4);
}

TEST_F(SyncJobTest, DamagedCatalogFailsTheHotSyncWithALineButStillCompletes) {
    WriteBytes(DataFile("files.dat"), {9, 'f', 'i', 'l', 'e', 's'});
    EXPECT_EQ(RunJob(kSyncActionSynchronize), static_cast<SyncResult>(kConduitErrGeneric));
    EXPECT_TRUE(g_runs.empty());
    ASSERT_EQ(LogLines().size(), 1u);
    EXPECT_NE(LogLines()[0].find("files.dat"), std::string::npos);
    // The HotSync log names the file too, not only the conduit's own log.
    ASSERT_EQ(m_handheld.logEntries.size(), 2u);
    EXPECT_EQ(m_handheld.logEntries[0].text, "Orvane: " + LogLines()[0]);
    EXPECT_EQ(m_handheld.logEntries[0].activity, 4);
    // ExpectCompletionEntry accepts a single entry, so the one about the damaged file is taken out
    // first.
    m_handheld.logEntries.erase(m_handheld.logEntries.begin());
    ExpectCompletionEntry();
}

TEST_F(SyncJobTest, FirstHotSyncFillsTheDataFilesAndASecondWritesNoRecord) {
    std::filesystem::remove_all(m_folder); // the conduit's folder is made by the job
    // This record and the folder record are marked as modified. The job has to clear the marks,
    // which the loop over the databases below checks; clearing them does not count in
    // recordWrites.
    m_handheld.AddRecord("OrvaneDB", 0x10, kSyncRecordModified,
                         OrvaneDbRecord(HandheldEntry(0, "MemoDB", 0)));
    m_handheld.AddRecord(
        "FolderDB", 0x20, kSyncRecordModified,
        CBeRecordBuilder().U32(5).U32(0).U32(0).U32(0).U16(0).U8(0).U8(0).Text("Work").Bytes());
    CBeRecordBuilder prefs;
    // The record comes to 2 + 6 * 4 + 2 * 2 + 40 = 70 bytes, the full layout; 16384 is the RAM
    // figure looked up in the desktop settings below.
    prefs.Padded("DI", 2).U32(16384).U32(8000).U32(0).U32(0).U32(0).U32(0).U16(0xFFFF).U16(0xFFFF);
    prefs.Padded("", 40);
    m_handheld.AddRecord("PrefsDB", 0x30, 0, prefs.Bytes());
    m_handheld.AddApplication("MemoPad", PalmCode("memo"));
    m_handheld.iconExports[PalmCode("memo")] = ApplicationIconRecords(PalmCode("memo"), "memo");

    // Built without a stage list, so the job uses its own stages instead of the recording ones.
    EXPECT_EQ(CSyncJob(m_handheld, Properties(kSyncActionSynchronize)).Run(), kSyncOk);
    ASSERT_EQ(ReadCatalog().size(), 1u);
    EXPECT_EQ(ReadCatalog()[0].m_dwDeviceId, 0x10u);
    EXPECT_TRUE(std::filesystem::exists(DataFile("folder.dat")));
    EXPECT_EQ(COVDeskConfig(m_folder).m_dwRamTotal, 16384u);
    EXPECT_TRUE(CIconList(m_folder).Contains(PalmCode("memo")));
    EXPECT_EQ(LoadBmpFile(DataFile("memo_L.bmp")).Width(), 32);
    EXPECT_EQ(m_handheld.recordWrites, 0);

    for (auto& [name, database] : m_handheld.databases) {
        for (FakeRecord& record : database.records) {
            EXPECT_EQ(record.attributes, 0) << name;
        }
    }
    // Cleared so that the count of action 60008 covers the second job alone. recordWrites is not
    // reset and has to be 0 over both jobs.
    m_handheld.remoteCalls.clear();
    EXPECT_EQ(CSyncJob(m_handheld, Properties(kSyncActionSynchronize)).Run(), kSyncOk);
    EXPECT_EQ(m_handheld.recordWrites, 0);
    const std::vector<std::uint16_t> actions = m_handheld.RemoteActions();
    EXPECT_EQ(std::count(actions.begin(), actions.end(), 60008), 0);
    EXPECT_EQ(ReadCatalog().size(), 1u);
    // Zero means that the handles opened by the two jobs have all been closed again.
    EXPECT_EQ(m_handheld.OpenHandles(), 0);
}

} // namespace
