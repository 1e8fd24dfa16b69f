#pragma once

// Command ids of the menus, the toolbar and the two views' context menus that the views handle
// or report the enabling of. The frame uses the same numbers for its own items.
enum CommandId : int {
    kCmdNewFolder = 32777,
    kCmdExpandAll = 32778,
    kCmdCollapseAll = 32779,
    kCmdMoveToRam = 32780,
    kCmdMoveToCard = 32781,
    kCmdRenameFolder = 32782,
    kCmdDeleteFolder = 32783,
    kCmdDeleteFile = 32784,
    kCmdInstallFile = 32787,
    kCmdMoveToCard2 = 32797,
    kCmdMoveToCardButton = 32798,
    kCmdTreeMoveToCard = 32808,
    kCmdTreeMoveToRam = 32809,
    kCmdTreeMoveToCard2 = 32810,
    kCmdProperties = 32811,
    kCmdLaunchPcFile = 32812,
};
