#pragma once

#include "desktop/views/CommandId.h"

// Command identifiers of the main window's menus, toolbar and drop-down menu, and the menu and
// status bar pane resources. The commands the views handle take their numbers from the views'
// own list, so both sides name the same command by the same number.
enum ECommandId : int {
    ID_FOLDER_NEW = kCmdNewFolder,
    ID_FOLDER_EXPAND_ALL = kCmdExpandAll,
    ID_FOLDER_COLLAPSE_ALL = kCmdCollapseAll,
    ID_MOVE_TO_RAM = kCmdMoveToRam,
    ID_MOVE_TO_CARD1 = kCmdMoveToCard,
    ID_FOLDER_RENAME = kCmdRenameFolder,
    ID_FOLDER_DELETE = kCmdDeleteFolder,
    ID_FILE_DELETE = kCmdDeleteFile,
    ID_INSTALL_FILE = kCmdInstallFile,
    ID_VIEW_RAM = 32788,
    ID_VIEW_CARD1 = 32789,
    ID_VIEW_CARD2 = 32790,
    ID_VIEW_BOTH = 32791,
    ID_VIEW_LARGE_ICONS = 32792,
    ID_VIEW_SMALL_ICONS = 32793,
    ID_VIEW_LIST = 32794,
    ID_VIEW_DETAILS = 32795,
    ID_CHANGE_USER = 32796,
    ID_MOVE_TO_CARD2 = kCmdMoveToCard2,
    ID_MOVE_TO_CARD = kCmdMoveToCardButton,
    ID_SORT_BY_NAME = 32801,
    ID_SORT_BY_FILED = 32802,
    ID_SORT_BY_SIZE = 32803,
    ID_SORT_BY_DATE = 32804,
    ID_SORT_BY_STORAGE = 32805,
    ID_SHOW_HIDDEN = 32806,
    ID_EXPORT_CSV = 32807,
    ID_TREE_MOVE_TO_CARD1 = kCmdTreeMoveToCard,
    ID_TREE_MOVE_TO_RAM = kCmdTreeMoveToRam,
    ID_TREE_MOVE_TO_CARD2 = kCmdTreeMoveToCard2,
    ID_FILE_PROPERTIES = kCmdProperties,
    ID_LAUNCH_PC_FILE = kCmdLaunchPcFile,
    ID_FILE_TYPES = 32813,
    ID_WINDOW_SPLIT = 57653,
    ID_APP_ABOUT = 57664,
    ID_APP_EXIT = 57665,
    ID_VIEW_TOOLBAR = 59392,
    ID_VIEW_STATUS_BAR = 59393,
};

// The Move To Card drop-down menus: one card, and two cards.
inline constexpr int IDR_MOVE_TO_CARD_ONE = 137;
inline constexpr int IDR_MOVE_TO_CARD_TWO = 138;

// Status bar pane indicators, from left to right; the last two exist only with cards.
inline constexpr int ID_PANE_MESSAGE = 0;
inline constexpr int ID_PANE_USER = 61212;
inline constexpr int ID_PANE_RAM = 61216;
inline constexpr int ID_PANE_CARD1 = 61214;
inline constexpr int ID_PANE_CARD2 = 61215;
