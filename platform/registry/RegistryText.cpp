/*
 * Converts between the registry file's text and a CRegistryTree. The reader takes the text line by
 * line: the header must come first, a key line creates its key and makes it current, and value
 * lines then go into that key until the next key line. The first malformed line throws, so a
 * partly read tree never reaches the caller. Formatting visits the tree parents first and writes
 * each key followed by its values, quoting strings so that the reader gets the same bytes back.
 */
#include "platform/registry/RegistryText.h"

#include <charconv>
#include <cstdio>

#include "platform/registry/NameCompare.h"
#include "platform/registry/RegistryNames.h"

namespace {

const std::string_view kHeader = "REGEDIT4";
const std::string_view kRootName = "HKEY_CURRENT_USER";
const std::string_view kDwordPrefix = "dword:";

std::string_view TrimRight(std::string_view text) {
    // Dropping '\r' here is what makes CR LF files readable, since lines are split at '\n' alone.
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return text;
}

bool IsBlank(std::string_view line) {
    return TrimRight(line).empty();
}

// The inverse of ReadQuoted: C:\x becomes "C:\\x". Line breaks pass through unchanged, so the text
// must already be free of them.
std::string Quote(std::string_view text) {
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '\\' || c == '"') {
            quoted += '\\';
        }
        quoted += c;
    }
    return quoted + '"';
}

// Reads a file line by line and fails with the file's name and the current line number.
class CRegistryTextReader {
public:
    // Both arguments are kept by reference or view and must outlive the reader.
    CRegistryTextReader(std::string_view text, const std::string& fileName)
        : m_text(text), m_fileName(fileName) {}

    CRegistryTree Read() {
        bool headerSeen = false;
        std::string_view line;
        while (NextLine(line)) {
            // The blank test comes first because front() needs a non-empty line. Text with nothing
            // but blank and comment lines gives an empty tree, even without a header.
            if (IsBlank(line) || line.front() == ';') {
                continue;
            }
            line = TrimRight(line);
            if (!headerSeen) {
                if (line != kHeader) {
                    Fail("the file does not start with REGEDIT4");
                }
                headerSeen = true;
            } else if (line.front() == '[') {
                ReadKeyLine(line);
            } else {
                ReadValueLine(line);
            }
        }
        // The tree can only be moved, and a member is not moved implicitly on return. This leaves
        // the reader spent, so Read works once.
        return std::move(m_tree);
    }

private:
    bool NextLine(std::string_view& line) {
        if (m_text.empty()) {
            return false;
        }
        const auto end = m_text.find('\n');
        line = m_text.substr(0, end);
        // A last line without '\n' is still delivered, while a final '\n' adds no extra empty
        // line.
        m_text.remove_prefix(end == std::string_view::npos ? m_text.size() : end + 1);
        ++m_lineNumber;
        return true;
    }

    [[noreturn]] void Fail(const std::string& what) const {
        throw CRegistryFormatError(m_fileName, m_lineNumber, what);
    }

    void ReadKeyLine(std::string_view line) {
        // A lone "[" fails here as well, which keeps size() - 2 below from wrapping around.
        if (line.back() != ']') {
            Fail("a key line must end with ']'");
        }
        const std::string_view path = line.substr(1, line.size() - 2);
        const auto separator = path.find('\\');
        if (!NamesEqualNoCase(path.substr(0, separator), kRootName)) {
            Fail("key outside HKEY_CURRENT_USER");
        }
        const std::string_view below =
            separator == std::string_view::npos ? "" : path.substr(separator + 1);
        auto names = SplitRegistryKeyPath(below);
        // SplitRegistryKeyPath takes "" for the root, so a root name followed by a bare backslash
        // has to be rejected separately.
        if (!names || (separator != std::string_view::npos && below.empty())) {
            Fail("invalid key name");
        }
        // A key line that repeats an earlier key continues it. As the current key exists from here
        // on, SetValue below cannot miss it, and a repeated value name replaces the earlier data.
        m_tree.CreateKey(*names);
        m_currentKey = std::move(*names);
        m_inKey = true;
    }

