#include "platform/automation/CAutomationClient.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <stdexcept>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "platform/automation/CAutomationClassRegistry.h"
#include "platform/automation/CAutomationServer.h"
#include "platform/automation/CRunningObjectTable.h"
#include "platform/ipc/CIpcError.h"
#include "platform/ipc/CLocalSocket.h"
#include "tests/platform/ForkedChild.h"
#include "tests/support/TempDir.h"

using namespace std::chrono_literals;

namespace {

const std::string kProgId = "QuicksheetPC.Session";
const std::string kClassId = "{6D1A0F52-3B7E-4C19-9A08-5E2B7C4D1F30}";
const char* const kServeVariable = "ORVANE_TEST_SERVE_CLASS";

std::shared_ptr<CDispatchObject> MakeSession(CAutomationServer*& server) {
    auto info = std::make_shared<CDispatchObject>();
    info->AddMember("InstalledQuickword", [](const auto&) { return true; });
    auto session = std::make_shared<CDispatchObject>();
    session->AddMember("GetQSheetPC", [info](const auto&) { return info; });
    session->AddMember("ProcessId", [](const auto&) { return std::to_string(::getpid()); });
    session->AddMember("Echo", [](const std::vector<std::string>& arguments) {
        std::string joined;
        for (const std::string& argument : arguments) {
            joined += "[" + argument + "]";
        }
        return joined;
    });
    session->AddMember("Nothing", [](const auto&) { return std::monostate{}; });
    session->AddMember("Fail", [](const auto&) -> DispatchResult {
        throw std::runtime_error("conversion failed");
    });
    session->AddMember("Die", [](const auto&) -> DispatchResult { ::_exit(3); });
    session->AddMember("Hang", [](const auto&) {
        std::this_thread::sleep_for(30s);
        return std::monostate{};
    });
    session->AddMember("Quit", [&server](const auto&) {
        server->Stop();
        return std::monostate{};
    });
    return session;
}

int Serve(const std::string& classId, CForkedChild* child) {
    CAutomationServer* self = nullptr;
    CAutomationServer server(classId, MakeSession(self));
    self = &server;
    if (child != nullptr) {
        child->SignalReady();
    }
    return server.WaitUntilStopped(60s) ? 0 : 1;
}

// Started from a registered command line (see ServerCommand), the test program serves the
// class instead of running the tests, and notes each start in HOME/starts.
const bool g_bServed = [] {
    const char* classId = std::getenv(kServeVariable);
    if (classId == nullptr) {
        return false;
    }
    std::ofstream(std::string(std::getenv("HOME")) + "/starts", std::ios::app)
        << ::getpid() << "\n";
    ::_exit(Serve(classId, nullptr));
}();

std::vector<std::string> ServerCommand() {
    char self[4096] = {};
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof(self) - 1);
    return {"env", std::string(kServeVariable) + "=" + kClassId,
            std::string(self, static_cast<std::size_t>(std::max<ssize_t>(length, 0)))};
}

class AutomationTest : public ::testing::Test {
protected:
    void Register(const std::vector<std::string>& command) {
        CAutomationClassRegistry registry;
        ASSERT_TRUE(registry.Register(kProgId, kClassId, command)) << registry.ErrorText();
    }

    // A server for the class in a forked child, running before the test connects.
    std::unique_ptr<CForkedChild> StartForkedServer() {
        auto child = std::make_unique<CForkedChild>(
            [](CForkedChild& self) { return Serve(kClassId, &self); });
        EXPECT_TRUE(child->WaitReady());
        return child;
    }

    CTempHome m_home;
};

std::string CallForString(const CAutomationObject& object, const std::string& name,
                          const std::vector<std::string>& arguments = {}) {
    auto result = object.Call(name, arguments);
    if (!result.Ok() || !result.Value().IsString()) {
        return "error: " + result.Error();
    }
    return result.Value().AsString();
}

