/*
 * Checks that registered windows can be found, listed and asked to close, within one process and
 * between processes. A registration puts an entry file and a socket into a common folder; the list
 * reads the entries and delivers a close message, whose result tells whether the owner handled it,
 * did not answer or is gone. Tests with a second process fork a child that registers its window
 * and then signals readiness, so that the parent does not look too early. Others cover leftover
 * files, handlers that destroy their own window, and a peer with another user id.
 */
#include "platform/windows/CWindowList.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <mutex>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

#include "platform/ipc/CFrameWriter.h"
#include "platform/ipc/CLocalSocket.h"
#include "platform/windows/CWindowEntry.h"
#include "platform/windows/CWindowRegistration.h"
#include "tests/platform/ForkedChild.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Stands in for a GUI program's event loop: runs posted tasks on its own thread.
class CTaskLoop {
public:
    CTaskLoop() : m_thread([this] { Run(); }) {}
    ~CTaskLoop() {
        // An empty function is the stop signal. It queues behind the tasks already posted, so
        // those still run before the join returns.
        Post({});
        m_thread.join();
    }
    void Post(std::function<void()> task) {
        std::lock_guard lock(m_mutex);
        m_tasks.push_back(std::move(task));
        m_ready.notify_one();
    }

private:
    void Run() {
        for (;;) {
            std::unique_lock lock(m_mutex);
            // The condition covers spurious wakeups and a task posted before the thread began to
            // wait.
            m_ready.wait(lock, [this] { return !m_tasks.empty(); });
            auto task = std::move(m_tasks.front());
            m_tasks.pop_front();
            // Released before the task runs, so that a task may post another one and other threads
            // are not held up.
            lock.unlock();
            if (!task) {
                return;
            }
            task();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::deque<std::function<void()>> m_tasks;
    // Declared last because the thread starts in the constructor and uses the mutex, the condition
    // and the queue at once.
    std::thread m_thread;
};

class WindowListTest : public ::testing::Test {
protected:
    CTempHome m_home;
};

TEST_F(WindowListTest, ListsTitlesAndClassesOfLiveWindows) {
    auto frame =
        std::make_unique<CWindowRegistration>("OVDesktop", "Orvane Pro - Desktop 1.04", [] {});
    CWindowRegistration other("DocsToGo", std::string(300, 't'), [] {});
    CWindowList list;

    EXPECT_EQ(list.EnumWindows().size(), 2u);
    // The class is found regardless of case, but as a whole name: DocsToGo2 below finds nothing.
    const auto found = list.FindWindowByClass("docstogo");
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, other.Handle());
    // The title was registered with 300 characters and comes back cut to 255.
    EXPECT_EQ(list.GetWindowTitle(*found), std::string(255, 't'));
    EXPECT_FALSE(list.FindWindowByClass("DocsToGo2"));

    ASSERT_TRUE(frame->SetTitle("Orvane Pro - Desktop 1.05"));
    EXPECT_EQ(list.GetWindowTitle(frame->Handle()), "Orvane Pro - Desktop 1.05");

    // Copied out, since the registration is destroyed on the next line and its handle is still
    // needed to ask for a window that has gone.
    const CWindowHandle gone = frame->Handle();
    frame.reset();
    EXPECT_EQ(list.EnumWindows(), std::vector<CWindowHandle>{other.Handle()});
    EXPECT_FALSE(list.GetWindowTitle(gone));
    EXPECT_EQ(list.SendCloseMessage(gone), WindowCloseResult::Gone);
    // An id that is really a path out of the folder gets the same answer as an ended window.
    EXPECT_EQ(list.SendCloseMessage(CWindowHandle{"../../x"}), WindowCloseResult::Gone);
}

TEST_F(WindowListTest, CloseReturnsAfterTheOtherProcessHandledIt) {
    // A file carries the news to the parent, as variables changed in the forked child are not
    // visible there.
    const std::string marker = m_home.Path() + "/handled";
    CForkedChild child([&](CForkedChild& self) {
        std::atomic<bool> closed{false};
        CWindowRegistration window("OVDesktop", "Orvane Pro - Desktop 1.04", [&] {
            // The delay makes an early return visible: if SendCloseMessage did not wait for the
            // handler, the marker would not exist yet when the parent looks for it.
            std::this_thread::sleep_for(200ms); // saving the data takes a while
            WriteBytes(marker, {'1'});
            closed = true;
        });
        self.SignalReady();
        // Keeps the window registered until its handler has run to the end.
        while (!closed) {
            std::this_thread::sleep_for(5ms);
        }
        return 0;
    });
    ASSERT_TRUE(child.WaitReady());

    CWindowList list;
    const auto windows = list.EnumWindows();
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(list.SendCloseMessage(windows[0]), WindowCloseResult::Closed);
    EXPECT_TRUE(fs::exists(marker));
    EXPECT_EQ(child.Wait(), 0);
}

TEST_F(WindowListTest, EntryOfAnEndedProcessIsSkippedAndRemoved) {
    CForkedChild child([](CForkedChild& self) {
        // Leaks the registration on purpose: the process ends without unregistering.
        new CWindowRegistration("OVDesktop", "Orvane Pro - Desktop 1.04", [] {});
        self.SignalReady();
        ::pause();
        return 0;
    });
    ASSERT_TRUE(child.WaitReady());
    const std::string folder = CWindowEntry::Folder();
    // Noted while the child still lives, so that its files can be looked for by name after they
    // should have gone.
    const auto ids = CWindowEntry::ListIds(folder);
    ASSERT_EQ(ids.size(), 1u);
    // Ends the child without any cleanup, leaving its entry and socket behind.
    child.Kill();

    CWindowRegistration live("OVDesktop", "live", [] {});
    CWindowList list;
    EXPECT_EQ(list.EnumWindows(), std::vector<CWindowHandle>{live.Handle()});
    // Both the new registration and the listing have run by now. What counts is that the files are
    // gone, not which of the two removed them.
    EXPECT_FALSE(fs::exists(CWindowEntry::EntryPath(folder, ids[0])));
    EXPECT_FALSE(fs::exists(CWindowEntry::SocketPath(folder, ids[0])));
    EXPECT_EQ(list.SendCloseMessage(CWindowHandle{ids[0]}), WindowCloseResult::Gone);
}

// What a killed program leaves (an entry, a socket without entry, a half-written entry) goes
// when the next window registers; a live process's files stay.
TEST_F(WindowListTest, FilesOfEndedProcessesGoWhenTheNextWindowRegisters) {
    CForkedChild ended([](CForkedChild&) { return 0; });
    // Once the child has ended and been waited for, its process id no longer belongs to a running
    // process.
    ASSERT_EQ(ended.Wait(), 0);
    const std::string folder = CWindowEntry::Folder();
    // File names begin with the owner's process id, which is how leftovers are told from files in
    // use.
    const std::string dead = std::to_string(ended.Pid()) + "-1-7";
    const std::string alive = std::to_string(::getpid()) + "-99-7";
    const std::vector<std::string> leftovers = {dead + ".entry", dead + ".sock",
                                                dead + ".entry.AbC123"};
    for (const std::string& name : leftovers) {
        WriteBytes(folder + "/" + name, {'x'});
    }
    WriteBytes(folder + "/" + alive + ".entry.AbC123", {'x'});
    // A name without a process id in front is not taken for a window's file and stays.
    WriteBytes(folder + "/notes", {'x'});

    CWindowRegistration window("OVDesktop", "Orvane Pro - Desktop 1.04", [] {});
    for (const std::string& name : leftovers) {
        EXPECT_FALSE(fs::exists(folder + "/" + name)) << name;
    }
    EXPECT_TRUE(fs::exists(folder + "/" + alive + ".entry.AbC123"));
    EXPECT_TRUE(fs::exists(folder + "/notes"));
}

TEST_F(WindowListTest, WindowThatDoesNotAnswerIsReportedAtTheBound) {
    CForkedChild child([](CForkedChild& self) {
        std::vector<std::function<void()>> neverRun;
        // The delivery function keeps each task without running it. The close message therefore
        // arrives, but its handler does not start, as in a program whose event loop hangs.
        CWindowRegistration window(
            "OVDesktop", "busy", [] {},
            [&](std::function<void()> task) { neverRun.push_back(task); });
        self.SignalReady();
        ::pause();
        return 0;
    });
    ASSERT_TRUE(child.WaitReady());
    CWindowList list(300ms);
    const auto window = list.FindWindowByClass("OVDesktop");
    ASSERT_TRUE(window);
    // NoAnswer, in contrast to Gone, says that the window exists but did not finish within the 300
    // ms given to the list.
    EXPECT_EQ(list.SendCloseMessage(*window), WindowCloseResult::NoAnswer);
}

TEST_F(WindowListTest, HandlerDeliveredToTheOwnersLoopMayDestroyTheWindow) {
    // Declared before the window, so it is destroyed after it and can take tasks for as long as
    // the window lives.
    CTaskLoop loop;
    std::unique_ptr<CWindowRegistration> window;
    std::atomic<std::thread::id> handlerThread;
    window = std::make_unique<CWindowRegistration>(
        "OVDesktop", "Orvane Pro - Desktop 1.04",
        [&] {
            // Stored before the reset, which destroys the registration this handler belongs to.
            handlerThread = std::this_thread::get_id();
            window.reset();
        },
        [&](std::function<void()> task) { loop.Post(std::move(task)); });
    const CWindowHandle handle = window->Handle();

    CWindowList list;
    // The sender must get its answer even though the window was destroyed while handling the
    // message.
    EXPECT_EQ(list.SendCloseMessage(handle), WindowCloseResult::Closed);
    EXPECT_NE(handlerThread.load(), std::this_thread::get_id());
    EXPECT_TRUE(list.EnumWindows().empty());
}

TEST_F(WindowListTest, HandlerOnTheListenerThreadMayDestroyTheWindow) {
    std::unique_ptr<CWindowRegistration> window;
    // With no delivery function the handler runs on the registration's own listener thread. Its
    // destructor is then called from that thread, which cannot join itself.
    window = std::make_unique<CWindowRegistration>("OVDesktop", "x", [&] { window.reset(); });
    CWindowList list;
    EXPECT_EQ(list.SendCloseMessage(window->Handle()), WindowCloseResult::Closed);
    EXPECT_TRUE(list.EnumWindows().empty());
}

TEST_F(WindowListTest, ProcessOfAnotherUserIsNotServed) {
    // Changing to another user id takes root rights; without them the test is skipped.
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to act as another user";
    }
    std::atomic<bool> handled{false};
    CWindowRegistration window("OVDesktop", "x", [&] { handled = true; });
    const std::string path =
        CWindowEntry::SocketPath(CWindowEntry::Folder(), window.Handle().m_strId);
    // Let the other user reach the socket file; only the peer check stands in its way then.
    for (fs::path folder = fs::path(path).parent_path();
         folder != fs::path(m_home.Path()).parent_path(); folder = folder.parent_path()) {
        // Walks from the socket's folder up to and including the temporary home. Others get the
        // right to pass through, not to list.
        fs::permissions(folder, fs::perms::owner_all | fs::perms::others_exec);
    }
    fs::permissions(path, fs::perms::all);

    CForkedChild stranger([&](CForkedChild&) {
        // The group goes first, since after setuid the process has no right to change it. The exit
        // codes 3, 4 and 5 tell a failed change of user, a failed connect and an unexpected answer
        // apart.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) {
            return 3;
        }
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // Copies at most one byte less than the array holds, so the zeroed last byte still ends
        // the path.
        path.copy(address.sun_path, sizeof(address.sun_path) - 1);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
            return 4;
        }
        const std::uint8_t frame[] = {1, 0, 0, 0, 1};
        // The other side may have closed already. MSG_NOSIGNAL turns that into an error instead of
        // a fatal SIGPIPE, and the result is ignored because the recv below decides.
        [[maybe_unused]] ssize_t sent = ::send(fd, frame, sizeof(frame), MSG_NOSIGNAL);
        std::uint8_t answer = 0;
        // Both 0, an orderly close, and -1, such as a reset connection, count as refused; a
        // received byte gives 5.
        return ::recv(fd, &answer, 1, 0) <= 0 ? 0 : 5; // closed without an answer
    });
    EXPECT_EQ(stranger.Wait(), 0);
    EXPECT_FALSE(handled);
}

} // namespace
