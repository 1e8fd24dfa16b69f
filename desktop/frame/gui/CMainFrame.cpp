/*
 * Joins one user's folder tree and file list in a window and keeps menus, toolbar and status bar
 * in step with them. Create builds in a fixed order, session, panes, menus, toolbar, then the
 * user's record, since later stages use the earlier ones. A command arrives at OnCommand, is tried
 * by RunFrameCommand and otherwise goes to the pane that last had the focus; then
 * UpdateCommandStates works out afresh what is enabled. The session holds the stores the panes
 * show, so the file pane lets go of its catalog before a reload or a change of user replaces them.
 */
#include "desktop/frame/gui/CMainFrame.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>

#include "catalog/Archive.h"
#include "catalog/CFileCatalog.h"
#include "catalog/NodeKind.h"
#include "catalog/PendingChange.h"
#include "desktop/conversion/CConverterRegistry.h"
#include "desktop/conversion/gui/CConvertWaitDlg.h"
#include "desktop/conversion/gui/CExtAssocDlg.h"
#include "desktop/conversion/gui/PcFileDialogs.h"
#include "desktop/frame/CCsvExportCommand.h"
#include "desktop/frame/CMenuModel.h"
#include "desktop/frame/FrameResourceIds.h"
#include "desktop/frame/gui/CAboutDlg.h"
#include "desktop/frame/gui/CCommandActions.h"
#include "desktop/frame/gui/CFrameStatusBar.h"
#include "desktop/session/CDesktopSession.h"
#include "desktop/users/CDesktopUsers.h"
#include "desktop/users/DesktopMessages.h"
#include "desktop/users/gui/QtText.h"
#include "desktop/views/CommandIds.h"
#include "desktop/views/gui/CFilesView.h"
#include "desktop/views/gui/CFoldersView.h"
#include "desktop/views/gui/PaneConnections.h"
#include "platform/messagebox/CMessageBoxService.h"

namespace {

// The initial height of both panes; the window's layout stretches them.
constexpr int kPaneHeight = 200;

// Either may be null: Qt reports a null widget when the focus leaves the program, and the
// destructor clears the pane pointers before it deletes the panes, which can itself move the
// focus.
bool IsInside(const QWidget* widget, const QWidget* pane) {
    return widget != nullptr && pane != nullptr && (widget == pane || pane->isAncestorOf(widget));
}

} // namespace

std::unique_ptr<CMainFrame> CMainFrame::Create(CDesktopUsers& users) {
    CHotSyncUser user;
    if (users.Selection().ValidateUser(user) != 0) {
        ShowMessageBox(kMsgFailedValidateUser);
        return nullptr;
    }
    std::unique_ptr<CMainFrame> frame(new CMainFrame(users));
    frame->m_user = user;
    // The result is not tested here, because CreateClient asks each view whether its store could
    // be opened and fails if one could not.
    frame->OpenSession();
    if (!frame->CreateClient()) {
        ShowMessageBox(kMsgFailedCreateFrame);
        return nullptr;
    }
    frame->CreateMenus();
    frame->CreateToolBar();
    frame->CreateShortcuts();
    // Needs the menus and the panes, as ShowUserState renames menu items and sets the file pane's
    // view style. The message has been shown by then if this fails.
    if (!frame->ApplyUserState()) {
        return nullptr;
    }
    // The record is loaded by now, so the saved selection is at hand while the tree fills;
    // LoadUserState meets the opposite order and selects the node afterwards.
    frame->m_folders->PopulateTree();
    frame->ApplyKeptLayout();
    frame->UpdateCommandStates();
    return frame;
}

void CMainFrame::ShowAsLeft() {
    // Set only here, so a window that was not shown this way leaves the kept layout untouched when
    // it closes.
    m_bKeepsLayout = true;
    // Without a kept layout, or with one that has no width, the window opens maximised.
    if (m_keptLayout && !m_keptLayout->bMaximized && m_keptLayout->nWidth > 0) {
        show();
    } else {
        showMaximized();
    }
}

