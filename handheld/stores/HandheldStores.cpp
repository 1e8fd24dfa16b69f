#include "handheld/stores/HandheldStores.h"

#include <algorithm>

bool ICardFiles::IsSafeFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

bool ICardFiles::IsSafeCardPath(const std::string& cardPath) {
    if (cardPath.size() < 2 || cardPath.front() != '/') {
        return false;
    }
    std::size_t start = 1;
    while (start <= cardPath.size()) {
        const std::size_t slash = std::min(cardPath.find('/', start), cardPath.size());
        if (!IsSafeFileName(cardPath.substr(start, slash - start))) {
            return false;
        }
        start = slash + 1;
    }
    return true;
}
