#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "catalog/CardKind.h"

// The part of the desktop settings record that ovdskc.dat stores, with the values a record has
// before any file is read. The handheld's figures have no meaningful value until the first
// HotSync: the sizes start at 0 and both slots at "no card", so that a user without
// ovdskc.dat is shown no card and no card command.
struct COVDeskConfigFields {
    // What the handheld reported at the last HotSync, in kilobytes.
    std::uint32_t m_dwRamTotal = 0;
    std::uint32_t m_dwRamFree = 0;
    std::uint32_t m_dwCard1Total = 0;
    std::uint32_t m_dwCard1Free = 0;
    std::uint32_t m_dwCard2Total = 0;
    std::uint32_t m_dwCard2Free = 0;
    // Card kinds of catalog/CardKind.h; kCardKindNone when the slot is empty.
    std::uint16_t m_wCard1Kind = kCardKindNone;
    std::uint16_t m_wCard2Kind = kCardKindNone;
    // Display names of the cards, set by the main frame from the kinds.
    std::string m_strCard1Name;
    std::string m_strCard2Name;
    // Bytes the handheld sends with its memory figures, carried unchanged.
    std::array<std::uint8_t, 20> m_abDeviceBlock1{};
    std::array<std::uint8_t, 20> m_abDeviceBlock2{};

    // View settings of the desktop program.
    std::int32_t m_nViewMode = 0;       // 0 large icons, 1 details, 2 small icons, 3 list
    std::int32_t m_nStorageFilter = -1; // 0 RAM, 1 card 1, 2 card 2, 3 both
    std::uint32_t m_dwSelectedNodeId = 0;
    std::int32_t m_nSelectedNodeKind = 1; // Applications
    std::int32_t m_nShowHidden = 0;       // 1 when hidden files are shown

    bool operator==(const COVDeskConfigFields&) const = default;
};
