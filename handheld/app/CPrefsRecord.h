#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The one record of PrefsDB: the handheld's memory figures and card kinds. Layout (big-endian,
// 70 bytes): 0 signature "DI", 2 RAM total KB, 6 RAM free KB, 10 card 1 total KB, 14 card 1
// free KB, 18 card 2 total KB, 22 card 2 free KB (4 each), 26 card 1 kind, 28 card 2 kind (2
// each, 0xFFFF no card), 30 and 50 two 20-byte blocks, here the cards' kind names NUL-padded.
struct CPrefsRecord {
    static constexpr std::size_t kSize = 70;
    static constexpr std::size_t kBlockSize = 20;

    std::array<char, 2> m_signature{'D', 'I'};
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

    std::vector<std::uint8_t> Pack() const;
    // Throws CPalmFileError naming the source when fewer than 70 bytes are given.
    static CPrefsRecord Unpack(std::span<const std::uint8_t> data, const std::string& source);

    bool operator==(const CPrefsRecord&) const = default;
};
