#include "platform/messagebox/CNonInteractiveMessageBox.h"

#include "platform/messagebox/MessageText.h"

EMessageBoxAnswer CNonInteractiveMessageBox::Show(EMessageBoxKind kind, const std::string& text) {
    std::fprintf(m_out, "orvane: message: %s\n",
                 MessageForTerminal(MessageOnOneLine(text)).c_str());
    std::fflush(m_out);
    return kind == EMessageBoxKind::Ok ? EMessageBoxAnswer::Ok : EMessageBoxAnswer::No;
}
