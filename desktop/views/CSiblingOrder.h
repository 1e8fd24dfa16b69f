#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The alphabetical order of folder items among their siblings in the tree: names compare
// case-insensitively, and items of equal name keep their order.
class CSiblingOrder {
public:
    // Where a new item goes among the siblings: before the first one whose name sorts after it.
    static std::size_t InsertPosition(const std::vector<std::string>& siblings,
                                      const std::string& name);
    // The siblings' indices in sorted order.
    static std::vector<std::size_t> SortedOrder(const std::vector<std::string>& siblings);
};
