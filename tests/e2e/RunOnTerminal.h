#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

#include "tests/support/RunCommand.h"

// A program running on a terminal of its own (a pseudo-terminal) while the test goes on. It
// runs interactive and without a display, so that its questions come to the terminal. A
// program still running when the object goes is killed.
class CTerminalProgram {
public:
    CTerminalProgram(const std::string& program, const std::vector<std::string>& args);
    ~CTerminalProgram();
    CTerminalProgram(const CTerminalProgram&) = delete;
    CTerminalProgram& operator=(const CTerminalProgram&) = delete;

    pid_t Pid() const { return m_pid; }
    // Reads its output until the text shows; false when it ended or stayed silent for 10 s.
    bool WaitFor(const std::string& text);
    // The terminal keeps typed lines until the program reads them.
    void Type(const std::string& input);
    // Waits for its end. Standard output and error both come back in out, with the echoed
    // input.
    CommandResult Finish();

private:
    pid_t m_pid = -1;
    int m_terminal = -1;
    std::string m_out;
    bool m_bEnded = false;
};

// Runs a program on a terminal of its own, typing the input into it, and waits for it.
CommandResult RunOnTerminal(const std::string& program, const std::vector<std::string>& args,
                            const std::string& input);
