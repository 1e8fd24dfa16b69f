#pragma once

#include <string>
#include <string_view>

// The two working panes of the main window; commands marked routed act on the one that was
// focused last and are disabled while the other one has the focus.
enum class EPane { Tree, List };

// What the enabling of a command depends on, gathered by the main window each time it asks.
struct SCommandContext {
    EPane focusPane = EPane::Tree;
    // Node kind of the tree's selected item (catalog/NodeKind.h), -1 when nothing is selected.
    int nTreeSelectedKind = -1;
    // Selected rows of the list that the commands act on: deleted files' rows are left out.
    int nListSelectedRows = 0;
    bool bCard1Present = false;
    bool bCard2Present = false;
    // Whether a batch of queued changes can be taken back, and a selected row of the list has
    // a change to take back.
    bool bUndoAvailable = false;
    bool bListPendingSelected = false;
};

// When a command is enabled.
enum class EEnableRule {
    Always,
    Card1Present,
    Card2Present,
    TreeFocused,          // routed to the tree: anything selected or not
    TreeFolderOrDevice,   // routed to the tree: a folder or the Device node selected
    TreeFolder,           // routed to the tree: a folder selected
    ListRows,             // routed to the list: at least one row selected
    ListRowsOrTreeFolder, // handled by both panes: rows in the list, or a folder in the tree
    UndoAvailable,        // a batch of queued changes can be taken back
    ListPendingRows,      // routed to the list: a selected row has a change to take back
};

struct SCommandInfo {
    int nId;
    // The prompt: the status bar text and, after a line break, the tooltip; may be empty.
    std::string_view strPrompt;
    EEnableRule eRule;
};

// The main window's command table: prompts and enabling rules of every menu and toolbar
// command. Commands that are not in the table (context menu items) are always enabled.
class CCommandTable {
public:
    static const SCommandInfo* Find(int id);
    static bool IsEnabled(int id, const SCommandContext& context);
    // The prompt's first line, shown in the status bar's message pane.
    static std::string StatusText(int id);
    // The prompt's second line, or empty when it has none.
    static std::string ToolTip(int id);
};
