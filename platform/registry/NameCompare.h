#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// Registry keys, value names and HotSync user names compare the way the PC platform compares
// them: ASCII letters without regard to case, every other byte by its unsigned value. Names keep
// the case they were created with. Returns <0, 0 or >0.
int CompareNamesNoCase(std::string_view a, std::string_view b);

// Bytes from..from+7 of the name with ASCII capitals made lower case, as one number, first byte
// most significant and bytes past the end 0. Where the words of two names at the same place
// differ, they order the names as CompareNamesNoCase does.
std::uint64_t FoldedNameWord(std::string_view name, std::size_t from);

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
