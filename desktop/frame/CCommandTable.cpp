#include "desktop/frame/CCommandTable.h"

#include <array>

#include "catalog/NodeKind.h"
#include "desktop/views/CommandIds.h"

namespace {

using enum EEnableRule;

constexpr std::array kCommands{
    SCommandInfo{ID_FOLDER_NEW, "Create a New Folder\nNew Folder", TreeFolderOrDevice},
    SCommandInfo{ID_FOLDER_EXPAND_ALL, "", TreeFocused},
    SCommandInfo{ID_FOLDER_COLLAPSE_ALL, "", TreeFocused},
    SCommandInfo{ID_MOVE_TO_RAM, "Move Files To RAM\nMove To RAM", ListRowsOrTreeFolder},
    SCommandInfo{ID_MOVE_TO_CARD1, "Move Files To Card\nMove To Card", Always},
    SCommandInfo{ID_FOLDER_RENAME, "Rename Folder\nRename Folder", TreeFolder},
    SCommandInfo{ID_FOLDER_DELETE, "Delete Folder\nDelete Folder", TreeFolder},
    SCommandInfo{ID_FILE_DELETE, "Delete File\nDelete File", ListRows},
    SCommandInfo{ID_INSTALL_FILE, "Install File\nInstall File", TreeFolder},
    SCommandInfo{ID_VIEW_RAM, "", Always},
    SCommandInfo{ID_VIEW_CARD1, "", Card1Present},
    SCommandInfo{ID_VIEW_CARD2, "", Card2Present},
    SCommandInfo{ID_VIEW_BOTH, "", Always},
    SCommandInfo{ID_VIEW_LARGE_ICONS, "", Always},
    SCommandInfo{ID_VIEW_SMALL_ICONS, "", Always},
    SCommandInfo{ID_VIEW_LIST, "", Always},
    SCommandInfo{ID_VIEW_DETAILS, "", Always},
    SCommandInfo{ID_CHANGE_USER, "", Always},
    SCommandInfo{ID_MOVE_TO_CARD2, "Move Files To Card 2\nMove To Card 2", Always},
    SCommandInfo{ID_MOVE_TO_CARD, "Move Files To Card\nMove To Card", ListRowsOrTreeFolder},
    SCommandInfo{ID_SORT_BY_NAME, "Sort List by Name", Always},
    SCommandInfo{ID_SORT_BY_FILED, "Sort List by Filed", Always},
    SCommandInfo{ID_SORT_BY_SIZE, "Sort List by Size", Always},
    SCommandInfo{ID_SORT_BY_DATE, "Sort List by Date", Always},
    SCommandInfo{ID_SORT_BY_STORAGE, "Sort List by Storage", Always},
    SCommandInfo{ID_SHOW_HIDDEN, "Show/Hide Hidden Files", Always},
    SCommandInfo{ID_EXPORT_CSV, "", Always},
    SCommandInfo{ID_FILE_PROPERTIES, "Display properties for the selected file", Always},
    SCommandInfo{ID_LAUNCH_PC_FILE, "", Always},
    SCommandInfo{ID_FILE_TYPES, "", Always},
    SCommandInfo{ID_VIEW_RELOAD, "Read the handheld's files again from disk", Always},
    SCommandInfo{ID_VIEW_FILTER, "Show only the files whose names contain a text", Always},
    SCommandInfo{ID_EDIT_UNDO, "Take back the last queued change\nUndo", UndoAvailable},
    SCommandInfo{ID_CANCEL_PENDING_CHANGE,
                 "Take back the pending changes of the selected files\nCancel Pending Change",
                 ListPendingRows},
    SCommandInfo{ID_APP_ABOUT, "", Always},
    SCommandInfo{ID_APP_EXIT, "", Always},
    SCommandInfo{ID_VIEW_TOOLBAR, "", Always},
    SCommandInfo{ID_VIEW_STATUS_BAR, "", Always},
    SCommandInfo{ID_WINDOW_SPLIT, "", Always},
};

bool TreeHasFolder(const SCommandContext& context) {
    return context.focusPane == EPane::Tree && context.nTreeSelectedKind == kNodeUserFolder;
}

bool ListHasRows(const SCommandContext& context) {
    return context.focusPane == EPane::List && context.nListSelectedRows > 0;
}

} // namespace

const SCommandInfo* CCommandTable::Find(int id) {
    for (const SCommandInfo& info : kCommands) {
        if (info.nId == id) {
            return &info;
        }
    }
    return nullptr;
}

bool CCommandTable::IsEnabled(int id, const SCommandContext& context) {
    const SCommandInfo* info = Find(id);
    if (info == nullptr) {
        return true;
    }
    switch (info->eRule) {
    case Always:
        return true;
    case Card1Present:
        return context.bCard1Present;
    case Card2Present:
        return context.bCard2Present;
    case TreeFocused:
        return context.focusPane == EPane::Tree;
    case TreeFolderOrDevice:
        return TreeHasFolder(context) ||
               (context.focusPane == EPane::Tree && context.nTreeSelectedKind == kNodeDevice);
    case TreeFolder:
        return TreeHasFolder(context);
    case ListRows:
        return ListHasRows(context);
    case ListRowsOrTreeFolder:
        return ListHasRows(context) || TreeHasFolder(context);
    case UndoAvailable:
        return context.bUndoAvailable;
    case ListPendingRows:
        return context.focusPane == EPane::List && context.bListPendingSelected;
    }
    return false;
}

std::string CCommandTable::StatusText(int id) {
    const SCommandInfo* info = Find(id);
    if (info == nullptr) {
        return {};
    }
    return std::string(info->strPrompt.substr(0, info->strPrompt.find('\n')));
}

std::string CCommandTable::ToolTip(int id) {
    const SCommandInfo* info = Find(id);
    if (info == nullptr) {
        return {};
    }
    const std::size_t lineBreak = info->strPrompt.find('\n');
    return lineBreak == std::string_view::npos ? std::string()
                                               : std::string(info->strPrompt.substr(lineBreak + 1));
}
