#include "handheld/dlp/DatabaseFileName.h"

#include <cstdio>

std::string DatabaseFileName(const std::string& databaseName, bool resourceDatabase) {
    std::string name;
    for (std::size_t i = 0; i < databaseName.size(); ++i) {
        const auto c = static_cast<unsigned char>(databaseName[i]);
        if (c < 0x20 || c == 0x7f || c == '/' || c == '%' || (i == 0 && c == '.')) {
            char escape[4];
            std::snprintf(escape, sizeof escape, "%%%02X", c);
            name += escape;
        } else {
            name += static_cast<char>(c);
        }
    }
    if (name.empty()) {
        name = "%00";
    }
    return name + (resourceDatabase ? ".prc" : ".pdb");
}
