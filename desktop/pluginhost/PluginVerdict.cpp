#include "desktop/pluginhost/PluginVerdict.h"

#include <array>
#include <charconv>
#include <cstdio>

namespace {

constexpr std::array<std::pair<EPluginVerdict, std::string_view>, 6> kKindWords{{
    {EPluginVerdict::Usable, "usable"},
    {EPluginVerdict::NotLoadable, "load"},
    {EPluginVerdict::NoEntryPoint, "entry"},
    {EPluginVerdict::OutOfRange, "range"},
    {EPluginVerdict::NotAFile, "file"},
    {EPluginVerdict::Damaged, "damaged"},
}};

std::string_view KindWord(EPluginVerdict kind) {
    for (const auto& [each, word] : kKindWords) {
        if (each == kind) {
            return word;
        }
    }
    return {};
}

std::optional<EPluginVerdict> KindOf(std::string_view word) {
    for (const auto& [kind, each] : kKindWords) {
        if (each == word) {
            return kind;
        }
    }
    return std::nullopt;
}

std::string CodeWord(std::uint32_t code) {
    char text[9];
    std::snprintf(text, sizeof text, "%08x", code);
    return text;
}

template <typename Number>
std::optional<Number> ReadNumber(std::string_view word, int base = 10) {
    Number value{};
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value, base);
    if (error != std::errc() || end != word.data() + word.size() || word.empty()) {
        return std::nullopt;
    }
    return value;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}

// Reads one answer line into `answers`; false when it is malformed.
bool ReadAnswerLine(const std::vector<std::string_view>& words, SPluginAnswers& answers) {
    const std::string_view name = words.front();
    if (words.size() == 2 && (name == "info" || name == "vendor")) {
        std::optional<std::string> text = ReadTextWord(words[1]);
        (name == "info" ? answers.moduleInfo : answers.vendorMessage) = text.value_or("");
        return text.has_value();
    }
    if (words.size() == 2 && (name == "card" || name == "installed")) {
        const std::optional<std::int32_t> number = ReadNumber<std::int32_t>(words[1]);
        if (name == "card") {
            answers.expInstall = number.value_or(0);
        } else {
            answers.installed = number.value_or(0) != 0;
        }
        return number.has_value();
    }
    if (words.size() == 4 && name == "ext") {
        std::optional<std::string> extension = ReadTextWord(words[1]);
        const auto creator = ReadNumber<std::uint32_t>(words[2], 16);
        const auto type = ReadNumber<std::uint32_t>(words[3], 16);
        if (!extension || !creator || !type || answers.extensions.size() >= kMaxPluginExtensions) {
            return false;
        }
        answers.extensions.push_back(std::move(*extension));
        answers.creators.push_back(*creator);
        answers.types.push_back(*type);
        return true;
    }
    return false;
}

} // namespace

std::string TextWord(std::string_view bytes) {
    std::string word = "=";
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7F || c == '%') {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
            word += escaped;
        } else {
            word += c;
        }
    }
    return word;
}

std::optional<std::string> ReadTextWord(std::string_view word) {
    if (word.empty() || word.front() != '=') {
        return std::nullopt;
    }
    std::string bytes;
    for (std::size_t i = 1; i < word.size(); ++i) {
        if (word[i] != '%') {
            bytes += word[i];
            continue;
        }
        if (i + 2 >= word.size()) {
            return std::nullopt;
        }
        const int high = HexDigit(word[i + 1]);
        const int low = HexDigit(word[i + 2]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        bytes += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return bytes;
}

std::vector<std::string_view> SplitWords(std::string_view line) {
    std::vector<std::string_view> words;
    for (std::size_t start = 0;;) {
        const std::size_t space = line.find(' ', start);
        words.push_back(line.substr(start, space - start));
        if (space == std::string_view::npos) {
            return words;
        }
        start = space + 1;
    }
}

std::string FormatVerdict(const SPluginVerdict& verdict) {
    std::string lines =
        "verdict " + std::string(KindWord(verdict.kind)) + " " + TextWord(verdict.detail) + "\n";
    if (verdict.kind != EPluginVerdict::Usable) {
        return lines;
    }
    const SPluginAnswers& answers = verdict.answers;
    lines += "info " + TextWord(answers.moduleInfo) + "\n";
    lines += "card " + std::to_string(answers.expInstall) + "\n";
    for (std::size_t i = 0; i < answers.extensions.size(); ++i) {
        lines += "ext " + TextWord(answers.extensions[i]) + " " + CodeWord(answers.creators[i]) +
                 " " + CodeWord(answers.types[i]) + "\n";
    }
    lines += "vendor " + TextWord(answers.vendorMessage) + "\n";
    lines += std::string("installed ") + (answers.installed ? "1" : "0") + "\n";
    return lines;
}

std::optional<SPluginVerdict> ParseVerdict(const std::vector<std::string_view>& lines) {
    if (lines.empty()) {
        return std::nullopt;
    }
    const std::vector<std::string_view> head = SplitWords(lines.front());
    if (head.size() != 3 || head[0] != "verdict") {
        return std::nullopt;
    }
    const std::optional<EPluginVerdict> kind = KindOf(head[1]);
    std::optional<std::string> detail = ReadTextWord(head[2]);
    if (!kind || !detail || (*kind != EPluginVerdict::Usable && lines.size() != 1)) {
        return std::nullopt;
    }
    SPluginVerdict verdict{*kind, std::move(*detail), {}};
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (!ReadAnswerLine(SplitWords(lines[i]), verdict.answers)) {
            return std::nullopt;
        }
    }
    if (verdict.kind == EPluginVerdict::Usable && !AnswersProblem(verdict.answers).empty()) {
        return std::nullopt;
    }
    return verdict;
}
