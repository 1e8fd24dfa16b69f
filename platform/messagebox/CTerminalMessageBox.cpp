#include "platform/messagebox/CTerminalMessageBox.h"

#include "platform/messagebox/MessageText.h"
#include "platform/registry/NameCompare.h"

bool CTerminalMessageBox::ReadLine(std::string& line) {
    line.clear();
    for (int c = std::fgetc(m_in); c != EOF; c = std::fgetc(m_in)) {
        if (c == '\n') {
            return true;
        }
        line += static_cast<char>(c);
    }
    return !line.empty();
}

EMessageBoxAnswer CTerminalMessageBox::Show(EMessageBoxKind kind, const std::string& text) {
    std::fprintf(m_out, "%s\n", MessageForTerminal(text).c_str());
    std::string line;
    if (kind == EMessageBoxKind::Ok) {
        std::fputs("[Enter] ", m_out);
        std::fflush(m_out);
        ReadLine(line);
        return EMessageBoxAnswer::Ok;
    }
    for (;;) {
        std::fputs("[y/n] ", m_out);
        std::fflush(m_out);
        if (!ReadLine(line)) {
            return EMessageBoxAnswer::No;
        }
        if (NamesEqualNoCase(line, "y") || NamesEqualNoCase(line, "yes")) {
            return EMessageBoxAnswer::Yes;
        }
        if (NamesEqualNoCase(line, "n") || NamesEqualNoCase(line, "no")) {
            return EMessageBoxAnswer::No;
        }
    }
}
