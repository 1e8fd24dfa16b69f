#pragma once

#include <cstdint>

// Bits of CFileEntry::m_dwFlags: the operation queued on the PC for the file. The PC writes
// whole combinations (0x0011, 0x0021, 0x0201, 0x0042, 0x0082, 0x0004, 0x0002), 0 when nothing
// is queued.
inline constexpr std::uint32_t OV_ENTRY_NEW =
    0x0001; // installed on the PC, not on the handheld yet
inline constexpr std::uint32_t OV_ENTRY_CHANGED = 0x0002; // refiled or moved on the PC
inline constexpr std::uint32_t OV_ENTRY_DELETED = 0x0004; // in the delete list
inline constexpr std::uint32_t OV_ENTRY_TO_CARD = 0x0010; // to be installed onto a card
inline constexpr std::uint32_t OV_ENTRY_TO_RAM = 0x0020;  // queued for installation into RAM
inline constexpr std::uint32_t OV_ENTRY_MOVE_TO_RAM = 0x0040;
inline constexpr std::uint32_t OV_ENTRY_MOVE_TO_CARD = 0x0080; // onto the card in m_wStorage
inline constexpr std::uint32_t OV_ENTRY_MOVE_REQUEST = 0x0100; // treated like a move by the conduit
inline constexpr std::uint32_t OV_ENTRY_CONVERTED = 0x0200;    // produced by a converter plug-in
inline constexpr std::uint32_t OV_ENTRY_SENT = 0x1000; // passed to the handheld this HotSync

// The low four bits: the kind of change, which a new change replaces.
inline constexpr std::uint32_t OV_ENTRY_CHANGE_BITS = 0x000F;

// Every bit some version of the program sets. A flag word with any other bit comes from a
// damaged record, and what it seems to queue must not be carried out.
inline constexpr std::uint32_t OV_ENTRY_KNOWN_BITS =
    OV_ENTRY_NEW | OV_ENTRY_CHANGED | OV_ENTRY_DELETED | OV_ENTRY_TO_CARD | OV_ENTRY_TO_RAM |
    OV_ENTRY_MOVE_TO_RAM | OV_ENTRY_MOVE_TO_CARD | OV_ENTRY_MOVE_REQUEST | OV_ENTRY_CONVERTED |
    OV_ENTRY_SENT;

inline constexpr bool HasUnknownFlagBits(std::uint32_t flags) {
    return (flags & ~OV_ENTRY_KNOWN_BITS) != 0;
}
