#include "tests/support/FolderEvents.h"

#include <cerrno>
#include <sys/inotify.h>
#include <unistd.h>

#include <gtest/gtest.h>

CFolderEvents::CFolderEvents(const std::string& folder)
    : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    EXPECT_GE(m_fd, 0);
    EXPECT_GE(::inotify_add_watch(m_fd, folder.c_str(), IN_CLOSE_NOWRITE | IN_MOVED_TO), 0)
        << folder;
}

CFolderEvents::~CFolderEvents() {
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

void CFolderEvents::Collect() {
    alignas(inotify_event) char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
        if (got <= 0) {
            EXPECT_TRUE(got < 0 && errno == EAGAIN) << "events lost";
            return;
        }
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            EXPECT_EQ(event->mask & IN_Q_OVERFLOW, 0u) << "events lost";
            if (event->len > 0) {
                const std::string name = event->name;
                ++((event->mask & IN_MOVED_TO) != 0 ? m_replacements : m_reads)[name];
            }
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
}

std::map<std::string, int> CFolderEvents::Reads() {
    Collect();
    return m_reads;
}

std::map<std::string, int> CFolderEvents::Replacements() {
    Collect();
    return m_replacements;
}
