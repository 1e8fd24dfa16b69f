#include "cli/JsonArrayStream.h"

#include <charconv>

namespace {

// As Json's dump writes a text with its non-ASCII characters kept.
void AppendEscaped(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    for (const char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                out += "\\u00";
                out += kHex[(c >> 4) & 0xF];
                out += kHex[c & 0xF];
            } else {
                out += c;
            }
        }
    }
}

} // namespace

void CFlatJsonObject::Key(std::string_view key) {
    m_out += m_bEmpty ? "{\n    \"" : ",\n    \"";
    AppendEscaped(m_out, key);
    m_out += "\": ";
    m_bEmpty = false;
}

void CFlatJsonObject::Field(std::string_view key, std::uint64_t number) {
    Key(key);
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    m_out.append(digits, end);
}

void CFlatJsonObject::Field(std::string_view key, std::string_view text) {
    Key(key);
    m_out += '"';
    AppendEscaped(m_out, text);
    m_out += '"';
}

void CFlatJsonObject::Field(std::string_view key, std::nullptr_t) {
    Key(key);
    m_out += "null";
}

void CFlatJsonObject::Close() {
    m_out += m_bEmpty ? "{}" : "\n  }";
}

void CJsonArrayStream::StartElement() {
    m_text.assign(m_bEmpty ? "[\n  " : ",\n  ");
}

void CJsonArrayStream::FinishElement() {
    std::fwrite(m_text.data(), 1, m_text.size(), m_out);
    m_bEmpty = false;
}

void CJsonArrayStream::Add(const Json& element) {
    // Inside the array the element is indented one level more. Line breaks in the dumped text
    // are its own (texts carry theirs escaped), so each gets the two spaces after it.
    const std::string dumped = element.dump(2);
    StartElement();
    std::string_view rest = dumped;
    for (std::size_t lineEnd; (lineEnd = rest.find('\n')) != std::string_view::npos;) {
        m_text.append(rest.substr(0, lineEnd)).append("\n  ");
        rest.remove_prefix(lineEnd + 1);
    }
    m_text.append(rest);
    FinishElement();
}

void CJsonArrayStream::Finish() {
    std::fprintf(m_out, "%s\n", m_bEmpty ? "[]" : "\n]");
}
