#include "cli/CCommandLineMessageBox.h"

#include <cstdio>
#include <unistd.h>

#include "platform/messagebox/CMessageBoxService.h"
#include "platform/messagebox/CNonInteractiveMessageBox.h"
#include "platform/messagebox/CTerminalMessageBox.h"

EMessageBoxAnswer CCommandLineMessageBox::Show(EMessageBoxKind kind, const std::string& text) {
    if (kind == EMessageBoxKind::Ok) {
        return CNonInteractiveMessageBox().Show(kind, text);
    }
    if (m_answer) {
        CNonInteractiveMessageBox().Show(EMessageBoxKind::Ok, text);
        std::fprintf(stderr, "orvane: answered %s\n", *m_answer ? "Yes (--yes)" : "No (--no)");
        return *m_answer ? EMessageBoxAnswer::Yes : EMessageBoxAnswer::No;
    }
    if (!IsNonInteractive() && ::isatty(STDIN_FILENO) == 1) {
        return CTerminalMessageBox().Show(kind, text);
    }
    return CNonInteractiveMessageBox().Show(kind, text);
}
