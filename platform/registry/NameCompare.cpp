#include "platform/registry/NameCompare.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace {

// The ASCII capitals among eight bytes made lower case, all at once: a byte below 0x80 whose
// low seven bits lie between 'A' and 'Z' gets 0x20 added.
std::uint64_t FoldCapitals(std::uint64_t bytes) {
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    const std::uint64_t low7 = bytes & (0x7F * kOnes);
    const std::uint64_t aboveZ = low7 + (0x7F - 'Z') * kOnes; // high bit set past 'Z'
    const std::uint64_t fromA = low7 + (0x80 - 'A') * kOnes;  // high bit set from 'A'
    const std::uint64_t capitals = fromA & ~aboveZ & ~bytes & (0x80 * kOnes);
    return bytes | (capitals >> 2);
}

// Up to eight bytes, folded, as one number that orders as the bytes do (first byte most
// significant, missing bytes 0). A short word is put together byte by byte: copying it into a
// zeroed word and loading that would stall on the store.
std::uint64_t FoldedWord(const char* bytes, std::size_t count) {
    std::uint64_t value = 0;
    if (count >= sizeof value) {
        std::memcpy(&value, bytes, sizeof value);
        if constexpr (std::endian::native == std::endian::little) {
            value = __builtin_bswap64(value);
        }
    } else {
        for (std::size_t i = 0; i < count; ++i) {
            value |= std::uint64_t{static_cast<unsigned char>(bytes[i])} << (56 - 8 * i);
        }
    }
    return FoldCapitals(value);
}

int CompareWords(const char* a, const char* b, std::size_t count) {
    const std::uint64_t x = FoldedWord(a, count);
    const std::uint64_t y = FoldedWord(b, count);
    if (x == y) {
        return 0;
    }
    return x < y ? -1 : 1;
}

} // namespace

std::uint64_t FoldedNameWord(std::string_view name, std::size_t from) {
    return from < name.size() ? FoldedWord(name.data() + from, name.size() - from) : 0;
}

// Eight bytes at a time. The last bytes of names of eight or more are compared as the word
// that ends with them, overlapping bytes already found equal.
int CompareNamesNoCase(std::string_view a, std::string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    std::size_t i = 0;
    for (; i + 8 <= common; i += 8) {
        if (const int order = CompareWords(a.data() + i, b.data() + i, 8); order != 0) {
            return order;
        }
    }
    if (i < common) {
        const std::size_t start = common >= 8 ? common - 8 : 0;
        if (const int order = CompareWords(a.data() + start, b.data() + start, common - start);
            order != 0) {
            return order;
        }
    }
    if (a.size() == b.size()) {
        return 0;
    }
    return a.size() < b.size() ? -1 : 1;
}
