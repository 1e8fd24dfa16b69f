#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QMainWindow>

#include "desktop/frame/CCommandTable.h"
#include "desktop/frame/CFrameUserState.h"
#include "desktop/layout/CWindowLayout.h"
#include "desktop/users/CChangeUserCommand.h"
#include "desktop/users/CHotSyncUser.h"
#include "desktop/views/IViewHost.h"

class QMenu;
class QSplitter;
class QToolBar;
class QToolButton;
class CCommandActions;
class CDesktopUsers;
class CFrameStatusBar;
class CConvertWaitDlg;
class CDesktopSession;
class CFilesView;
class CFoldersView;

// The main window: the folder tree and the file list side by side in a splitter, with the
// menu bar, the toolbar and the status bar. It settles on the HotSync user when it is created,
// holds that user's desktop session (the catalog, the folder tree, the settings record and the
// PC link map, every change the views make), turns the View menu into calls on the two views and
// keeps the choices in the record, and connects the two views to each other. Routed commands go
// to the pane focused last.
//
// The session is replaced on a user switch and ends after the views when the frame is destroyed,
// writing back the catalog and the folder tree, after the last save of the record on close. The
// frame owns the process-wide converter registry for its whole life.
class CMainFrame : public QMainWindow, public IViewHost, private IUserSwitchHost {
    Q_OBJECT

public:
    // Every title of the main window starts with this text; the HotSync closes the program by
    // finding it in the window list.
    static constexpr const char* kTitle = "Orvane Pro - Desktop 1.04";
    // Initial widths of the tree and the list pane.
    static constexpr int kTreePaneWidth = 225;
    static constexpr int kListPaneWidth = 325;

    // Validates the user and builds the window; none, after telling the user why, when the
    // user's data cannot be opened or a part of the window cannot be made.
    static std::unique_ptr<CMainFrame> Create(CDesktopUsers& users);
    ~CMainFrame() override;

    // Shows the window as the user left it at the last close: its size or maximised, the tree
    // pane's width and the details columns (CWindowLayout), maximised the first time; and
    // keeps the layout again when the window closes. A window shown otherwise (a screenshot,
    // a test) leaves the kept layout alone.
    void ShowAsLeft();
    // A start of the program with these files (its own, or a later one's): the window comes
    // to the front and installs them into the selected folder, unfiled without one.
    void OpenHandedFiles(const std::vector<std::string>& files);

    // Runs a command as the menu, toolbar or accelerator would, if it is enabled.
    void RunCommand(int id);
    bool IsCommandEnabled(int id) const;
    // The menu item's mark; the live state of the View menu's choices.
    bool IsCommandChecked(int id) const;
    QString CommandText(int id) const;

    const CHotSyncUser& CurrentUser() const { return m_user; }
    CFrameUserState& UserState() { return m_state; }
    CFrameStatusBar& StatusBar() const { return *m_statusBar; }
    QToolBar& ToolBar() const { return *m_toolBar; }
    // The Move To Card arrow's menu as it drops down now (137 or 138), with its items' texts.
    QMenu& MoveToCardMenu();
    int MoveToCardMenuId() const { return m_nMoveMenuId; }
    QSplitter& Splitter() const { return *m_splitter; }
    EPane ActivePane() const { return m_activePane; }

    // Panes 1-4 from the user and the settings record, with the memories' usage bars and the
    // count of the changes waiting for the HotSync.
    void UpdateStatusBar();
    void UpdatePendingChanges();
    // View, Reload (F5): reads the catalog, the folder tree, the settings record and the icons
    // again from disk, as a HotSync made outside the program left them. Nothing the program
    // holds is written over them first (every change was saved when it was made); the view
    // choices and the tree selection stay.
    void ReloadFromDisk();
    // Keeps the tree selection in the settings record and saves it.
    void SaveViewState();
    // Enables the menu items and toolbar buttons from the focused pane and the views' states.
    void UpdateCommandStates();

    CFilesView* FilesPane() const { return m_files; }
    CFoldersView* FoldersPane() const { return m_folders; }

    // IViewHost
    // The session of the user settled on, at creation and on each user switch.
    CDesktopSession& Session() const override { return *m_session; }
    int StorageSelector() const override;
    bool ShowHidden() const override;
    int SavedNodeKind() const override;
    std::uint32_t SavedNodeId() const override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    explicit CMainFrame(CDesktopUsers& users);

    // Ends the session held, then opens the catalog and the folder tree of the user stored as
    // current in a new one; whether both opened.
    bool OpenSession();
    // Opens the session's catalog and folder tree; whether both opened.
    bool OpenStores();
    bool CreateClient();
    void CreateMenus();
    void CreateToolBar();
    void CreateShortcuts();
    // The user's settings record, card names, menus and toolbar; false when the record is
    // damaged (the user has been told).
    bool ApplyUserState();
    // The record's card names, marks and buttons in the menus, the toolbar and the status bar.
    void ShowUserState();
    void ResetIndicators();
    void PlaceWindow();
    // The kept layout's sizes; the maximised state is ShowAsLeft's.
    void ApplyKeptLayout();
    void KeepLayout() const;

    // IUserSwitchHost
    bool ReloadViews() override;
    void LoadUserState() override;

    void OnCommand(int id);
    bool RunFrameCommand(int id);
    void RouteToPane(int id);
    void OnFocusChanged(QWidget* now);
    void FocusOtherPane();
    void FillMoveToCardMenu();
    void ExportFileListCsv();
    // Edit > Undo: takes back the last batch of queued changes the session can take back; the
    // list shows the result, from the row it showed at its top.
    void UndoLastChange();
    // "Extension Associations" on the converter registry; not shown with
    // ORVANE_NONINTERACTIVE=1.
    void ShowFileTypes();
    SCommandContext CommandContext() const;

    CDesktopUsers& m_users;
    CHotSyncUser m_user;
    std::unique_ptr<CDesktopSession> m_session;
    CFrameUserState m_state;
    CCommandActions* m_actions = nullptr;
    QSplitter* m_splitter = nullptr;
    CFoldersView* m_folders = nullptr;
    CFilesView* m_files = nullptr;
    QToolBar* m_toolBar = nullptr;
    QMenu* m_moveMenu = nullptr;
    int m_nMoveMenuId = 0;
    CFrameStatusBar* m_statusBar = nullptr;
    CConvertWaitDlg* m_waitBox = nullptr;
    EPane m_activePane = EPane::Tree;
    std::optional<SWindowLayout> m_keptLayout;
    bool m_bKeepsLayout = false; // shown by ShowAsLeft
};
