#pragma once

#include <cstdio>

#include "platform/messagebox/IMessageBoxBackend.h"

// Asks on the terminal: prints the text and reads the answer from standard input. An OK box
// waits for Enter; a Yes/No box asks "[y/n]" until it gets y, yes, n or no (any case). End of
// input answers Ok, or No to a question.
class CTerminalMessageBox : public IMessageBoxBackend {
public:
    CTerminalMessageBox(std::FILE* in = stdin, std::FILE* out = stderr) : m_in(in), m_out(out) {}
    EMessageBoxAnswer Show(EMessageBoxKind kind, const std::string& text) override;

private:
    // One line of input without its line end; false at the end of input.
    bool ReadLine(std::string& line);

    std::FILE* m_in;
    std::FILE* m_out;
};
