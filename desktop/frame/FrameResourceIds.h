#pragma once

// The main window's resources besides its commands (desktop/views/CommandIds.h).

// The Move To Card drop-down menus: one card, and two cards.
inline constexpr int IDR_MOVE_TO_CARD_ONE = 137;
inline constexpr int IDR_MOVE_TO_CARD_TWO = 138;

// Status bar pane indicators, from left to right; the last two exist only with cards.
inline constexpr int ID_PANE_MESSAGE = 0;
inline constexpr int ID_PANE_USER = 61212;
inline constexpr int ID_PANE_RAM = 61216;
inline constexpr int ID_PANE_CARD1 = 61214;
inline constexpr int ID_PANE_CARD2 = 61215;
