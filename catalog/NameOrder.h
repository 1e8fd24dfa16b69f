#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Ordering names case-insensitively (CompareNoCase), names that compare equal keeping their
// given order: the order that inserting them one by one before the first greater name gives.

// The arrangement that orders the names, as indices into names. Sorting compares a folded
// sixteen-byte prefix of each name held beside its index first, so most comparisons touch
// neither the names nor the entries that hold them.
std::vector<std::size_t> StableNameOrder(const std::vector<const std::string*>& names);

// Applies an arrangement: items[i] becomes the old items[order[i]].
template <typename Item>
void ApplyOrder(std::vector<Item>& items, const std::vector<std::size_t>& order) {
    std::vector<Item> arranged;
    arranged.reserve(order.size());
    for (std::size_t index : order) {
        arranged.push_back(std::move(items[index]));
    }
    std::move(arranged.begin(), arranged.end(), items.begin());
}
