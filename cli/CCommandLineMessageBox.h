#pragma once

#include <optional>

#include "platform/messagebox/IMessageBoxBackend.h"

// Message boxes of an orvane command that changes data. Refusals and notes (OK boxes) are
// printed on standard error as "orvane: message: TEXT" and never wait. Questions take the
// answer given with --yes or --no when there is one; otherwise they are asked on the terminal,
// or answered No without one (or with ORVANE_NONINTERACTIVE=1), as the message box service
// does.
class CCommandLineMessageBox : public IMessageBoxBackend {
public:
    explicit CCommandLineMessageBox(std::optional<bool> answer) : m_answer(answer) {}
    EMessageBoxAnswer Show(EMessageBoxKind kind, const std::string& text) override;

private:
    std::optional<bool> m_answer;
};