TEST_F(AutomationTest, ClassRegistrationRoundTrips) {
    const std::vector<std::string> command = {"/opt/quick office/qo", "--serve", "", "a\"b\\c"};
    Register(command);
    CAutomationClassRegistry registry;
    EXPECT_EQ(registry.ClassIdOf("quicksheetpc.session"), kClassId);
    EXPECT_EQ(registry.ServerCommandOf(kClassId), command);
    EXPECT_FALSE(registry.Register("Bad\\Name", kClassId, command));
    EXPECT_FALSE(registry.Register(kProgId, "../x", command));
    EXPECT_FALSE(registry.Register(kProgId, kClassId, {}));

    ASSERT_TRUE(registry.Unregister(kProgId));
    EXPECT_FALSE(registry.ClassIdOf(kProgId));
    EXPECT_FALSE(registry.ServerCommandOf(kClassId));
    EXPECT_FALSE(CAutomationClient().Connect(kProgId).Ok());
}

TEST_F(AutomationTest, StartsTheServerOnceAndCallsItsMembers) {
    Register(ServerCommand());
    CAutomationClient client;
    auto first = client.Connect(kProgId);
    ASSERT_TRUE(first.Ok()) << first.Error();
    const CAutomationObject& session = first.Value();
    const std::string serverPid = CallForString(session, "ProcessId");

    auto info = session.Call("GetQSheetPC");
    ASSERT_TRUE(info.Ok() && info.Value().IsObject()) << info.Error();
    const CAutomationObject infoObject = info.Value().TakeObject();
    auto installed = infoObject.Call("InstalledQuickword");
    ASSERT_TRUE(installed.Ok()) << installed.Error();
    EXPECT_TRUE(installed.Value().IsBool() && installed.Value().AsBool());

    EXPECT_EQ(CallForString(session, "echo", {"C:\\docs\\Budget.2002.xls", "", "J\xFCrgen"}),
              "[C:\\docs\\Budget.2002.xls][][J\xFCrgen]");
    auto nothing = session.Call("Nothing");
    EXPECT_TRUE(nothing.Ok() && nothing.Value().IsEmpty());

    // A second connection attaches to the running server instead of starting another.
    auto second = client.Connect(kProgId);
    ASSERT_TRUE(second.Ok()) << second.Error();
    EXPECT_EQ(CallForString(second.Value(), "ProcessId"), serverPid);
    EXPECT_EQ(ReadBytes(m_home.Path() + "/starts").size(), serverPid.size() + 1);

    session.Call("Quit");
}

TEST_F(AutomationTest, MemberErrorsAreReportedAndTheConnectionGoesOn) {
    Register({"false"});
    const auto server = StartForkedServer();
    auto connected = CAutomationClient().Connect(kProgId);
    ASSERT_TRUE(connected.Ok()) << connected.Error();
    const CAutomationObject& session = connected.Value();
    EXPECT_EQ(CallForString(session, "ProcessId"), std::to_string(server->Pid()));

    const auto unknown = session.GetIdOfName("GetSDK_Document", kLanguageEnglishUS);
    EXPECT_FALSE(unknown.Ok());
    EXPECT_NE(unknown.Error().find("GetSDK_Document"), std::string::npos);
    EXPECT_FALSE(session.Invoke(0, {}).Ok());
    EXPECT_EQ(session.Call("Fail").Error(), "conversion failed");
    EXPECT_FALSE(session.Invoke(1, std::vector<std::string>(kMaxInvokeArguments + 1)).Ok());
    EXPECT_EQ(CallForString(session, "Echo", {"still here"}), "[still here]");

    CAutomationObject released = std::move(connected.Value());
    released.Release();
    EXPECT_FALSE(released.Call("Echo").Ok());
}

TEST_F(AutomationTest, ServerThatDiesMidCallGivesAnError) {
    Register({"false"});
    const auto server = StartForkedServer();
    CAutomationClient client;
    auto session = client.GetActiveObject(kClassId);
    ASSERT_TRUE(session.Ok()) << session.Error();
    auto info = session.Value().Call("GetQSheetPC");
    ASSERT_TRUE(info.Ok());
    const CAutomationObject infoObject = info.Value().TakeObject();

    const auto died = session.Value().Call("Die");
    EXPECT_FALSE(died.Ok());
    EXPECT_NE(died.Error().find("ended during the call"), std::string::npos);
    EXPECT_FALSE(infoObject.Call("InstalledQuickword").Ok());
    EXPECT_EQ(server->Wait(), 3);
    EXPECT_FALSE(client.GetActiveObject(kClassId).Ok());
}

