#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <functional>

#include "conduit/module/CConduitEntryPoints.h"
#include "conduit/module/ConduitResults.h"
#include "conduit/settings/CConduitCfgRecord.h"
#include "hotsync/syncmgr/ConduitInterface.h"
#include "palm/LittleEndian.h"
#include "tests/conduit/ConduitFixture.h"

namespace {

// Plays the user: runs a script on the rules, as the dialog's gestures would.
class CScriptedDialogs : public IConduitDialogs {
public:
    std::function<void(CActionDlgRules&)> script = [](CActionDlgRules& rules) { rules.Cancel(); };
    int shown = 0;
    void RunActionDialog(CActionDlgRules& rules) override {
        ++shown;
        script(rules);
    }
};

class CRecordingWindows : public IDesktopWindows {
public:
    std::vector<std::string> closed;
    void CloseWindowsTitled(const std::string& titlePart) override { closed.push_back(titlePart); }
};

class ConduitEntryPointsTest : public ConduitFixture {
protected:
    ConduitEntryPointsTest() : m_entryPoints({&m_handheld, &m_dialogs, &m_windows}) {}

    std::array<std::uint8_t, 352> CfgRecord(std::int32_t temporaryAction) const {
        std::array<std::uint8_t, 352> bytes{};
        CConduitCfgRecord record(bytes.data());
        record.Fill(kSyncActionSynchronize, 0);
        StoreLe32(bytes.data() + 340, static_cast<std::uint32_t>(temporaryAction));
        std::memcpy(bytes.data() + 16, "Jo", 2);
        const std::string userFolder = m_home.Path() + "/hotsync/Jo";
        std::memcpy(bytes.data() + 80, userFolder.data(), userFolder.size());
        return bytes;
    }

