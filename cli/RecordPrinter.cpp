#include "cli/RecordPrinter.h"

#include <string>

namespace {

// Texts are quoted and escaped as in JSON, numbers plain.
std::string ValueText(const Json& value) {
    return value.dump();
}

void PrintLine(const Json& element, std::FILE* out) {
    if (!element.is_object()) {
        std::fprintf(out, "  %s\n", ValueText(element).c_str());
        return;
    }
    std::string line;
    for (const auto& [key, value] : element.items()) {
        line += (line.empty() ? "  " : " ") + key + "=" + ValueText(value);
    }
    std::fprintf(out, "%s\n", line.c_str());
}

} // namespace

void PrintRecords(const Json& document, bool asJson, std::FILE* out) {
    if (asJson) {
        std::fprintf(out, "%s\n", document.dump(2).c_str());
        return;
    }
    if (document.is_array()) {
        for (const auto& element : document) {
            PrintLine(element, out);
        }
        return;
    }
    for (const auto& [key, value] : document.items()) {
        if (!value.is_array()) {
            std::fprintf(out, "%s: %s\n", key.c_str(), ValueText(value).c_str());
        }
    }
    for (const auto& [key, value] : document.items()) {
        if (value.is_array()) {
            std::fprintf(out, "%s:\n", key.c_str());
            for (const auto& element : value) {
                PrintLine(element, out);
            }
        }
    }
}
