#include "catalog/PcId.h"

#include <cstdlib>
#include <ctime>

namespace {

constexpr std::uint32_t kIdMask = 0x7FFF;
// Random draws before falling back to a search; far more than a real catalog ever needs.
constexpr int kRandomDraws = 4096;

std::function<std::uint32_t()>& TestGenerator() {
    static std::function<std::uint32_t()> generator;
    return generator;
}

} // namespace

void SetPcIdGeneratorForTesting(std::function<std::uint32_t()> generator) {
    TestGenerator() = std::move(generator);
}

std::optional<std::uint32_t> DrawPcId(const PcIdTaken& taken) {
    auto& testGenerator = TestGenerator();
    if (!testGenerator) {
        std::srand(static_cast<unsigned>(std::time(nullptr)));
    }
    for (int draw = 0; draw < kRandomDraws; ++draw) {
        const std::uint32_t id =
            (testGenerator ? testGenerator() : static_cast<std::uint32_t>(std::rand())) & kIdMask;
        if (!taken(id)) {
            return id;
        }
    }
    for (std::uint32_t id = 0; id <= kIdMask; ++id) {
        if (!taken(id)) {
            return id;
        }
    }
    return std::nullopt;
}