    CScriptedDialogs m_dialogs;
    CRecordingWindows m_windows;
    CConduitEntryPoints m_entryPoints;
};

TEST_F(ConduitEntryPointsTest, NameAndVersion) {
    char name[16] = {};
    EXPECT_EQ(m_entryPoints.GetConduitName(name, sizeof name), 0);
    EXPECT_STREQ(name, "Orvane");
    EXPECT_EQ(m_entryPoints.GetConduitName(name, 4), 0);
    EXPECT_STREQ(name, "Orv");
    EXPECT_EQ(m_entryPoints.GetConduitName(name, 0), -1);
    EXPECT_EQ(m_entryPoints.GetConduitVersion(), 258u);
}

TEST_F(ConduitEntryPointsTest, GetConduitInfoResults) {
    std::array<std::uint8_t, 80> request{};
    StoreLe32(request.data(), 1);
    StoreLe32(request.data() + 4, 80);
    std::array<std::uint8_t, 80> badSize = request;
    StoreLe32(badSize.data() + 4, 79);
    char out[64] = {};
    std::uint32_t size = sizeof out;
    std::uint32_t four = 4;
    std::uint32_t eight = 8;
    std::uint32_t one = 1;
    const struct {
        std::int32_t type;
        const void* input;
        void* output;
        std::uint32_t* size;
        std::int32_t result;
    } cases[] = {
        {0, request.data(), nullptr, &size, 0x1071},
        {0, request.data(), out, nullptr, 0x1077},
        {0, nullptr, out, &size, 0x1074},
        {0, badSize.data(), out, &size, 0x1075},
        {0, request.data(), out, &one, 0x1076},
        {0, request.data(), out, &size, 0},
        {1, nullptr, out, &eight, 0x1073},
        {2, nullptr, out, &eight, 0x1073},
        {1, nullptr, out, &four, 0},
        {7, nullptr, out, &size, 0x1070},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(m_entryPoints.GetConduitInfo(c.type, c.input, c.output, c.size), c.result)
            << "type " << c.type << " result " << c.result;
    }
    EXPECT_EQ(LoadLe32(reinterpret_cast<std::uint8_t*>(out)), 0x10000000u);
    EXPECT_EQ(m_entryPoints.GetConduitInfo(2, nullptr, out, &four), 0);
    EXPECT_EQ(LoadLe32(reinterpret_cast<std::uint8_t*>(out)), 0u);
}

TEST_F(ConduitEntryPointsTest, CfgConduitChecksInOrder) {
    auto record = CfgRecord(0);
    std::uint32_t size = 352;
    std::uint32_t wrongSize = 351;
    EXPECT_EQ(m_entryPoints.CfgConduit(0, nullptr, &size), 0x1074);
    EXPECT_EQ(m_entryPoints.CfgConduit(0, record.data(), nullptr), 0x1078);
    EXPECT_EQ(m_entryPoints.CfgConduit(1, record.data(), &wrongSize), 0x107A);
    EXPECT_EQ(m_entryPoints.CfgConduit(1, record.data(), &size), 0x1079);
    StoreLe32(record.data(), 2);
    EXPECT_EQ(m_entryPoints.CfgConduit(0, record.data(), &size), 0x107B);
    EXPECT_EQ(m_dialogs.shown, 0);
}

TEST_F(ConduitEntryPointsTest, CfgConduitWritesTheChoiceAndSavesTheOptionsEvenOnCancel) {
    auto record = CfgRecord(3);
    std::uint32_t size = 352;
    m_dialogs.script = [](CActionDlgRules& rules) {
        EXPECT_EQ(rules.SelectedRadio(), CActionDlgRules::kDoNothingRadio);
        COptionDlgRules files = rules.FileOptions();
        files.Ok(COptionDlgRules::kPalmWinsRadio);
        rules.Cancel();
    };
    EXPECT_EQ(m_entryPoints.CfgConduit(0, record.data(), &size), 0);
    EXPECT_EQ(CConduitCfgRecord(record.data()).NewAction(), 0) << "Cancel writes nothing";
    EXPECT_EQ(ReadBytes(DataFile("ovhsc.dat")),
              (std::vector<std::uint8_t>{2, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}));

    m_dialogs.script = [](CActionDlgRules& rules) {
        rules.ClickRadio(CActionDlgRules::kHandheldOverwritesRadio);
        rules.Ok(true, true);
    };
    EXPECT_EQ(m_entryPoints.CfgConduit(0, record.data(), &size), 0);
    EXPECT_EQ(CConduitCfgRecord(record.data()).NewAction(), 2);
    EXPECT_EQ(CConduitCfgRecord(record.data()).PreferenceKind(), 1);
    EXPECT_EQ(CHotSyncConfig(m_folder), (HotSyncConfigFields{1, 0, 1}));
}

TEST_F(ConduitEntryPointsTest, ConfigureConduitUsesThePreferenceRecordOnly) {
    std::array<std::uint8_t, 524> preference{};
    StoreLe32(preference.data() + 520, 2);
    m_dialogs.script = [](CActionDlgRules& rules) {
        EXPECT_FALSE(rules.HasOptions());
        EXPECT_EQ(rules.DialogId(), 399);
        EXPECT_EQ(rules.SelectedRadio(), CActionDlgRules::kHandheldOverwritesRadio);
        rules.Cancel();
    };
    EXPECT_EQ(m_entryPoints.ConfigureConduit(preference.data()), -1);
    EXPECT_EQ(LoadLe32(preference.data() + 520), 2u);
    m_dialogs.script = [](CActionDlgRules& rules) {
        rules.ClickRadio(CActionDlgRules::kSynchronizeRadio);
        rules.Ok(false, false);
    };
    EXPECT_EQ(m_entryPoints.ConfigureConduit(preference.data()), 0);
    EXPECT_EQ(LoadLe32(preference.data() + 520), 0u);
    EXPECT_EQ(LoadLe32(preference.data() + 516), 2u);
    EXPECT_FALSE(std::filesystem::exists(DataFile("ovhsc.dat")));
}

TEST_F(ConduitEntryPointsTest, OpenConduitClosesTheDesktopProgramThenRunsTheJob) {
    const CSyncProperties properties = Properties(kSyncActionDoNothing);
    EXPECT_EQ(m_entryPoints.OpenConduit(nullptr, properties.Bytes().data()), 0x4001);
    EXPECT_TRUE(m_windows.closed.empty());
    const int callback = 0;
    EXPECT_EQ(m_entryPoints.OpenConduit(&callback, properties.Bytes().data()), 0);
    EXPECT_EQ(m_windows.closed, std::vector<std::string>{"Orvane Pro - Desktop"});
    EXPECT_EQ(m_handheld.logEntries.size(), 1u);

    const CConduitEntryPoints noHandheld({nullptr, &m_dialogs, nullptr});
    EXPECT_EQ(noHandheld.OpenConduit(&callback, properties.Bytes().data()), 0x4001);
}

} // namespace
