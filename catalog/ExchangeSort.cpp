#include "catalog/ExchangeSort.h"

#include <algorithm>
#include <numeric>

namespace {

std::vector<std::size_t> Identity(std::size_t n) {
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), std::size_t{0});
    return order;
}

} // namespace

std::vector<std::size_t> ExchangeSortOrderLiteral(std::vector<std::int64_t> keys, int direction) {
    const std::size_t n = keys.size();
    std::vector<std::size_t> order = Identity(n);
    const bool swapEqual = direction != 0;
    for (std::size_t i = 0; i < n; ++i) {
        std::int64_t current = keys[i];
        for (std::size_t j = i + 1; j < n; ++j) {
            const bool swap = swapEqual ? !(current < keys[j]) : current < keys[j];
            if (swap) {
                std::swap(current, keys[j]);
                std::swap(order[i], order[j]);
            }
        }
        keys[i] = current;
    }
    return order;
}

std::vector<std::size_t> ExchangeSortOrder(const std::vector<std::int64_t>& keys, int direction) {
    const std::size_t n = keys.size();
    std::vector<std::int64_t> sorted = keys;
    std::sort(sorted.begin(), sorted.end());
    const bool allEqual = n == 0 || sorted.front() == sorted.back();
    if (allEqual) {
        // Nothing is swapped in direction 0; in direction 1 every pair is, which reverses.
        std::vector<std::size_t> order = Identity(n);
        if (direction != 0) {
            std::reverse(order.begin(), order.end());
        }
        return order;
    }
    const bool allDistinct = std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end();
    if (allDistinct) {
        // Without ties the sorted order is the only possible result.
        std::vector<std::size_t> order = Identity(n);
        std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return direction == 0 ? keys[a] > keys[b] : keys[a] < keys[b];
        });
        return order;
    }
    return ExchangeSortOrderLiteral(keys, direction);
}
