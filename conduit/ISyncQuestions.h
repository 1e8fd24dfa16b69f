#pragma once

#include <string>

// How the sync job asks the user a Yes/No question (the support dialogs before each stage).
// Modal: the answer comes back on the calling thread.
class ISyncQuestions {
public:
    virtual ~ISyncQuestions() = default;
    virtual bool AskYesNo(const std::string& text) = 0;
};
