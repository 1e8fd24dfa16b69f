#pragma once

// Command identifiers of the main window's menus, toolbar and drop-down menu and of the two
// views' context menus. The frame enables and routes them; the views run and report the ones
// they handle (CFoldersView::CommandState, CFilesView::CommandState).
enum ECommandId : int {
    ID_FOLDER_NEW = 32777,
    ID_FOLDER_EXPAND_ALL = 32778,
    ID_FOLDER_COLLAPSE_ALL = 32779,
    ID_MOVE_TO_RAM = 32780,
    ID_MOVE_TO_CARD1 = 32781,
    ID_FOLDER_RENAME = 32782,
    ID_FOLDER_DELETE = 32783,
    ID_FILE_DELETE = 32784,
    ID_INSTALL_FILE = 32787,
    ID_VIEW_RAM = 32788,
    ID_VIEW_CARD1 = 32789,
    ID_VIEW_CARD2 = 32790,
    ID_VIEW_BOTH = 32791,
    ID_VIEW_LARGE_ICONS = 32792,
    ID_VIEW_SMALL_ICONS = 32793,
    ID_VIEW_LIST = 32794,
    ID_VIEW_DETAILS = 32795,
    ID_CHANGE_USER = 32796,
    ID_MOVE_TO_CARD2 = 32797,
    // The toolbar's Move To Card button, with its drop-down arrow.
    ID_MOVE_TO_CARD = 32798,
    ID_SORT_BY_NAME = 32801,
    ID_SORT_BY_FILED = 32802,
    ID_SORT_BY_SIZE = 32803,
    ID_SORT_BY_DATE = 32804,
    ID_SORT_BY_STORAGE = 32805,
    ID_SHOW_HIDDEN = 32806,
    ID_EXPORT_CSV = 32807,
    ID_TREE_MOVE_TO_CARD1 = 32808,
    ID_TREE_MOVE_TO_RAM = 32809,
    ID_TREE_MOVE_TO_CARD2 = 32810,
    ID_FILE_PROPERTIES = 32811,
    ID_LAUNCH_PC_FILE = 32812,
    ID_FILE_TYPES = 32813,
    // View: read the user's files again from disk (F5), and the file list's filter bar (Ctrl+F).
    ID_VIEW_RELOAD = 32814,
    ID_VIEW_FILTER = 32815,
    // Takes back the pending changes of the selected files.
    ID_CANCEL_PENDING_CHANGE = 32816,
    // Takes back the last batch of queued changes.
    ID_EDIT_UNDO = 57643,
    ID_WINDOW_SPLIT = 57653,
    ID_APP_ABOUT = 57664,
    ID_APP_EXIT = 57665,
    ID_VIEW_TOOLBAR = 59392,
    ID_VIEW_STATUS_BAR = 59393,
};
