#pragma once

class CFilesView;
class CFoldersView;

// Connects the folder tree and the file list beside it: the tree's filters, folder changes and
// queued moves reach the list, and the list's folder rows and Backspace open folders in the
// tree. The main frame makes this connection once both panes exist; the connections end with
// either pane.
void ConnectPanes(CFoldersView& folders, CFilesView& files);
