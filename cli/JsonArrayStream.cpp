#include "cli/JsonArrayStream.h"

#include <string>

void CJsonArrayStream::Add(const Json& element) {
    // Inside the array the element is indented one level more. Line breaks in the dumped text
    // are its own (texts carry theirs escaped), so each gets the two spaces after it.
    const std::string text = element.dump(2);
    std::string indented = m_bEmpty ? "[\n  " : ",\n  ";
    indented.reserve(text.size() + text.size() / 8);
    for (const char c : text) {
        indented += c;
        if (c == '\n') {
            indented += "  ";
        }
    }
    std::fwrite(indented.data(), 1, indented.size(), m_out);
    m_bEmpty = false;
}

void CJsonArrayStream::Finish() {
    std::fprintf(m_out, "%s\n", m_bEmpty ? "[]" : "\n]");
}