void CMainFrame::OpenHandedFiles(const std::vector<std::string>& files) {
    if (isMinimized()) {
        // Back as it was before: showNormal() would also take a maximised window down.
        setWindowState(windowState() & ~Qt::WindowMinimized);
        show();
    }
    raise();
    activateWindow();
    // Without files the call only brings the window to the front.
    if (!files.empty()) {
        m_folders->InstallHandedFiles(files);
    }
}

void CMainFrame::ApplyKeptLayout() {
    m_keptLayout = CWindowLayout::Load();
    if (!m_keptLayout) {
        return;
    }
    if (m_keptLayout->nWidth > 0) {
        // A screen smaller than the one the window was left on still shows all of it.
        QSize size(m_keptLayout->nWidth, m_keptLayout->nHeight);
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            size = size.boundedTo(screen->availableGeometry().size());
        }
        resize(size);
    }
    if (m_keptLayout->nTreeWidth > 0) {
        // The tree gets its kept width and the list the rest of the present total, but at least
        // kListPaneWidth. If the two then exceed the splitter's width, Qt scales them down to fit.
        const int total = m_splitter->sizes().value(0) + m_splitter->sizes().value(1);
        m_splitter->setSizes(
            {m_keptLayout->nTreeWidth, std::max(total - m_keptLayout->nTreeWidth, kListPaneWidth)});
    }
    m_files->SetColumnWidths(m_keptLayout->columnWidths);
}

void CMainFrame::KeepLayout() const {
    SWindowLayout layout;
    // For a maximised window the size it returns to is kept, not the size of the screen, so that
    // leaving the maximised state in a later run still gives a window of its former size.
    const QRect normal = isMaximized() ? normalGeometry() : geometry();
    layout.nWidth = normal.width();
    layout.nHeight = normal.height();
    layout.bMaximized = isMaximized();
    // Zero stands for no known width; ApplyKeptLayout then leaves the divider alone.
    layout.nTreeWidth = m_splitter != nullptr ? m_splitter->sizes().value(0) : 0;
    if (m_files != nullptr) {
        layout.columnWidths = m_files->ColumnWidths();
    }
    CWindowLayout::Save(layout);
}

CMainFrame::CMainFrame(CDesktopUsers& users)
    : m_users(users), m_actions(new CCommandActions(this)), m_statusBar(new CFrameStatusBar(this)),
      m_waitBox(new CConvertWaitDlg(this)) {
    // The registry is given the wait box, which therefore has to exist first.
    CreateConverterRegistry(m_waitBox);
    setWindowTitle(QString::fromLatin1(kTitle));
    setObjectName(QStringLiteral("mainFrame"));
    setStatusBar(m_statusBar);
    PlaceWindow();
    connect(m_actions, &CCommandActions::Triggered, this, &CMainFrame::OnCommand);
    // Naming the frame as the receiver ends the connection with it, although the application
    // object lives on.
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { OnFocusChanged(now); });
}

CMainFrame::~CMainFrame() {
    // The views show the session's stores and ask the frame for the record until they go: they
    // go first, and the panes are forgotten before they do. The session then writes back the
    // catalog and the folder tree.
    QSplitter* splitter = m_splitter;
    m_splitter = nullptr;
    m_files = nullptr;
    m_folders = nullptr;
    delete splitter;
    m_state.Discard();
    m_session.reset();
    // The wait box is a child of the frame and is deleted after this body, so it is still there
    // while the registry goes.
    DestroyConverterRegistry();
}

void CMainFrame::PlaceWindow() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    const QRect desktop = screen->geometry();
    // move() places the frame, so that a window manager's title bar stays on the screen;
    // setGeometry() would put the client area there and the title bar above the screen.
    move(desktop.topLeft());
    // Nine tenths of the primary screen each way, fractions cut off: 1920 by 1080 gives 1728 by
    // 972. ApplyKeptLayout may replace this size later.
    resize(static_cast<int>(desktop.width() * 0.9), static_cast<int>(desktop.height() * 0.9));
}

