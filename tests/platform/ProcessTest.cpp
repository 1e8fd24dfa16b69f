#include "platform/processes/CChildProcess.h"
#include "platform/processes/CDynamicLibrary.h"
#include "platform/processes/ShellOpen.h"

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/TempDir.h"

namespace {

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ChildProcessTest, ArgumentsReachTheProgramUnchanged) {
    CTempDir dir;
    const std::string out = dir.File("args");
    // The shell is the program under test here, not a helper that builds the command line.
    CChildProcess child = CChildProcess::Start(
        {"sh", "-c", "printf '%s|' \"$@\" > \"$0\"", out, "a b", "$(id)", "'\";*"});
    ASSERT_TRUE(child.Started()) << child.ErrorText();
    EXPECT_EQ(child.Wait(), 0);
    EXPECT_EQ(ReadText(out), "a b|$(id)|'\";*|");
    EXPECT_EQ(child.Wait(), -1);
}

TEST(ChildProcessTest, ExitCodesAndFailuresToStart) {
    EXPECT_EQ(CChildProcess::Start({"sh", "-c", "exit 3"}).Wait(), 3);
    EXPECT_EQ(CChildProcess::Start({"sh", "-c", "kill -9 $$"}).Wait(), 128 + 9);
    const CChildProcess missing = CChildProcess::Start({"/no/such/program"});
    EXPECT_FALSE(missing.Started());
    EXPECT_NE(missing.ErrorText().find("/no/such/program"), std::string::npos);
    EXPECT_FALSE(CChildProcess::Start({}).Started());
}

// A captured output reaches the caller; Kill ends a child that would not end by itself, and the
// ending signal is told apart from an exit code of the same number.
TEST(ChildProcessTest, CapturedOutputKillAndTheEndingSignal) {
    CChildProcess child = CChildProcess::Start({"sh", "-c", "echo hello; kill -SEGV $$"},
                                               CChildProcess::EStreams::CaptureOutput);
    ASSERT_TRUE(child.Started()) << child.ErrorText();
    ASSERT_GE(child.OutputFd(), 0);
    std::string output;
    char buffer[64];
    for (ssize_t got; (got = ::read(child.OutputFd(), buffer, sizeof buffer)) > 0;) {
        output.append(buffer, static_cast<std::size_t>(got));
    }
    EXPECT_EQ(output, "hello\n");
    EXPECT_EQ(child.Wait(), 128 + SIGSEGV);
    EXPECT_EQ(child.EndingSignal(), SIGSEGV);

    CChildProcess exited = CChildProcess::Start({"sh", "-c", "exit 139"});
    EXPECT_EQ(exited.Wait(), 139);
    EXPECT_EQ(exited.EndingSignal(), std::nullopt);

    CChildProcess sleeper =
        CChildProcess::Start({"sleep", "100"}, CChildProcess::EStreams::CaptureOutput);
    EXPECT_EQ(sleeper.WaitFor(std::chrono::milliseconds(0)), std::nullopt);
    EXPECT_EQ(sleeper.Kill(), 128 + SIGKILL);
    EXPECT_EQ(sleeper.EndingSignal(), SIGKILL);
}

// A started program gets the settings on top of the caller's environment, and what it says on
// its standard error is kept for the caller.
TEST(ChildProcessTest, EnvironmentSettingsAndKeptErrors) {
    ::setenv("ORVANE_TEST_KEPT", "kept", 1);
    ::setenv("ORVANE_TEST_REPLACED", "old", 1);
    CChildProcess child = CChildProcess::Start(
        {"sh", "-c",
         "echo \"$ORVANE_TEST_KEPT $ORVANE_TEST_REPLACED $ORVANE_TEST_NEW\" >&2; "
         "echo not kept; exit 4"},
        CChildProcess::EStreams::NullKeepingErrors,
        {"ORVANE_TEST_REPLACED=new value", "ORVANE_TEST_NEW=x=y"});
    ASSERT_TRUE(child.Started()) << child.ErrorText();
    EXPECT_EQ(child.Wait(), 4);
    EXPECT_EQ(child.ErrorOutput(), "kept new value x=y\n");
    EXPECT_EQ(child.ErrorOutput(4), "kept");
    ::unsetenv("ORVANE_TEST_KEPT");
    ::unsetenv("ORVANE_TEST_REPLACED");
    EXPECT_EQ(CChildProcess::Start({"true"}).ErrorOutput(), "");
}

