#include "catalog/FreeSpace.h"

#include "catalog/COVDeskConfigFields.h"

namespace {

void TakeFrom(std::uint32_t& amount, std::uint32_t kb) {
    amount = amount < kb ? 0 : amount - kb;
}

void AddTo(std::uint32_t& amount, std::uint32_t kb) {
    amount += kb;
}

} // namespace

int UsedPercent(std::uint32_t freeKb, std::uint32_t totalKb) {
    if (totalKb == 0 || freeKb >= totalKb) {
        return 0;
    }
    const std::uint64_t used = totalKb - freeKb;
    return static_cast<int>((used * 200 + totalKb) / (2 * static_cast<std::uint64_t>(totalKb)));
}

void AdjustFreeSpace(COVDeskConfigFields& record, std::uint32_t bytes, bool toRam, int card) {
    const std::uint32_t kb = bytes / 1024;
    std::uint32_t* cardFree = card == 1   ? &record.m_dwCard1Free
                              : card == 2 ? &record.m_dwCard2Free
                                          : nullptr;
    if (toRam) {
        TakeFrom(record.m_dwRamFree, kb);
        if (cardFree != nullptr) {
            AddTo(*cardFree, kb);
        }
    } else {
        AddTo(record.m_dwRamFree, kb);
        if (cardFree != nullptr) {
            TakeFrom(*cardFree, kb);
        }
    }
}