bool CMainFrame::CreateClient() {
    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName(QStringLiteral("splitter"));
    m_splitter->setChildrenCollapsible(false);
    auto* folders = new CFoldersView(*this, m_splitter);
    if (!folders->IsTreeOk()) {
        return false;
    }
    // The member is set only once the tree has proved usable. After a failed return Create drops
    // the frame, and its destructor deletes the splitter.
    m_folders = folders;
    m_folders->resize(kTreePaneWidth, kPaneHeight);
    auto* files = new CFilesView(*this, m_splitter);
    if (!files->IsCatalogOk()) {
        return false;
    }
    m_files = files;
    m_files->resize(kListPaneWidth, kPaneHeight);
    ConnectPanes(*m_folders, *m_files);
    connect(m_folders, &CFoldersView::CommandStatesChanged, this, &CMainFrame::UpdateCommandStates);
    connect(m_files, &CFilesView::CommandStatesChanged, this, &CMainFrame::UpdateCommandStates);
    connect(m_files, &CFilesView::ListingRebuilt, this, &CMainFrame::UpdatePendingChanges);
    m_splitter->addWidget(m_folders);
    m_splitter->addWidget(m_files);
    m_splitter->setSizes({kTreePaneWidth, kListPaneWidth});
    // The list takes the width gained when the window grows; the tree, left at factor 0, keeps its
    // own.
    m_splitter->setStretchFactor(1, 1);
    setCentralWidget(m_splitter);
    return true;
}

void CMainFrame::CreateMenus() {
    m_actions->BuildMenuBar(*menuBar(), CMenuModel::MainMenu());
    m_actions->SetShortcuts(CMenuModel::Shortcuts());
    // The search goes down through all levels, so submenus also refresh the command states just
    // before they open.
    for (QMenu* menu : menuBar()->findChildren<QMenu*>()) {
        connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandStates);
    }
}

void CMainFrame::CreateToolBar() {
    m_toolBar = addToolBar(QStringLiteral("Toolbar"));
    m_toolBar->setObjectName(QStringLiteral("toolBar"));
    m_toolBar->setMovable(false);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_moveMenu = new QMenu(this);
    // One menu serves the drop-down buttons and is filled anew at each opening, so it follows the
    // cards and names of the current user.
    connect(m_moveMenu, &QMenu::aboutToShow, this, &CMainFrame::FillMoveToCardMenu);
    for (const SToolbarItem& item : CMenuModel::Toolbar()) {
        if (item.eKind == EToolbarItemKind::Separator) {
            m_toolBar->addSeparator();
            continue;
        }
        // A second action for the command, beside its menu item. The buttons show text only, so
        // the short tool tip serves as their label.
        QAction* action =
            m_actions->AddAction(item.nId, TextFromBytes(CCommandTable::ToolTip(item.nId)));
        m_toolBar->addAction(action);
        if (item.eKind == EToolbarItemKind::DropDownButton) {
            // The toolbar makes the button when the action is added, so it can be fetched only
            // after that. Its main part runs the command and its arrow opens the menu.
            auto* button = qobject_cast<QToolButton*>(m_toolBar->widgetForAction(action));
            button->setMenu(m_moveMenu);
            button->setPopupMode(QToolButton::MenuButtonPopup);
        }
    }
    m_actions->SetChecked(ID_VIEW_TOOLBAR, true);
    m_actions->SetChecked(ID_VIEW_STATUS_BAR, true);
}

void CMainFrame::CreateShortcuts() {
    // With two panes, forward and backward lead to the same place, so both keys share one handler.
    for (const QKeySequence& keys :
         {QKeySequence(Qt::Key_F6), QKeySequence(Qt::SHIFT | Qt::Key_F6)}) {
        connect(new QShortcut(keys, this), &QShortcut::activated, this,
                &CMainFrame::FocusOtherPane);
    }
}