    void ReadValueLine(std::string_view line) {
        if (!m_inKey) {
            Fail("a value before the first key");
        }
        SRegistryValue value;
        if (line.front() == '@') {
            line.remove_prefix(1);
        } else if (line.front() == '"') {
            value.name = ReadQuoted(line);
        } else {
            Fail("expected a key, a value or a comment");
        }
        if (!IsValidRegistryValueName(value.name)) {
            Fail("invalid value name");
        }
        if (line.empty() || line.front() != '=') {
            Fail("expected '=' after the value name");
        }
        line.remove_prefix(1);
        if (!line.empty() && line.front() == '"') {
            std::string text = ReadQuoted(line);
            if (!line.empty()) {
                Fail("unexpected text after the string");
            }
            // Lines are split at LF and trimmed at the end, so what can still fail here is a NUL
            // or a CR inside the quotes.
            if (!IsValidRegistryString(text)) {
                Fail("a string with a CR or NUL byte");
            }
            value.data = std::move(text);
        } else if (line.substr(0, kDwordPrefix.size()) == kDwordPrefix) {
            value.data = ReadDword(line.substr(kDwordPrefix.size()));
        } else {
            Fail("unsupported value type (only strings and dword: values are kept)");
        }
        m_tree.SetValue(m_currentKey, std::move(value));
    }

    // Reads a quoted string from the start of `line` and leaves the rest in `line`.
    std::string ReadQuoted(std::string_view& line) const {
        std::string text;
        // Starts past the opening quote, which the callers have checked. From "a\"b"=1 this
        // returns a"b and leaves =1 in the line.
        std::size_t i = 1;
        for (; i < line.size() && line[i] != '"'; ++i) {
            if (line[i] == '\\') {
                // Steps onto the escaped character, so that an escaped quote is added to the text
                // and does not end the loop.
                if (++i == line.size() || (line[i] != '\\' && line[i] != '"')) {
                    Fail("a backslash in a string must be followed by \\ or \"");
                }
            }
            text += line[i];
        }
        if (i == line.size()) {
            Fail("a string without its closing quote");
        }
        line.remove_prefix(i + 1);
        return text;
    }

    std::uint32_t ReadDword(std::string_view digits) const {
        std::uint32_t number = 0;
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), number, 16);
        // from_chars stops quietly at the first non-hex character, so the end must match: "2a"
        // gives 42, "2ag" fails. The length test also refuses nine digits such as "000000001",
        // whose value would fit.
        if (digits.empty() || digits.size() > 8 || error != std::errc() ||
            end != digits.data() + digits.size()) {
            Fail("a dword: value needs one to eight hex digits");
        }
        return number;
    }

    std::string_view m_text;
    const std::string& m_fileName;
    std::size_t m_lineNumber = 0;
    CRegistryTree m_tree;
    CRegistryTree::KeyPath m_currentKey;
    bool m_inKey = false;
};

} // namespace

CRegistryTree ParseRegistryText(std::string_view text, const std::string& fileName) {
    return CRegistryTextReader(text, fileName).Read();
}

std::string FormatRegistryValueLine(const SRegistryValue& value) {
    // The empty name is written as @, which ReadValueLine turns back into an empty name.
    std::string line = value.name.empty() ? "@" : Quote(value.name);
    line += '=';
    if (const auto* text = std::get_if<std::string>(&value.data)) {
        line += Quote(*text);
    } else {
        // Eight digits and the terminating NUL; 42 is written as 0000002a.
        char digits[9];
        std::snprintf(digits, sizeof digits, "%08x", std::get<std::uint32_t>(value.data));
        line += kDwordPrefix;
        line += digits;
    }
    return line;
}

std::string FormatRegistryText(const CRegistryTree& tree) {
    std::string text(kHeader);
    text += "\n";
    tree.VisitKeys(
        [&](const CRegistryTree::KeyPath& path, const std::vector<SRegistryValue>& values) {
            text += "\n[";
            text += kRootName;
            // The root has no names below it, so its line must end without a backslash;
            // ReadKeyLine rejects one there.
            if (!path.empty()) {
                text += '\\';
                text += JoinRegistryKeyPath(path);
            }
            text += "]\n";
            for (const SRegistryValue& value : values) {
                text += FormatRegistryValueLine(value);
                text += '\n';
            }
        });
    return text;
}