TEST_F(AutomationTest, ClientWithImpossibleFramesIsDroppedAndOthersServed) {
    const auto server = StartForkedServer();
    const std::string path = CRunningObjectTable::SocketPath(kClassId);
    const std::vector<std::vector<std::uint8_t>> badFrames = {
        {0xFF, 0xFF, 0xFF, 0xFF},                // length far beyond the limit
        {0x05, 0x00, 0x00, 0x00, 2, 1, 0, 0, 0}, // invoke cut short inside a field
        {0x05, 0x00, 0x00, 0x00, 9, 1, 0, 0, 0}, // unknown request
        {0x0D, 0x00, 0x00, 0x00, 2, 1, 0, 0, 0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F}, // huge count
    };
    for (const auto& frame : badFrames) {
        CLocalSocket socket = CLocalSocket::Connect(path, 1s);
        ::send(socket.Fd(), frame.data(), frame.size(), MSG_NOSIGNAL);
        EXPECT_THROW(socket.ReceiveFrame(5s), CIpcError);
    }
    auto session = CAutomationClient().GetActiveObject(kClassId);
    ASSERT_TRUE(session.Ok()) << session.Error();
    EXPECT_EQ(CallForString(session.Value(), "Echo", {"x"}), "[x]");
}

TEST_F(AutomationTest, ServerThatDoesNotAnswerIsReportedAtTheCallBound) {
    const auto server = StartForkedServer();
    CAutomationClient client(CAutomationClient::Bounds{1s, 300ms});
    auto session = client.GetActiveObject(kClassId);
    ASSERT_TRUE(session.Ok()) << session.Error();
    const auto hung = session.Value().Call("Hang");
    EXPECT_NE(hung.Error().find("did not answer in time"), std::string::npos);
    EXPECT_FALSE(session.Value().Call("Echo").Ok()); // a late answer must not be taken for this one
}

TEST_F(AutomationTest, ServersThatCannotBeHadAreReported) {
    struct Case {
        std::vector<std::string> command;
        std::string expected;
    };
    const Case cases[] = {
        {{"false"}, "ended before publishing"},
        {{"sleep", "30"}, "did not publish"},
        {{m_home.Path() + "/no-such-program"}, "no-such-program"},
    };
    CAutomationClient client(CAutomationClient::Bounds{300ms, 1s});
    for (const Case& c : cases) {
        Register(c.command);
        const auto result = client.Connect(kProgId);
        ASSERT_FALSE(result.Ok()) << c.command.front();
        EXPECT_NE(result.Error().find(c.expected), std::string::npos) << result.Error();
    }
    EXPECT_FALSE(client.Connect("Unknown.Session").Ok());
    EXPECT_FALSE(client.GetActiveObject(kClassId).Ok());
}

// A runtime folder that cannot be used is an error result, and no server is started.
TEST_F(AutomationTest, AnUnusableRuntimeFolderIsReportedBeforeAnythingStarts) {
    const std::string marker = m_home.Path() + "/server-started";
    Register({"touch", marker});
    std::filesystem::create_directories(m_home.Path() + "/run");
    std::ofstream(m_home.Path() + "/run/orvane") << "not a folder";
    CAutomationClient client(CAutomationClient::Bounds{300ms, 1s});
    for (const auto& result : {client.Connect(kProgId), client.CreateInstance(kClassId)}) {
        ASSERT_FALSE(result.Ok());
        EXPECT_NE(result.Error().find("not a private folder"), std::string::npos) << result.Error();
    }
    EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST_F(AutomationTest, OnlyOneLiveServerPublishesAClass) {
    CAutomationServer* unused = nullptr;
    auto first = std::make_unique<CAutomationServer>(kClassId, MakeSession(unused));
    EXPECT_THROW(CAutomationServer(kClassId, MakeSession(unused)), std::runtime_error);
    first.reset();
    EXPECT_NO_THROW(CAutomationServer(kClassId, MakeSession(unused)));
}

} // namespace
