#pragma once

#include <chrono>
#include <cstdio>
#include <string>

#include "hotsync/syncmgr/CSyncActivity.h"

// A line of the terminal that shows how far a long job has come, on standard output for a
// running HotSync (`hotsync sync`) or on standard error for a network transfer. It is rewritten
// in place when something new starts and otherwise at most ten times a second, and cleared
// before any other line is printed (ClearShown) and at the end, so the other output reads as it
// would without it. Disabled, it prints nothing: the stream is not a terminal, or the user asked
// for quiet.
//
// For a HotSync it shows the conduit, the database being synchronized with its records done of
// the total, the requests sent to handheld applications and the kilobytes of their parameters.
class CProgressLine {
public:
    // On standard output, as a HotSync shows it.
    explicit CProgressLine(bool enabled) : CProgressLine(stdout, enabled) {}
    CProgressLine(std::FILE* stream, bool enabled);
    ~CProgressLine();
    CProgressLine(const CProgressLine&) = delete;
    CProgressLine& operator=(const CProgressLine&) = delete;

    // Whether the stream is a terminal, where a line can be rewritten.
    static bool IsTerminal(std::FILE* stream);
    static bool StandardOutputIsTerminal() { return IsTerminal(stdout); }
    // Clears the line of the progress line being shown, if any.
    static void ClearShown();

    // Any text; startsSomething: a new item, always drawn.
    void ShowText(const std::string& text, bool startsSomething);

    // A HotSync's conduit and its activity.
    void SetStage(std::string stage);
    void Show(const CSyncActivity& activity);

    // The text of the line for this stage and activity.
    static std::string Text(const std::string& stage, const CSyncActivity& activity);

private:
    void Draw(const std::string& text);
    void Clear();

    std::FILE* m_stream;
    bool m_bEnabled;
    bool m_bDrawn = false;
    std::string m_strStage;
    CSyncActivity m_last;
    std::chrono::steady_clock::time_point m_lastDraw;
};