bool CMainFrame::ApplyUserState() {
    m_session->Links();
    std::string error;
    if (!m_state.Load(*m_session, error)) {
        ShowMessageBox(error);
        return false;
    }
    ShowUserState();
    return true;
}

// Brings the window in line with a loaded record; the menus must exist, as the card items are used
// without a null test.
void CMainFrame::ShowUserState() {
    m_actions->MenuAction(ID_VIEW_CARD1)->setText(TextFromBytes(m_session->CardName(1)));
    m_actions->MenuAction(ID_VIEW_CARD2)->setText(TextFromBytes(m_session->CardName(2)));
    m_actions->SetVisible(ID_MOVE_TO_RAM, m_state.HasCard1());
    m_actions->SetVisible(ID_MOVE_TO_CARD, m_state.HasCard1());
    m_files->ApplyViewStyle(m_state.Record().m_nViewMode);
    m_actions->SetChecked(m_state.StorageCommand(), true);
    m_actions->SetChecked(m_state.ViewModeCommand(), true);
    m_actions->SetChecked(ID_SHOW_HIDDEN, m_state.ShowHidden());
    // The panes are made anew for the cards present before they are filled, because the status bar
    // ignores texts and usage bars for panes it does not have.
    ResetIndicators();
    UpdateStatusBar();
    UpdateCommandStates();
}

void CMainFrame::ResetIndicators() {
    m_statusBar->SetIndicators(CStatusBarPanes::Indicators(m_state.Record()));
}

void CMainFrame::UpdateStatusBar() {
    // While no record is held the panes keep their texts and only the pending count is renewed.
    if (m_state.HasRecord()) {
        m_statusBar->SetPanes(CStatusBarPanes::Panes(m_state.Record(), m_user.m_strName));
        m_statusBar->SetUsageBars(CStatusBarPanes::UsageBars(m_state.Record()));
    }
    UpdatePendingChanges();
}

void CMainFrame::UpdatePendingChanges() {
    // No session or no catalog counts as nothing pending, which hides the count.
    CFileCatalog* catalog = m_session ? m_session->Catalog() : nullptr;
    m_statusBar->SetPendingChanges(catalog != nullptr ? CountPendingChanges(*catalog) : 0);
}

void CMainFrame::ReloadFromDisk() {
    // The tree selection is kept with the other view choices; nothing is written before the
    // record is read.
    const std::optional<CTreeNodeData> selected = m_folders->GetSelectedNode();
    if (selected && m_state.HasRecord()) {
        m_state.Record().m_nSelectedNodeKind = selected->m_nKind;
        m_state.Record().m_dwSelectedNodeId = selected->m_dwId;
    }
    std::string error;
    // A failure returns before any store is released, so the window goes on showing what it had.
    if (!m_state.Reload(*m_session, error)) {
        ShowMessageBox(error);
        return;
    }
    // The disk's files win: the catalog and the tree go without being written back.
    m_files->DropCatalog();
    m_session->ReleaseStores();
    // The result can be dropped here, since the two reloads below report for each pane whether its
    // store is usable.
    OpenStores();
    const bool catalogOk = m_files->ReloadCatalog();
    const bool treeOk = m_folders->ReloadTree();
    ShowUserState();
    m_folders->SelectSavedNode();
    m_folders->RefreshList();
    // Said last, when the panes already show whatever could be read; one bad store is enough for
    // the message.
    if (!catalogOk || !treeOk) {
        ShowMessageBox(MustRunHotSyncMessage(m_user.m_strName));
    }
}

void CMainFrame::SaveViewState() {
    if (!m_state.HasRecord()) {
        return;
    }
    // Stays empty when there is no tree pane or nothing is selected in it.
    std::optional<SNodeSelection> selection;
    if (m_folders != nullptr) {
        if (const std::optional<CTreeNodeData> node = m_folders->GetSelectedNode()) {
            selection = SNodeSelection{node->m_nKind, node->m_dwId};
        }
    }
    m_state.SaveViewState(selection);
}

