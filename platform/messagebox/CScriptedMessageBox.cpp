#include "platform/messagebox/CScriptedMessageBox.h"

void CScriptedMessageBox::QueueAnswer(bool yes) {
    m_answers.push_back(yes);
}

EMessageBoxAnswer CScriptedMessageBox::Show(EMessageBoxKind kind, const std::string& text) {
    m_shown.push_back({kind, text});
    if (kind == EMessageBoxKind::Ok) {
        return EMessageBoxAnswer::Ok;
    }
    if (m_answers.empty()) {
        ++m_unanswered;
        return EMessageBoxAnswer::No;
    }
    const bool yes = m_answers.front();
    m_answers.pop_front();
    return yes ? EMessageBoxAnswer::Yes : EMessageBoxAnswer::No;
}

std::vector<std::string> CScriptedMessageBox::Texts() const {
    std::vector<std::string> texts;
    for (const SShownBox& box : m_shown) {
        texts.push_back(box.text);
    }
    return texts;
}
