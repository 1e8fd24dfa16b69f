/*
 * Keeps one status line current on a stream by rewriting it in place. Text builds the words,
 * ShowText drops updates that come too fast, and Draw writes the line and registers its object as
 * the shown one. That shared pointer lets ClearShown erase the line without a reference to it;
 * Clear, which the destructor also runs, withdraws it so that it cannot outlive the object.
 */
#include "hotsync/manager/CProgressLine.h"

#include <cstddef>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

constexpr auto kRedrawInterval = std::chrono::milliseconds(100);

CProgressLine*& Shown() {
    static CProgressLine* shown = nullptr;
    return shown;
}

} // namespace

CProgressLine::CProgressLine(std::FILE* stream, bool enabled)
    : m_stream(stream), m_bEnabled(enabled) {}

CProgressLine::~CProgressLine() {
    Clear();
}

bool CProgressLine::IsTerminal(std::FILE* stream) {
    return ::isatty(::fileno(stream)) == 1;
}

void CProgressLine::ClearShown() {
    if (Shown() != nullptr) {
        Shown()->Clear();
    }
}

void CProgressLine::SetStage(std::string stage) {
    m_strStage = std::move(stage);
    // Forgetting the last activity makes the next Show treat a named database as new, even when
    // the previous stage ended on the same one.
    m_last = {};
    if (m_bEnabled) {
        Draw(Text(m_strStage, m_last));
    }
}

void CProgressLine::ShowText(const std::string& text, bool startsSomething) {
    // Something that starts is always shown; figures that grow, ten times a second.
    const auto now = std::chrono::steady_clock::now();
    // After a draw at 0 ms, growing figures at 60 ms are dropped and those at 100 ms are drawn. A
    // cleared line is redrawn at once, since m_bDrawn is then false.
    if (!m_bEnabled || (m_bDrawn && !startsSomething && now - m_lastDraw < kRedrawInterval)) {
        return;
    }
    m_lastDraw = now;
    Draw(text);
}

void CProgressLine::Show(const CSyncActivity& activity) {
    const bool newDatabase = activity.m_strDatabase != m_last.m_strDatabase;
    m_last = activity;
    ShowText(Text(m_strStage, activity), newDatabase);
}

namespace {

// "1 request", "2 requests".
std::string Counted(std::size_t count, const std::string& noun) {
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

} // namespace

// Stage "Sync" with database "Memos", 3 of 12 records, one request and 2047 bytes gives "Sync,
// Memos 3 of 12 records, 1 request, 1 KB sent".
std::string CProgressLine::Text(const std::string& stage, const CSyncActivity& activity) {
    std::string text = stage;
    const auto add = [&](const std::string& part) { text += (text.empty() ? "" : ", ") + part; };
    if (!activity.m_strDatabase.empty()) {
        add(activity.m_strDatabase + " " + std::to_string(activity.m_nRecordsDone) + " of " +
            Counted(activity.m_nRecordCount, "record"));
    }
    if (activity.m_nRemoteCalls > 0) {
        add(Counted(activity.m_nRemoteCalls, "request"));
    }
    // Whole kilobytes only: a few requests of a conduit say nothing worth a figure.
    if (activity.m_qwBytesSent >= 1024) {
        add(std::to_string(activity.m_qwBytesSent / 1024) + " KB sent");
    }
    return text;
}

void CProgressLine::Draw(const std::string& text) {
    // Carriage return, the text, then erase what a longer earlier text left.
    std::fprintf(m_stream, "\r%s\033[K", text.c_str());
    std::fflush(m_stream);
    m_bDrawn = true;
    Shown() = this;
}

void CProgressLine::Clear() {
    if (m_bDrawn) {
        std::fprintf(m_stream, "\r\033[K");
        std::fflush(m_stream);
        m_bDrawn = false;
    }
    // Another object may have drawn since, and its registration must stay.
    if (Shown() == this) {
        Shown() = nullptr;
    }
}
