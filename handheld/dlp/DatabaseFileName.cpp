#include "handheld/dlp/DatabaseFileName.h"

#include <cstdio>
#include <functional>

#include "palm/DisplayText.h"

namespace {

// The name as UTF-8 with its control characters, and the other characters escape picks (by
// their byte and position), written as %XX.
std::string PcName(const std::string& handheldName,
                   const std::function<bool(char c, std::size_t i)>& escape) {
    const std::string utf8 = DisplayText(handheldName);
    std::string name;
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t control = 0;
        std::size_t length = ControlCharacterAt(utf8, i, control);
        if (length == 0 && escape(utf8[i], i)) {
            control = static_cast<unsigned char>(utf8[i]);
            length = 1;
        }
        if (length == 0) {
            name += utf8[i++];
            continue;
        }
        char code[4];
        std::snprintf(code, sizeof code, "%%%02X", static_cast<unsigned>(control));
        name += code;
        i += length;
    }
    return name;
}

} // namespace

std::string DatabaseFileName(const std::string& databaseName, bool resourceDatabase) {
    std::string name = PcName(databaseName, [](char c, std::size_t i) {
        return c == '/' || c == '%' || (i == 0 && c == '.');
    });
    if (name.empty()) {
        name = "%00";
    }
    return name + (resourceDatabase ? ".prc" : ".pdb");
}

std::string CardFileNamePart(const std::string& name) {
    return PcName(name, [](char, std::size_t) { return false; });
}