bool CMainFrame::ReloadViews() {
    // The record still belongs to the user whose tree is shown: its selection is kept now, as
    // the reloaded views belong to the next user, stored as current already.
    SaveViewState();
    m_state.Discard();
    m_files->DropCatalog();
    // The session is opened under the name in m_user, so that must be the next user's by now.
    OpenSession();
    // Both panes are reloaded before the results are joined, so a failing catalog does not keep
    // the tree from being reloaded.
    const bool catalogOk = m_files->ReloadCatalog();
    const bool treeOk = m_folders->ReloadTree();
    return catalogOk && treeOk;
}

void CMainFrame::LoadUserState() {
    if (!ApplyUserState()) {
        return;
    }
    // The tree was filled before this user's record was read: its saved selection and marks
    // apply now.
    m_folders->SelectSavedNode();
    m_folders->RefreshList();
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // Comes before the window goes, while the tree can still tell its selection.
    SaveViewState();
    if (m_bKeepsLayout) {
        KeepLayout();
    }
    event->accept();
}

// OnCommand runs whatever id it is given, so a command that does not come from an action, which Qt
// will not trigger while disabled, is checked here.
void CMainFrame::RunCommand(int id) {
    UpdateCommandStates();
    if (IsCommandEnabled(id)) {
        OnCommand(id);
    }
}

bool CMainFrame::IsCommandEnabled(int id) const {
    // Judged from a context gathered at this moment, not from the action's last known state.
    return CCommandTable::IsEnabled(id, CommandContext());
}

bool CMainFrame::IsCommandChecked(int id) const {
    return m_actions->IsChecked(id);
}

QString CMainFrame::CommandText(int id) const {
    const QAction* action = m_actions->MenuAction(id);
    return action == nullptr ? QString() : action->text();
}

void CMainFrame::OnCommand(int id) {
    if (!RunFrameCommand(id)) {
        RouteToPane(id);
    }
    UpdateCommandStates();
}

bool CMainFrame::RunFrameCommand(int id) {
    // Negative means that the id is no storage command; 0 is a valid selector.
    if (const int selector = CFrameUserState::StorageSelectorOfCommand(id); selector >= 0) {
        // StorageSelector answers from the marks, so the mark is set before the list is refreshed.
        // A click has set it already, but a call through RunCommand has not.
        m_actions->SetChecked(id, true);
        m_state.SetStorageSelector(selector);
        m_folders->RefreshList();
        return true;
    }
    if (const int mode = CFrameUserState::ViewModeOfCommand(id); mode >= 0) {
        m_actions->SetChecked(id, true);
        m_files->SetViewMode(mode);
        m_state.SetViewMode(mode);
        return true;
    }
    if (id >= ID_SORT_BY_NAME && id <= ID_SORT_BY_STORAGE) {
        // The sort ids follow one another in column order, and the distance from the first is the
        // column: if ID_SORT_BY_NAME is 32801, the id 32803 gives column 2.
        m_files->SortBy(id - ID_SORT_BY_NAME);
        return true;
    }
    switch (id) {
    case ID_SHOW_HIDDEN:
        m_state.ToggleShowHidden();
        // The mark is copied from the state rather than toggled, so the two agree whether or not a
        // click has already flipped it. ShowHidden reads the mark, hence the refresh comes after.
        m_actions->SetChecked(ID_SHOW_HIDDEN, m_state.ShowHidden());
        m_folders->RefreshList();
        return true;
    case ID_CHANGE_USER:
        CChangeUserCommand(m_users.Selection(), m_users.CurrentUser(), *this).Run(m_user);
        return true;
    case ID_APP_ABOUT:
        CAboutDlg(this).exec();
        return true;
    case ID_APP_EXIT:
        close();
        return true;
    case ID_VIEW_TOOLBAR:
        m_toolBar->setVisible(!m_toolBar->isVisible());
        m_actions->SetChecked(ID_VIEW_TOOLBAR, m_toolBar->isVisible());
        return true;
    case ID_VIEW_STATUS_BAR:
        m_statusBar->setVisible(!m_statusBar->isVisible());
        m_actions->SetChecked(ID_VIEW_STATUS_BAR, m_statusBar->isVisible());
        return true;
    case ID_EXPORT_CSV:
        ExportFileListCsv();
        return true;
    case ID_FILE_TYPES:
        ShowFileTypes();
        return true;
    case ID_EDIT_UNDO:
        UndoLastChange();
        return true;
    case ID_VIEW_FILTER:
        m_files->OpenFilterBar();
        return true;
    case ID_VIEW_RELOAD:
        ReloadFromDisk();
        return true;
    case ID_WINDOW_SPLIT:
        // The divider moves with the mouse; there is no keyboard mode for it.
        return true;
    default:
        // Not a command of the frame: OnCommand passes it to the active pane.
        return false;
    }
}

