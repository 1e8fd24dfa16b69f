#include "desktop/views/CSiblingOrder.h"

#include <algorithm>
#include <numeric>

#include "catalog/TextCompare.h"

std::size_t CSiblingOrder::InsertPosition(const std::vector<std::string>& siblings,
                                          const std::string& name) {
    const auto after = std::find_if(siblings.begin(), siblings.end(), [&](const std::string& s) {
        return CompareNoCase(s, name) > 0;
    });
    return static_cast<std::size_t>(after - siblings.begin());
}

std::vector<std::size_t> CSiblingOrder::SortedOrder(const std::vector<std::string>& siblings) {
    std::vector<std::size_t> order(siblings.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return CompareNoCase(siblings[a], siblings[b]) < 0;
    });
    return order;
}
