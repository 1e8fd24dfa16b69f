// OVQOCvt.so through the desktop program's loader, against a QuickOffice automation object that
// the test publishes itself: its class is registered with a server command that cannot start,
// so every answer comes from the running object.
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/automation/CAutomationClassRegistry.h"
#include "platform/automation/CAutomationServer.h"
#include "tests/plugins/PluginFixture.h"

namespace {

constexpr const char* kClassId = "{QuickOffice-Test}";

struct SCall {
    std::string m_strMember;
    std::vector<std::string> m_arguments;
};

// A QuickOffice as the test wants it: which members exist and how they answer.
struct SFakeQuickOffice {
    bool m_bQuickword = false;
    bool m_bQuicksheet = false;
    bool m_bConvertersKnowTheirMember = true;
    std::chrono::milliseconds m_convertDelay{0};
    std::mutex m_mutex;
    std::vector<SCall> m_calls;

    std::shared_ptr<CDispatchObject> MainObject() {
        auto main = std::make_shared<CDispatchObject>();
        main->AddMember("GetQSheetPC", [this](const auto&) -> DispatchResult {
            auto application = std::make_shared<CDispatchObject>();
            application->AddMember("InstalledQuickword",
                                   [this](const auto&) -> DispatchResult { return m_bQuickword; });
            application->AddMember("InstalledQuicksheet",
                                   [this](const auto&) -> DispatchResult { return m_bQuicksheet; });
            return application;
        });
        main->AddMember("GetSDK",
                        [this](const auto&) -> DispatchResult { return Converter("XLSToQSH"); });
        main->AddMember("GetSDK_Document",
                        [this](const auto&) -> DispatchResult { return Converter("DOCToQWD"); });
        return main;
    }

    std::shared_ptr<CDispatchObject> Converter(const std::string& member) {
        auto converter = std::make_shared<CDispatchObject>();
        // A converter that lacks its member still has one at id 1, which a call under a guessed
        // id would reach.
        converter->AddMember(m_bConvertersKnowTheirMember ? member : "Other",
                             [this, member](const auto& arguments) -> DispatchResult {
                                 std::this_thread::sleep_for(m_convertDelay);
                                 std::lock_guard lock(m_mutex);
                                 m_calls.push_back({member, arguments});
                                 return {};
                             });
        return converter;
    }
};

class QuickOfficePluginTest : public CPluginFixture {
protected:
    void SetUp() override {
        CAutomationClassRegistry classes;
        ASSERT_TRUE(classes.Register("QuicksheetPC.Session", kClassId, {"/nonexistent/qo"}));
        Register(ORVANE_OVQOCVT_PATH);
        SetNumber("QuickOffice", "StartTimeoutMs", 500);
        SetNumber("QuickOffice", "CallTimeoutMs", 1000);
    }
    void Publish() {
        m_server = std::make_unique<CAutomationServer>(kClassId, m_fake.MainObject());
    }
    void TearDown() override { m_server.reset(); }

    // OV_ConvertFile through the loader: its result and the installed name.
    std::pair<int, std::string> Convert(const std::string& path) {
        auto registry = Load();
        std::string installedName;
        const int result =
            Plugin(*registry, "QuickOffice").RunConversion(path, kUser, 0, installedName);
        return {result, installedName};
    }

    SFakeQuickOffice m_fake;
    std::unique_ptr<CAutomationServer> m_server;
};

} // namespace

TEST_F(QuickOfficePluginTest, RegistrationWritesTheModulesPathUnderItsKey) {
    EXPECT_EQ(Text("QuickOffice", "FilePath"), ORVANE_OVQOCVT_PATH);
    const CommandResult unregistered = RunPluginCommand("unregister", ORVANE_OVQOCVT_PATH);
    EXPECT_EQ(unregistered.exitCode, 0) << unregistered.err;
    EXPECT_EQ(Text("QuickOffice", "FilePath"), ORVANE_OVQOCVT_PATH) << "the key stays";
}

