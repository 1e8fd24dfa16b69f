#include "catalog/NameOrder.h"

#include <algorithm>
#include <cstdint>

#include "catalog/TextCompare.h"

namespace {

// A name's place in the order: its first sixteen folded bytes, most significant first and
// 0-padded, and its given position.
struct NameSortKey {
    std::uint64_t high = 0;
    std::uint64_t low = 0;
    std::size_t index = 0;
};

NameSortKey MakeNameSortKey(const std::string& name, std::size_t index) {
    return {FoldedNameWord(name, 0), FoldedNameWord(name, 8), index};
}

bool NameKeyLess(const NameSortKey& a, const NameSortKey& b, const std::string& nameA,
                 const std::string& nameB) {
    // Differing prefixes order the names as the full comparison would; equal prefixes fall back
    // to it, and the index keeps equal names in their given order.
    if (a.high != b.high) {
        return a.high < b.high;
    }
    if (a.low != b.low) {
        return a.low < b.low;
    }
    const int order = CompareNoCase(nameA, nameB);
    return order != 0 ? order < 0 : a.index < b.index;
}

} // namespace

std::vector<std::size_t> StableNameOrder(const std::vector<const std::string*>& names) {
    std::vector<NameSortKey> keys(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        keys[i] = MakeNameSortKey(*names[i], i);
    }
    std::sort(keys.begin(), keys.end(), [&](const NameSortKey& a, const NameSortKey& b) {
        return NameKeyLess(a, b, *names[a.index], *names[b.index]);
    });
    std::vector<std::size_t> order(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        order[i] = keys[i].index;
    }
    return order;
}
