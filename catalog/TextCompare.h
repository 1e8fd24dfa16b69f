#pragma once

#include <string_view>

// Case-insensitive comparison of names as 8-bit text, the order the catalog keeps its folder
// groups and listings in: ASCII letters compare as their lower-case forms, every other byte by
// its unsigned value. Returns <0, 0 or >0.
int CompareNoCase(std::string_view a, std::string_view b);

inline bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && CompareNoCase(a, b) == 0;
}
