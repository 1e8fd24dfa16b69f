#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <string>

#include "handheld/stores/CardKind.h"

struct CCardSlot {
    std::uint16_t m_wKind = CardKind::kNone;
    std::uint32_t m_dwSizeKb = 0;
    // The folder holding the card's files: relative to the device folder, or absolute (for
    // instance a mounted real card).
    std::string m_strPath;

    bool IsPresent() const { return m_wKind != CardKind::kNone; }
};

// Where the handheld's network HotSync goes, as a desktop set it (WriteNetSyncInfo).
struct CNetSyncSettings {
    bool m_bLanSync = true;
    std::string m_strHostName;
    std::string m_strHostAddress;
    std::string m_strSubnetMask;
};

// The device folder's settings file, "device.conf": one "key = value" per line, '#' starts a
// comment. Keys: user-name, user-id, ram-kb, stock (1 for a handheld without the
// application), and per slot N (1 or 2) cardN-kind (1 to 4, sd, ms,
// cf, hsflash, or none), cardN-kb, cardN-path; what desktops set over DLP: viewer-id,
// last-sync-pc, last-sync-date, successful-sync-date (Palm dates), clock-offset (seconds),
// netsync-lan-sync, netsync-host-name, netsync-host-address, netsync-subnet-mask.
// docs/simulated-handheld.md describes it.
class CDeviceSettings {
public:
    static constexpr const char* kFileName = "device.conf";
    static constexpr std::size_t kSlotCount = 2;

    std::string m_strUserName;
    std::uint32_t m_dwUserId = 0;
    std::uint32_t m_dwRamKb = 16384;
    std::array<CCardSlot, kSlotCount> m_cards;
    // A stock handheld: without the handheld application, whose requests it answers "not
    // found" whatever its databases hold.
    bool m_bStock = false;

    // The user information a desktop keeps on the handheld (WriteUserInfo, EndOfSync).
    std::uint32_t m_dwViewerId = 0;
    std::uint32_t m_dwLastSyncPc = 0;
    std::uint32_t m_dwLastSyncDate = 0; // Palm dates, 0 for never
    std::uint32_t m_dwSuccessfulSyncDate = 0;
    // Seconds the handheld's clock is ahead of the PC's (SetSysDateTime).
    std::int64_t m_llClockOffset = 0;
    CNetSyncSettings m_netSync;

    // Throws CPalmFileError naming the file and the line.
    static CDeviceSettings Load(const std::string& path);
    // A card without a folder is saved with its default one, as loading gives it.
    void Save(const std::string& path) const;
    // Gives each inserted card without a folder its default one, "cardN" for slot N.
    void FillCardPaths();

    // A kind given as 1 to 4, "sd", "ms", "cf", "hsflash" or "none"; nothing when not a kind.
    static bool ParseCardKind(const std::string& text, std::uint16_t& kind);

private:
    void SaveSyncInfo(std::ostream& out) const;
    // "cardN" for the slot of index N - 1.
    static std::string DefaultCardPath(std::size_t index);
};
