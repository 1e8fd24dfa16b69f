#pragma once

#include <cstdio>

#include "platform/messagebox/IMessageBoxBackend.h"

// For scripts and tests (ORVANE_NONINTERACTIVE=1) and programs without a terminal: prints the
// text as one line "orvane: message: TEXT" (each run of line ends becomes one space) and
// answers at once: Ok to an OK box, No to a Yes/No question.
class CNonInteractiveMessageBox : public IMessageBoxBackend {
public:
    explicit CNonInteractiveMessageBox(std::FILE* out = stderr) : m_out(out) {}
    EMessageBoxAnswer Show(EMessageBoxKind kind, const std::string& text) override;

private:
    std::FILE* m_out;
};