TEST_F(QuickOfficePluginTest, ListsItsTableAndIsInstalledWhenEitherProductIs) {
    const struct {
        bool quickword, quicksheet, published, installed;
    } cases[] = {
        {true, false, true, true},
        {false, true, true, true},
        {false, false, true, false},
        {true, true, false, false}, // no QuickOffice running and none can be started
    };
    for (const auto& c : cases) {
        m_fake.m_bQuickword = c.quickword;
        m_fake.m_bQuicksheet = c.quicksheet;
        if (c.published) {
            Publish();
        }
        // What QuickOffice reports lives in its server, which no kept check watches: each case
        // is asked afresh.
        ForgetKeptChecks();
        auto registry = Load();
        const CConverterPlugin& plugin = Plugin(*registry, "QuickOffice");
        EXPECT_EQ(plugin.IsInstalled(), c.installed) << c.quickword << c.quicksheet << c.published;
        EXPECT_EQ(plugin.ModuleInfo(), "QuickOffice by Cutting Edge Software");
        EXPECT_EQ(plugin.VendorMessage(), "Please visit Cutting Edge Software @ www.cesinc.com for "
                                          "more info on how to obtain QuickOffice");
        EXPECT_EQ(plugin.Extensions(),
                  (std::vector<std::string>{"doc", "txt", "qwd", "xls", "qsh"}));
        EXPECT_EQ(plugin.CreatorFor("qwd"), 0x52454164u);
        EXPECT_EQ(plugin.TypeFor("QSH"), 0x44617461u);
        m_server.reset();
    }
}

TEST_F(QuickOfficePluginTest, ConvertsThroughTheRunningObjectByExtension) {
    m_fake.m_bQuickword = true;
    Publish();
    const struct {
        const char* path;
        const char* member;
        const char* outputName;
    } cases[] = {
        {"/docs/Letter.qwd", "DOCToQWD", "Letter"},
        {"/docs/notes.txt", "DOCToQWD", "notes"},
        {"/docs/BUDGET.XLS", "XLSToQSH", "BUDGET"},
        {"/docs/Budget.2002.xls", "XLSToQSH", "Budget.2002"},
        {"/my.docs/Plan.v2.qsh", "XLSToQSH", "Plan.v2"},
    };
    for (const auto& c : cases) {
        const auto [result, installedName] = Convert(c.path);
        EXPECT_EQ(result, 1) << c.path;
        EXPECT_EQ(installedName, c.outputName) << c.path;
        ASSERT_FALSE(m_fake.m_calls.empty());
        EXPECT_EQ(m_fake.m_calls.back().m_strMember, c.member) << c.path;
        EXPECT_EQ(m_fake.m_calls.back().m_arguments,
                  (std::vector<std::string>{c.path, kUser, "", c.outputName}));
    }
    EXPECT_EQ(Convert("/docs/README").first, 0) << "a path without a dot";
}

TEST_F(QuickOfficePluginTest, WithoutQuickOfficeTheConversionFailsSilently) {
    CPluginMessages messages;
    EXPECT_EQ(Convert("/docs/Letter.doc").first, 0);
    EXPECT_TRUE(messages.Take().empty());
}

// An automation error is told once and fails the conversion; no member is called under a guessed
// id, so the converter's other member is never reached.
TEST_F(QuickOfficePluginTest, AnAutomationErrorIsToldAndFailsTheConversion) {
    m_fake.m_bConvertersKnowTheirMember = false;
    Publish();
    CPluginMessages messages;
    const auto [result, installedName] = Convert("/docs/Letter.doc");
    const std::vector<std::string> shown = messages.Take();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(installedName, "");
    EXPECT_TRUE(m_fake.m_calls.empty()) << "a member was called under a guessed id";
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("QuickOffice could not convert /docs/Letter.doc: DOCToQWD"),
              std::string::npos)
        << shown[0];
}

TEST_F(QuickOfficePluginTest, AServerThatDoesNotAnswerInTimeFailsTheConversion) {
    m_fake.m_convertDelay = std::chrono::milliseconds(1500);
    SetNumber("QuickOffice", "CallTimeoutMs", 300);
    Publish();
    CPluginMessages messages;
    EXPECT_EQ(Convert("/docs/Budget.xls").first, 0);
    EXPECT_EQ(messages.Take().size(), 1u);
}

TEST_F(QuickOfficePluginTest, SpecialHandlingOnlyTellsThereIsNone) {
    auto registry = Load();
    CPluginMessages messages;
    EXPECT_EQ(Plugin(*registry, "QuickOffice").SpecialHandleDlg(), 0);
    EXPECT_EQ(messages.Take(),
              (std::vector<std::string>{"No special handling available for QuickOffice Plug-In"}));
}
