#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The record of PrefsDB: the handheld's memory figures and card kinds. Big-endian, 70 bytes
// (a longer record's rest is ignored):
//      0  2   signature "DI": only a signed record counts
//      2  4   RAM total KB         6  4  RAM free KB
//     10  4   card 1 total KB     14  4  card 1 free KB
//     18  4   card 2 total KB     22  4  card 2 free KB
//     26  2   card 1 kind         28  2  card 2 kind (0xFFFF no card, 1 SD Card,
//                                        2 Memory Stick, 3 CompactFlash, 4 HS Flash)
//     30  20  device block 1      50 20  device block 2: raw bytes the desktop keeps unread
//                                        (the simulated handheld puts the kind names there)
struct CPrefsRecord {
    static constexpr std::size_t kSize = 70;
    static constexpr std::size_t kBlockSize = 20;
    static constexpr std::array<char, 2> kSignature{'D', 'I'};

    std::array<char, 2> m_signature = kSignature;
    std::uint32_t m_dwRamTotalKb = 0;
    std::uint32_t m_dwRamFreeKb = 0;
    std::uint32_t m_dwCard1TotalKb = 0;
    std::uint32_t m_dwCard1FreeKb = 0;
    std::uint32_t m_dwCard2TotalKb = 0;
    std::uint32_t m_dwCard2FreeKb = 0;
    std::uint16_t m_wCard1Kind = 0xFFFF;
    std::uint16_t m_wCard2Kind = 0xFFFF;
    std::array<std::uint8_t, kBlockSize> m_block1{};
    std::array<std::uint8_t, kBlockSize> m_block2{};

    bool IsSigned() const { return m_signature == kSignature; }
    std::vector<std::uint8_t> Pack() const;
    // Throws CPalmFileError naming the source when fewer than 70 bytes are given.
    static CPrefsRecord Unpack(std::span<const std::uint8_t> data, const std::string& source);

    bool operator==(const CPrefsRecord&) const = default;
};
