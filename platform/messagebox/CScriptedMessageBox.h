#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/messagebox/IMessageBoxBackend.h"

// For tests: records every box and answers Yes/No questions from a queue. OK boxes always
// answer Ok and take nothing from the queue. A question with the queue empty answers No and
// counts as unanswered, so a test can see that it was asked more than it expected.
class CScriptedMessageBox : public IMessageBoxBackend {
public:
    struct SShownBox {
        EMessageBoxKind kind;
        std::string text;
    };

    void QueueAnswer(bool yes);
    EMessageBoxAnswer Show(EMessageBoxKind kind, const std::string& text) override;

    const std::vector<SShownBox>& Shown() const { return m_shown; }
    // The texts of all boxes shown, in order.
    std::vector<std::string> Texts() const;
    std::size_t PendingAnswers() const { return m_answers.size(); }
    std::size_t UnansweredQuestions() const { return m_unanswered; }

private:
    std::deque<bool> m_answers;
    std::vector<SShownBox> m_shown;
    std::size_t m_unanswered = 0;
};
