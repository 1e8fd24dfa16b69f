#pragma once

#include <chrono>
#include <string>

#include "handheld/syncmgr/CSyncActivity.h"

// The line of the terminal that shows what a running HotSync does: the conduit, the database
// being synchronized with its records done of the total, the requests sent to the handheld
// application and the bytes of card installs. It is rewritten in place when a database starts
// and otherwise at most ten times a second, and cleared before any other line is printed
// (ClearShown), so the other output reads as it would without it. Disabled, it prints nothing:
// standard output is not a terminal, or the user asked for quiet.
class CProgressLine {
public:
    explicit CProgressLine(bool enabled);
    ~CProgressLine();
    CProgressLine(const CProgressLine&) = delete;
    CProgressLine& operator=(const CProgressLine&) = delete;

    // Whether standard output is a terminal, where a line can be rewritten.
    static bool StandardOutputIsTerminal();
    // Clears the line of the progress line being shown, if any.
    static void ClearShown();

    void SetStage(std::string stage);
    void Show(const CSyncActivity& activity);

    // The text of the line for this stage and activity.
    static std::string Text(const std::string& stage, const CSyncActivity& activity);

private:
    void Draw(const std::string& text);
    void Clear();

    bool m_bEnabled;
    bool m_bDrawn = false;
    std::string m_strStage;
    CSyncActivity m_last;
    std::chrono::steady_clock::time_point m_lastDraw;
};
