#pragma once

#include <string>

#include "platform/messagebox/IMessageBoxBackend.h"

// Message boxes as Qt dialogs: a plain box with OK, or a question with Yes and No. The box is
// shown on the GUI thread; a caller on another thread waits for the answer.
class CQtMessageBoxBackend : public IMessageBoxBackend {
public:
    EMessageBoxAnswer Show(EMessageBoxKind kind, const std::string& text) override;

private:
    static EMessageBoxAnswer ShowHere(EMessageBoxKind kind, const std::string& text);
};
