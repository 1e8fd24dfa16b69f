#include "catalog/IconFileName.h"

#include <algorithm>

#include "catalog/DataFile.h"

bool IsSafeIconName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") {
        return false;
    }
    return std::none_of(name.begin(), name.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return c == '/' || byte < 0x20 || byte == 0x7F;
    });
}

std::optional<std::string> IconBitmapPath(const std::string& folder, const std::string& name,
                                          int size) {
    if (!IsSafeIconName(name)) {
        return std::nullopt;
    }
    return DataFilePath(folder, name + (size == kIconSmall ? "_S" : "_L") + ".bmp");
}