void CMainFrame::RouteToPane(int id) {
    if (m_activePane == EPane::List) {
        m_files->RunCommand(id);
    } else {
        m_folders->RunCommand(id);
    }
}

void CMainFrame::OnFocusChanged(QWidget* now) {
    if (IsInside(now, m_files)) {
        m_activePane = EPane::List;
    } else if (IsInside(now, m_folders)) {
        m_activePane = EPane::Tree;
    } else {
        // Focus in a menu, a dialog or another program leaves the active pane as it was, so a
        // command chosen from the menu bar still goes to the pane last used.
        return;
    }
    UpdateCommandStates();
}

void CMainFrame::FocusOtherPane() {
    // The target is set, not toggled: in an active window setFocus has already reported the
    // change through OnFocusChanged. The file pane hands its focus on to its current view.
    const EPane target = m_activePane == EPane::Tree ? EPane::List : EPane::Tree;
    QWidget* pane = target == EPane::List ? static_cast<QWidget*>(m_files) : m_folders;
    pane->setFocus(Qt::ShortcutFocusReason);
    // Covers a window that is not active, where setFocus reports no change yet.
    m_activePane = target;
    UpdateCommandStates();
}

void CMainFrame::ExportFileListCsv() {
    const auto chooseFile = [this]() -> std::optional<std::string> {
        // No dialog may wait for an answer here, so this counts as no file chosen.
        if (IsNonInteractive()) {
            return std::nullopt;
        }
        return ChooseFileToSave(this, kCsvFileFilter);
    };
    CCsvExportCommand(m_session->CardName(1), m_session->CardName(2)).Run(chooseFile);
}

void CMainFrame::ShowFileTypes() {
    CConverterRegistry* registry = ConverterRegistry();
    if (registry == nullptr || IsNonInteractive()) {
        return;
    }
    CExtAssocDlg(*registry, this).exec();
}

QMenu& CMainFrame::MoveToCardMenu() {
    // Filled here as well, for a caller that uses the menu without opening it.
    FillMoveToCardMenu();
    return *m_moveMenu;
}

void CMainFrame::FillMoveToCardMenu() {
    // Qt deletes the entries the menu owns together with their connections; without this they
    // would pile up at each opening. With no record the menu stays empty.
    m_moveMenu->clear();
    if (!m_state.HasRecord()) {
        return;
    }
    const bool withCard2 = m_state.HasCard2();
    m_nMoveMenuId = withCard2 ? IDR_MOVE_TO_CARD_TWO : IDR_MOVE_TO_CARD_ONE;
    for (const SMenuItem& item : CMenuModel::MoveToCardMenu(withCard2)) {
        const int id = item.nId;
        // The model gives the ids and the session the names. These entries are not filed in
        // m_actions, so they are connected to OnCommand directly.
        QAction* action = m_moveMenu->addAction(
            TextFromBytes(m_session->CardName(id == ID_MOVE_TO_CARD1 ? 1 : 2)));
        action->setData(id);
        connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
    }
}

