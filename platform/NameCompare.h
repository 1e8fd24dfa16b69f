#pragma once

#include <string_view>

// Registry keys, value names and HotSync user names compare the way the PC platform compares
// them: ASCII letters without regard to case, every other byte by its unsigned value. Names keep
// the case they were created with. Returns <0, 0 or >0.
int CompareNamesNoCase(std::string_view a, std::string_view b);

inline bool NamesEqualNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && CompareNamesNoCase(a, b) == 0;
}

// Orders std::map keys by CompareNamesNoCase.
struct CNameLessNoCase {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const {
        return CompareNamesNoCase(a, b) < 0;
    }
};
