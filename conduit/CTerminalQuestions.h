#pragma once

#include <cstdio>

#include "conduit/ISyncQuestions.h"

// Yes/No questions on the terminal: with ORVANE_NONINTERACTIVE=1, or when standard input is not
// a terminal, the question is printed on standard error as "orvane: message: TEXT" and
// answered No; otherwise it is asked there and read from standard input.
class CTerminalQuestions : public ISyncQuestions {
public:
    CTerminalQuestions(std::FILE* in = stdin, std::FILE* out = stderr) : m_in(in), m_out(out) {}
    bool AskYesNo(const std::string& text) override;

private:
    bool Interactive() const;

    std::FILE* m_in;
    std::FILE* m_out;
};