TEST(ShellOpenTest, UsesTheConfiguredCommandAsAnArgumentVector) {
    CTempHome home;
    ::unsetenv("ORVANE_OPEN_COMMAND");
    EXPECT_EQ(ShellOpenCommand("/a b.txt"), (std::vector<std::string>{"xdg-open", "/a b.txt"}));
    EXPECT_EQ(ShellOpenCommand("-rf"), (std::vector<std::string>{"xdg-open", "./-rf"}));

    const std::string script = home.Path() + "/opener";
    const std::string out = home.Path() + "/opened";
    std::ofstream(script) << "#!/bin/sh\nprintf '%s|' \"$@\" > \"" << out << ".tmp\"\nmv \"" << out
                          << ".tmp\" \"" << out << "\"\n";
    ::chmod(script.c_str(), 0755);
    ::setenv("ORVANE_OPEN_COMMAND", (script + "  --flag").c_str(), 1);
    EXPECT_EQ(ShellOpenCommand("x;y"), (std::vector<std::string>{script, "--flag", "x;y"}));
    ASSERT_TRUE(ShellOpenPath("/tmp/My File;rm -rf.txt"));
    for (int i = 0; i < 500 && ReadText(out).empty(); ++i) {
        ::usleep(10000);
    }
    EXPECT_EQ(ReadText(out), "--flag|/tmp/My File;rm -rf.txt|");

    ::setenv("ORVANE_OPEN_COMMAND", "/no/such/opener", 1);
    std::string error;
    EXPECT_FALSE(ShellOpenPath("x", &error));
    EXPECT_NE(error.find("/no/such/opener"), std::string::npos);
    ::unsetenv("ORVANE_OPEN_COMMAND");
}

TEST(ShellOpenTest, ShellOpenFileTellsWhyItFailed) {
    CTempHome home;
    const std::string file = home.Path() + "/doc.txt";
    std::ofstream(file) << "text\n";
    struct Case {
        const char* exitCommand; // the opener's body; empty: the opener cannot be started
        bool bOpened;
        const char* reason;
    };
    const Case cases[] = {
        {"exit 0", true, ""},
        {"exit 4", false, "no program could open it"},
        {"exit 9", false, "ended with exit code 9"},
        {"sleep 2", true, ""}, // still running when the wait ends
        {"", false, "/no/such/opener"},
    };
    for (const Case& test : cases) {
        const std::string script = home.Path() + "/opener";
        std::ofstream(script) << "#!/bin/sh\n" << test.exitCommand << "\n";
        ::chmod(script.c_str(), 0755);
        ::setenv("ORVANE_OPEN_COMMAND", *test.exitCommand != 0 ? script.c_str() : "/no/such/opener",
                 1);
        std::string reason;
        EXPECT_EQ(ShellOpenFile(file, reason, std::chrono::milliseconds(500)), test.bOpened)
            << test.exitCommand;
        EXPECT_NE(reason.find(test.reason), std::string::npos) << reason;
    }
    std::string reason;
    EXPECT_FALSE(ShellOpenFile(home.Path() + "/missing.txt", reason));
    EXPECT_EQ(reason, "No such file or directory");
    ::unsetenv("ORVANE_OPEN_COMMAND");
}

TEST(DynamicLibraryTest, ResolvesEntryPointsByNameAndCarriesLoaderMessages) {
    CDynamicLibrary library;
    EXPECT_FALSE(library.Load("/no/such/library.so"));
    EXPECT_NE(library.ErrorText().find("/no/such/library.so"), std::string::npos);
    EXPECT_EQ(library.Resolve("cos"), nullptr);

    ASSERT_TRUE(library.Load("libm.so.6")) << library.ErrorText();
    const auto cosine = library.Entry<double (*)(double)>("cos");
    ASSERT_NE(cosine, nullptr);
    EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
    EXPECT_EQ(library.Resolve("OV_NoSuchEntry"), nullptr);
    EXPECT_NE(library.ErrorText().find("OV_NoSuchEntry"), std::string::npos);

    CDynamicLibrary moved = std::move(library);
    EXPECT_FALSE(library.IsLoaded());
    EXPECT_TRUE(moved.IsLoaded());
    moved.Release();
    EXPECT_FALSE(moved.IsLoaded());
}

} // namespace
