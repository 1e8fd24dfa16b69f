#include "platform/processes/CommandLineWords.h"

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

bool NeedsQuotes(const std::string& word) {
    return word.empty() || word.find_first_of(" \t\"\\") != std::string::npos;
}

} // namespace

std::string JoinCommandLine(const std::vector<std::string>& arguments) {
    std::string line;
    for (const std::string& word : arguments) {
        if (!line.empty()) {
            line += ' ';
        }
        if (!NeedsQuotes(word)) {
            line += word;
            continue;
        }
        line += '"';
        for (char c : word) {
            if (c == '"' || c == '\\') {
                line += '\\';
            }
            line += c;
        }
        line += '"';
    }
    return line;
}

std::optional<std::vector<std::string>> SplitCommandLine(const std::string& line) {
    std::vector<std::string> words;
    std::size_t pos = 0;
    while (pos < line.size()) {
        if (IsBlank(line[pos])) {
            ++pos;
            continue;
        }
        std::string word;
        bool quoted = false;
        for (; pos < line.size() && (quoted || !IsBlank(line[pos])); ++pos) {
            const char c = line[pos];
            if (c == '"') {
                quoted = !quoted;
            } else if (c == '\\' && quoted) {
                if (pos + 1 >= line.size() || (line[pos + 1] != '"' && line[pos + 1] != '\\')) {
                    return std::nullopt;
                }
                word += line[++pos];
            } else {
                word += c;
            }
        }
        if (quoted) {
            return std::nullopt;
        }
        words.push_back(std::move(word));
    }
    return words;
}
