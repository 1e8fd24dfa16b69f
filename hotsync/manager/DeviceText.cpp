#include "hotsync/manager/DeviceText.h"

#include <charconv>

#include "hotsync/manager/CHotSyncFailure.h"

namespace {

// The size a card gets when the option names only its kind.
constexpr std::uint32_t kDefaultCardKb = 65536;

} // namespace

std::string StorageText(std::uint16_t storage) {
    return storage == 0 ? "RAM" : "card" + std::to_string(storage);
}

CCardSlot ParseCardOption(const std::string& text, const std::string& option) {
    CCardSlot slot;
    const auto colon = text.find(':');
    slot.m_dwSizeKb = kDefaultCardKb;
    if (colon != std::string::npos) {
        const std::string kb = text.substr(colon + 1);
        const auto [ptr, ec] = std::from_chars(kb.data(), kb.data() + kb.size(), slot.m_dwSizeKb);
        if (kb.empty() || ec != std::errc() || ptr != kb.data() + kb.size()) {
            throw CHotSyncFailure(option + ": \"" + kb + "\" is not a size in KB");
        }
    }
    if (!CDeviceSettings::ParseCardKind(text.substr(0, colon), slot.m_wKind)) {
        throw CHotSyncFailure(option + ": \"" + text.substr(0, colon) +
                              "\" is not a card kind (sd, ms, cf, hsflash or 1 to 4)");
    }
    if (!slot.IsPresent()) {
        slot.m_dwSizeKb = 0;
    }
    return slot;
}