SCommandContext CMainFrame::CommandContext() const {
    // Starts from the defaults and fills in what exists, so it can be called while panes, record
    // or session are missing.
    SCommandContext context;
    context.focusPane = m_activePane;
    if (m_folders != nullptr) {
        if (const std::optional<CTreeNodeData> node = m_folders->GetSelectedNode()) {
            context.nTreeSelectedKind = node->m_nKind;
        }
    }
    if (m_files != nullptr) {
        context.nListSelectedRows = static_cast<int>(m_files->ActionableSelectedRows().size());
    }
    if (m_state.HasRecord()) {
        context.bCard1Present = m_state.HasCard1();
        context.bCard2Present = m_state.HasCard2();
    }
    if (m_session) {
        context.bUndoAvailable = m_session->UndoLabel().has_value();
    }
    context.bListPendingSelected = m_files != nullptr && m_files->HasPendingSelected();
    return context;
}

void CMainFrame::UpdateCommandStates() {
    const SCommandContext context = CommandContext();
    for (const int id : m_actions->Ids()) {
        m_actions->SetEnabled(id, CCommandTable::IsEnabled(id, context));
    }
    if (QAction* undo = m_actions->MenuAction(ID_EDIT_UNDO)) {
        // The menu item names what would be undone: the label "Rename" gives "&Undo Rename".
        // Without a label it is the bare command.
        const std::optional<std::string> label = m_session ? m_session->UndoLabel() : std::nullopt;
        undo->setText(TextFromBytes(label ? "&Undo " + *label : "&Undo"));
    }
}

void CMainFrame::UndoLastChange() {
    // Read before the listing is rebuilt and put back after, so that the list does not jump.
    const int topRow = m_files->TopRow();
    const STakeBackResult result = m_session->Undo();
    m_files->RebuildListing();
    m_files->RestoreTopRow(topRow);
    // Each part that could not be undone gets its own message, after the list shows the outcome.
    for (const std::string& refusal : result.refusals) {
        ShowMessageBox(refusal);
    }
}

bool CMainFrame::OpenSession() {
    // The old session goes first, so that what it writes back on closing is on disk before its
    // successor opens any store.
    m_session.reset();
    m_session =
        std::make_unique<CDesktopSession>(m_users.Directory().GetUserDataFolder(), m_user.m_strName,
                                          CDesktopSession::EClose::WriteBack);
    m_session->OnFreeSpaceChanged([this](bool) { UpdateStatusBar(); });
    return OpenStores();
}

bool CMainFrame::OpenStores() {
    // Each store is tried whatever the other gives; a damaged file stays as it is, and the view
    // without its store is not made.
    const auto opened = [](const auto& open) {
        // Only an archive error is turned into a failed store; other exceptions pass on to the
        // caller.
        try {
            return open();
        } catch (const CArchiveException&) {
            return false;
        }
    };
    const bool catalogOk = opened([this] { return m_session->OpenCatalog(); });
    const bool treeOk = opened([this] { return m_session->OpenFolders(); });
    return catalogOk && treeOk;
}

int CMainFrame::StorageSelector() const {
    // Relies on the three ids following one another: RAM gives 0, card 1 gives 1 and card 2 gives
    // 2. With none of them marked, all storage is meant.
    for (int id = ID_VIEW_RAM; id <= ID_VIEW_CARD2; ++id) {
        if (m_actions->IsChecked(id)) {
            return id - ID_VIEW_RAM;
        }
    }
    return kStorageEverywhere;
}

bool CMainFrame::ShowHidden() const {
    return m_actions->IsChecked(ID_SHOW_HIDDEN);
}

int CMainFrame::SavedNodeKind() const {
    return m_state.SavedNode().nKind;
}

std::uint32_t CMainFrame::SavedNodeId() const {
    return m_state.SavedNode().dwId;
}
