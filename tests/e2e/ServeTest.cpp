// `hotsync serve`: the HotSync service. Handhelds (`hotsync device connect` on loopback) connect
// one after the other or at once and are HotSynced one at a time; one line per HotSync goes to
// standard output; SIGTERM lets the HotSync in progress finish and ends the service.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <future>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "hotsync/dlp/CSocketStream.h"
#include "tests/e2e/HotSyncFixture.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

// `hotsync serve` running in the background, its output in files.
class CServeProcess {
public:
    CServeProcess(const std::string& folder, std::vector<std::string> args)
        : m_out(folder + "/serve.out"), m_err(folder + "/serve.err") {
        args.insert(args.begin(), {ORVANE_HOTSYNC_PATH, "serve"});
        std::vector<char*> argv;
        for (std::string& arg : args) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, m_out.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, m_err.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        EXPECT_EQ(::posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
    }
    ~CServeProcess() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    CServeProcess(const CServeProcess&) = delete;
    CServeProcess& operator=(const CServeProcess&) = delete;

    // Sends SIGTERM and waits (at most 30 s) for the end: the exit code, -1 when it did not end.
    int Stop() {
        ::kill(m_pid, SIGTERM);
        for (int i = 0; i < 3000; ++i) {
            int status = 0;
            if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return -1;
    }
    std::string Out() const { return Text(m_out); }
    std::string Err() const { return Text(m_err); }

private:
    static std::string Text(const std::string& path) {
        const std::vector<std::uint8_t> bytes = ReadBytes(path);
        return {bytes.begin(), bytes.end()};
    }

    std::string m_out;
    std::string m_err;
    pid_t m_pid = -1;
};

class ServeTest : public HotSyncFixture {
protected:
    // A handheld of that user (added for it when not known yet).
    std::string Handheld(const std::string& name, const std::string& user) const {
        const std::string folder = m_home.Path() + "/" + name;
        HotSync({"user", "add", user});
        EXPECT_EQ(HotSync({"device", "create", folder, "--user", user}).exitCode, 0);
        return folder;
    }
    CommandResult Connect(const std::string& folder,
                          const std::vector<std::string>& extra = {}) const {
        std::vector<std::string> args = {"device", "connect", folder, "127.0.0.1:" + Port(),
                                         "--wait", "20"};
        args.insert(args.end(), extra.begin(), extra.end());
        return HotSync(args);
    }
    std::string Port() const { return std::to_string(m_wPort); }
    std::string UserFolder(const std::string& user) const {
        return m_home.Path() + "/.local/share/hotsync/" + user + "/";
    }

    std::uint16_t m_wPort = CListeningSocket("127.0.0.1", 0).Port();
};

TEST_F(ServeTest, HotSyncsEachHandheldInTurnAndRefusesUnknownUsers) {
    const std::string bobs = Handheld("bob", "Bob");
    const std::string carols = Handheld("carol", "Carol");
    ASSERT_EQ(HotSync({"user", "remove", "Carol"}).exitCode, 0);
    const std::string over = " over NetSync on 127.0.0.1:" + Port() + ": ";
    {
        CServeProcess serve(m_home.Path(), {"--port", Port()});
        // Two at once: the second waits for the first.
        auto ann = std::async(std::launch::async, [&] { return Connect(Device()); });
        auto bob = std::async(std::launch::async, [&] { return Connect(bobs); });
        EXPECT_EQ(ann.get().exitCode, 0);
        EXPECT_EQ(bob.get().exitCode, 0);
        const CommandResult carol = Connect(carols);
        EXPECT_NE(carol.out.find("log: HotSync failed: \"Carol\" is not a HotSync user"),
                  std::string::npos)
            << carol.out;
        ASSERT_EQ(serve.Stop(), 0) << serve.Err();
        const std::string out = serve.Out();
        EXPECT_NE(out.find("HotSync of \"Ann Example\"" + over + "completed\n"), std::string::npos)
            << out;
        EXPECT_NE(out.find("HotSync of \"Bob\"" + over + "completed\n"), std::string::npos) << out;
        EXPECT_TRUE(out.ends_with("HotSync" + over +
                                  "refused: \"Carol\" is not a HotSync user of "
                                  "this computer (see hotsync user list); --new-user makes it "
                                  "one; nothing was written\n"))
            << out;
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 3) << out;
    }
    EXPECT_TRUE(fs::exists(UserFolder(kUser) + "Orvane/files.dat"));
    EXPECT_TRUE(fs::exists(UserFolder("Bob") + "Orvane/files.dat"));
    EXPECT_FALSE(fs::exists(UserFolder("Carol") + "Orvane"));

    // --allow names who may HotSync; --new-user makes a user of the handheld's.
    CServeProcess serve(m_home.Path(), {"--port", Port(), "--allow", "Carol", "--new-user"});
    EXPECT_EQ(Connect(Device()).exitCode, 0);
    EXPECT_EQ(Connect(carols).exitCode, 0);
    ASSERT_EQ(serve.Stop(), 0) << serve.Err();
    EXPECT_EQ(serve.Out(), "HotSync" + over +
                               "refused: \"Ann Example\" may not HotSync here (see --allow); "
                               "nothing was written\n"
                               "HotSync of \"Carol\"" +
                               over + "completed\n");
    EXPECT_TRUE(fs::exists(UserFolder("Carol") + "Orvane/files.dat"));
}

// SIGTERM during a HotSync: it finishes, the service ends, the HotSync lock is free and the
// next HotSync finds nothing left to do.
TEST_F(ServeTest, SigtermLetsTheHotSyncInProgressFinish) {
    CServeProcess serve(m_home.Path(), {"--port", Port()});
    // A slow line: each request waits 10 ms each way.
    auto handheld = std::async(std::launch::async, [&] {
        return Connect(Device(), {"--link", "1M:10"});
    });
    const std::string log = UserFolder(kUser) + "HotSync.log";
    for (int i = 0; i < 2000 && !fs::exists(log); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(fs::exists(log));
    EXPECT_EQ(serve.Stop(), 0) << serve.Err();
    EXPECT_EQ(handheld.get().exitCode, 0);
    EXPECT_NE(serve.Out().find("HotSync of \"Ann Example\" over NetSync on 127.0.0.1:" + Port() +
                               ": completed\n"),
              std::string::npos)
        << serve.Out();
    EXPECT_TRUE(HotSyncLog().ends_with("HotSync completed\n")) << HotSyncLog();

    const std::vector<std::uint8_t> catalog = ReadBytes(DataFile("files.dat"));
    const std::vector<std::uint8_t> folders = ReadBytes(DataFile("folder.dat"));
    SyncOk();
    EXPECT_EQ(ReadBytes(DataFile("files.dat")), catalog);
    EXPECT_EQ(ReadBytes(DataFile("folder.dat")), folders);
}

} // namespace
