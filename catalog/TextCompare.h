#pragma once

#include <string>
#include <string_view>

#include "platform/registry/NameCompare.h"

// Case-insensitive comparison of names as 8-bit text, the order the catalog keeps its folder
// groups and listings in: ASCII letters compare as their lower-case forms, every other byte by
// its unsigned value (the platform's name order). Returns <0, 0 or >0.
inline int CompareNoCase(std::string_view a, std::string_view b) {
    return CompareNamesNoCase(a, b);
}

inline bool EqualsNoCase(std::string_view a, std::string_view b) {
    return NamesEqualNoCase(a, b);
}

// The key under which names that EqualsNoCase meet, for hash tables: ASCII letters in lower
// case, every other byte as it is.
inline std::string FoldedNoCase(std::string_view name) {
    std::string folded(name);
    for (char& c : folded) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return folded;
}
