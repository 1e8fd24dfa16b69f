#include "desktop/views/gui/CFilesView.h"

#include <algorithm>

#include <QDrag>
#include <QHeaderView>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>

#include "catalog/CFileCatalog.h"
#include "catalog/NodeKind.h"
#include "desktop/conversion/CConverterRegistry.h"
#include "desktop/conversion/CPcFileLauncher.h"
#include "desktop/conversion/CPcLinkMap.h"
#include "desktop/conversion/gui/CQtPcLinkPrompt.h"
#include "desktop/install/gui/CQtInstallDialogs.h"
#include "desktop/session/CDesktopSession.h"
#include "desktop/views/CContextMenuChoice.h"
#include "desktop/views/CDragPayload.h"
#include "desktop/views/CDropRules.h"
#include "desktop/views/CFileRows.h"
#include "desktop/views/CommandIds.h"
#include "desktop/views/IViewHost.h"
#include "desktop/views/gui/CDialogDeleteConfirmer.h"
#include "desktop/views/gui/CFileImages.h"
#include "desktop/views/gui/CFilePropertiesDlg.h"
#include "desktop/views/gui/CFilesModel.h"
#include "desktop/views/gui/CFilterBar.h"
#include "desktop/views/gui/CHookedItemView.h"
#include "desktop/views/gui/ViewInstaller.h"
#include "desktop/views/gui/ViewQtText.h"
#include "platform/messagebox/CMessageBoxService.h"

CFilesView::CFilesView(IViewHost& host, QWidget* parent)
    : QWidget(parent), m_host(host), m_rows(std::make_unique<CFileRows>()),
      m_images(std::make_unique<CFileImages>()), m_hooks(std::make_unique<CItemViewHooks>()),
      m_deleteConfirmer(std::make_unique<CDialogDeleteConfirmer>(this)),
      m_installDialogs(std::make_unique<CQtInstallDialogs>(this)) {
    m_model = new CFilesModel(*m_rows, *m_images, m_host, this);
    BuildPresentations();
    TakeCatalog();
    ApplyViewStyle(kLargeIcons);
}

CFilesView::~CFilesView() {
    // The presentations go first, while the rows and the images they show still exist.
    delete m_stack;
    delete m_model;
}

void CFilesView::TakeCatalog() {
    CFileCatalog* catalog = m_host.Session().Catalog();
    m_rows->SetCatalog(catalog);
    m_bCatalogOk = catalog != nullptr;
    if (m_bCatalogOk) {
        m_images->Build(m_host.Session().DataFolder());
    }
}

void CFilesView::BuildPresentations() {
    m_hooks->m_rightPress = [this](const QPoint& pos) { ShowContextMenu(pos); };
    m_hooks->m_menuKey = [this] { OnMenuKey(); };
    m_hooks->m_deleteKey = [this] { OnDeleteKey(); };
    m_hooks->m_enterKey = [this](int row) { OpenRow(row); };
    m_hooks->m_altEnterKey = [this] { RunCommand(ID_FILE_PROPERTIES); };
    m_hooks->m_backspaceKey = [this] { emit ParentFolderOpened(); };
    m_hooks->m_escapeKey = [this] {
        const bool open = IsFilterBarOpen();
        CloseFilterBar();
        return open;
    };
    m_hooks->m_typed = [this](const QString& text) {
        // A space alone selects, as in any list; it starts no filter.
        if (!IsFilterBarOpen() && text.trimmed().isEmpty()) {
            return false;
        }
        OpenFilterBar(text);
        return true;
    };
    m_hooks->m_startDrag = [this] { StartDragOut(); };
    m_hooks->m_dragOver = [this](const QMimeData& data, Qt::DropActions offered,
                                 Qt::DropAction& action) {
        action = ShellDragEffect(data, offered);
        return action != Qt::IgnoreAction;
    };
    m_hooks->m_drop = [this](const QMimeData& data, Qt::DropActions offered) {
        return DropShellFiles(data, offered);
    };

    auto* listView = new CHookedItemView<QListView>(*m_hooks);
    listView->setModel(m_model);
    listView->setResizeMode(QListView::Adjust);
    listView->setLayoutMode(QListView::Batched);
    m_listView = listView;

    auto* detailsView = new CHookedItemView<QTreeView>(*m_hooks);
    detailsView->setModel(m_model);
    detailsView->setSelectionModel(m_listView->selectionModel());
    detailsView->setRootIsDecorated(false);
    detailsView->setItemsExpandable(false);
    detailsView->setUniformRowHeights(true);
    detailsView->setAllColumnsShowFocus(true);
    detailsView->header()->setSectionsClickable(true);
    detailsView->header()->setSortIndicatorShown(false);
    detailsView->header()->setStretchLastSection(false);
    for (int column = 0; column < CFileRows::kColumnCount; ++column) {
        detailsView->header()->resizeSection(column, CFilesModel::ColumnWidth(column));
    }
    // The State column is not a sort key of the catalog's; a click on it changes nothing.
    connect(detailsView->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        if (column != CFileRows::kStateColumn) {
            SortBy(column);
        }
    });
    m_detailsView = detailsView;

    for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(m_listView),
                                    static_cast<QAbstractItemView*>(m_detailsView)}) {
        view->setSelectionMode(QAbstractItemView::ExtendedSelection);
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view->setDragEnabled(true);
        view->setAcceptDrops(true);
        view->setDropIndicatorShown(false);
        view->setDragDropMode(QAbstractItemView::DragDrop);
        view->setDefaultDropAction(Qt::MoveAction);
        connect(view, &QAbstractItemView::doubleClicked, this,
                [this](const QModelIndex& index) { OpenRow(index.row()); });
    }
    connect(m_listView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CFilesView::CommandStatesChanged);

    m_stack = new QStackedWidget(this);
    m_stack->addWidget(m_listView);
    m_stack->addWidget(m_detailsView);
    m_filterBar = new CFilterBar(this);
    connect(m_filterBar, &CFilterBar::TextChanged, this, &CFilesView::ApplyNameFilter);
    connect(m_filterBar, &CFilterBar::RowsWanted, this,
            [this] { CurrentItemView()->setFocus(Qt::ShortcutFocusReason); });
    connect(m_filterBar, &CFilterBar::Closed, this, [this](bool hadFocus) {
        if (hadFocus) {
            CurrentItemView()->setFocus(Qt::ShortcutFocusReason);
        }
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_stack);
    layout->addWidget(m_filterBar);
    setAcceptDrops(true);
}

void CFilesView::SetFilter(const CListFilter& filter) {
    if (m_rows->Catalog() == nullptr) {
        return;
    }
    // Another node is another list: what was typed for this one does not carry over.
    if (filter.m_nKind != Filter().m_nKind || filter.m_dwFolderId != Filter().m_dwFolderId) {
        CloseFilterBar();
    }
    m_model->Rebuild([&] { m_rows->SetFilter(filter); });
    AfterRebuild();
    emit ListingRebuilt();
}

const CListFilter& CFilesView::Filter() const {
    return m_rows->Filter();
}

void CFilesView::Refill() {
    m_model->Rebuild([&] { m_rows->Refill(); });
    AfterRebuild();
    emit ListingRebuilt();
}

void CFilesView::OpenFilterBar(const QString& typed) {
    m_filterBar->Open(typed);
}

void CFilesView::CloseFilterBar() {
    m_filterBar->Close();
}

bool CFilesView::IsFilterBarOpen() const {
    return !m_filterBar->isHidden();
}

void CFilesView::ApplyNameFilter(const QString& text) {
    const std::string typed = text.toStdString();
    if (typed == m_rows->NameFilter().Text()) {
        return;
    }
    m_model->Rebuild([&] { m_rows->SetNameFilter(CNameFilter(typed)); });
    AfterRebuild();
}

std::vector<int> CFilesView::ColumnWidths() const {
    std::vector<int> widths;
    for (int column = 0; column < CFileRows::kColumnCount; ++column) {
        widths.push_back(m_detailsView->header()->sectionSize(column));
    }
    return widths;
}

void CFilesView::SetColumnWidths(const std::vector<int>& widths) {
    const std::size_t count = std::min<std::size_t>(widths.size(), CFileRows::kColumnCount);
    for (std::size_t column = 0; column < count; ++column) {
        if (widths[column] > 0) {
            m_detailsView->header()->resizeSection(static_cast<int>(column), widths[column]);
        }
    }
}

void CFilesView::RebuildListing() {
    SetFilter(Filter());
}

void CFilesView::FollowFolderTree() {
    if (Filter().ListsSubfolders()) {
        Refill();
    }
}

void CFilesView::FollowFolderFiles(std::uint32_t folderId) {
    if (Filter().m_nKind == kNodeUserFolder && Filter().m_dwFolderId == folderId) {
        RebuildListing();
    }
}

void CFilesView::SelectFolderRow(std::uint32_t folderId) {
    for (int row = 0; row < m_rows->FolderRowCount(); ++row) {
        if (m_rows->FolderIdAt(row) == folderId) {
            // The two presentations share one selection model, the current row with it.
            const QModelIndex index = m_model->index(row, 0);
            m_listView->selectionModel()->setCurrentIndex(
                index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            CurrentItemView()->scrollTo(index);
            return;
        }
    }
}

void CFilesView::AfterRebuild() {
    // The rows are new: the list starts again at its top, as callers of RestoreTopRow expect,
    // and nothing is selected any more. The header shows the order they are in.
    m_listView->scrollToTop();
    m_detailsView->scrollToTop();
    const std::optional<CRowSort> sort = m_rows->Sort();
    m_detailsView->header()->setSortIndicatorShown(sort.has_value());
    if (sort) {
        m_detailsView->header()->setSortIndicator(
            sort->m_nColumn, sort->m_bAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
    }
    emit CommandStatesChanged();
}

void CFilesView::SetViewMode(int mode) {
    ApplyViewStyle(mode);
    Refill();
}

void CFilesView::ApplyViewStyle(int mode) {
    m_nViewMode = mode;
    m_model->SetLargeImages(mode == kLargeIcons);
    if (mode == kDetails) {
        m_stack->setCurrentWidget(m_detailsView);
        setFocusProxy(m_detailsView);
        return;
    }
    const bool large = mode == kLargeIcons;
    m_listView->setIconSize(large ? QSize(CFileImages::kLargeSize, CFileImages::kLargeSize)
                                  : QSize(CFileImages::kSmallSize, CFileImages::kSmallSize));
    // Large icons stand in a grid with their names wrapped below them; small icons run in rows
    // and the list in columns, each name beside its icon. Items are laid out in batches, so a
    // long list shows at once.
    m_listView->setViewMode(large ? QListView::IconMode : QListView::ListMode);
    m_listView->setFlow(mode == kList ? QListView::TopToBottom : QListView::LeftToRight);
    m_listView->setWrapping(true);
    m_listView->setGridSize(large ? QSize(88, 72) : QSize());
    m_listView->setWordWrap(large);
    m_listView->setMovement(QListView::Static);
    m_stack->setCurrentWidget(m_listView);
    // The pane has the focus while its presentation has it; the frame routes commands by it.
    setFocusProxy(m_listView);
}

void CFilesView::SortBy(int column) {
    m_model->Rebuild([&] { m_rows->SortBy(column); });
    AfterRebuild();
}

void CFilesView::DropCatalog() {
    if (m_rows->Catalog() != nullptr) {
        m_model->Rebuild([&] {
            m_rows->SetCatalog(nullptr);
            m_rows->Refill();
        });
    }
    m_images->Clear();
    m_bCatalogOk = false;
}

bool CFilesView::ReloadCatalog() {
    DropCatalog();
    TakeCatalog();
    return m_bCatalogOk;
}

void CFilesView::RestoreTopRow(int row) {
    if (m_nViewMode != kDetails || row < 0 || row >= RowCount()) {
        return;
    }
    const QModelIndex index = m_model->index(row, 0);
    m_detailsView->scrollTo(index, QAbstractItemView::PositionAtTop);
}

int CFilesView::TopRow() const {
    const QModelIndex index = CurrentItemView()->indexAt(QPoint(1, 1));
    return index.isValid() ? index.row() : 0;
}

void CFilesView::MoveSelectedToRam() {
    KeepingTopRow([this] { m_host.Session().MoveToRam(SelectedEntries()); });
}

void CFilesView::MoveSelectedToCard(int card) {
    KeepingTopRow([this, card] {
        m_host.Session().MoveToCard(SelectedEntries(), static_cast<std::uint16_t>(card));
    });
}

void CFilesView::KeepingTopRow(const std::function<void()>& change) {
    if (m_rows->Catalog() == nullptr) {
        return;
    }
    change();
    const int topRow = TopRow();
    RebuildListing();
    RestoreTopRow(topRow);
}

void CFilesView::DeleteSelected() {
    if (m_rows->Catalog() == nullptr) {
        return;
    }
    const std::optional<EDeleteChoice> choice = m_deleteConfirmer->ConfirmDelete();
    if (!choice) {
        return;
    }
    // Taken before the first change: deleting changes the rows.
    m_host.Session().Delete(SelectedEntries(), *choice);
    RebuildListing();
}

void CFilesView::SetDeleteConfirmer(std::unique_ptr<IDeleteConfirmer> confirmer) {
    m_deleteConfirmer = std::move(confirmer);
}

void CFilesView::SetInstallDialogs(std::unique_ptr<IInstallDialogs> dialogs) {
    m_installDialogs = std::move(dialogs);
}

std::vector<CFileEntry*> CFilesView::SelectedEntries() const {
    return EntriesOfSelectedRows(&CFileRows::EntryAt);
}

std::vector<CFileEntry*> CFilesView::SelectedShownEntries() const {
    return EntriesOfSelectedRows(&CFileRows::ShownEntryAt);
}

std::vector<CFileEntry*> CFilesView::EntriesOfSelectedRows(CFileEntry* (CFileRows::*entryAt)(int)
                                                               const) const {
    const std::vector<int> rows = SelectedRows();
    std::vector<CFileEntry*> entries;
    if (rows.empty()) {
        return entries;
    }
    // Every row from the first selected file row on is fetched in turn, so that the catalog
    // walks a folder group once rather than counting from its start for each selected row.
    std::size_t next = 0;
    for (int row = std::max(rows.front(), m_rows->FolderRowCount()); row <= rows.back(); ++row) {
        CFileEntry* entry = (m_rows.get()->*entryAt)(row);
        while (next < rows.size() && rows[next] < row) {
            ++next;
        }
        if (next < rows.size() && rows[next] == row && entry != nullptr) {
            entries.push_back(entry);
        }
    }
    return entries;
}

std::optional<bool> CFilesView::CommandState(int id) const {
    switch (id) {
    case ID_MOVE_TO_RAM:
    case ID_MOVE_TO_CARD:
    case ID_FILE_DELETE:
        return HasActionableSelected();
    case ID_MOVE_TO_CARD1:
    case ID_MOVE_TO_CARD2:
    case ID_FILE_PROPERTIES:
    case ID_LAUNCH_PC_FILE:
        return true;
    case ID_CANCEL_PENDING_CHANGE:
        return HasPendingSelected();
    default:
        return std::nullopt;
    }
}

bool CFilesView::HasPendingSelected() const {
    const std::vector<CFileEntry*> entries = SelectedShownEntries();
    return std::any_of(entries.begin(), entries.end(), [this](const CFileEntry* entry) {
        return m_host.Session().HasPendingChange(entry);
    });
}

std::vector<int> CFilesView::ActionableSelectedRows() const {
    std::vector<int> rows = SelectedRows();
    std::erase_if(rows, [this](int row) { return m_rows->DeletedEntryAt(row) != nullptr; });
    return rows;
}

void CFilesView::CancelPendingChanges() {
    STakeBackResult result;
    KeepingTopRow([&] { result = m_host.Session().Cancel(SelectedShownEntries()); });
    for (const std::string& refusal : result.refusals) {
        ShowMessageBox(refusal);
    }
}

bool CFilesView::RunCommand(int id) {
    switch (id) {
    case ID_MOVE_TO_RAM:
        MoveSelectedToRam();
        return true;
    case ID_MOVE_TO_CARD1:
    case ID_MOVE_TO_CARD:
        MoveSelectedToCard(1);
        return true;
    case ID_MOVE_TO_CARD2:
        MoveSelectedToCard(2);
        return true;
    case ID_FILE_DELETE:
        DeleteSelected();
        return true;
    case ID_CANCEL_PENDING_CHANGE:
        CancelPendingChanges();
        return true;
    case ID_FILE_PROPERTIES:
        if (const CFileEntry* entry = FirstSelectedFileEntry()) {
            ShowProperties(*entry);
        }
        return true;
    case ID_LAUNCH_PC_FILE:
        if (const CFileEntry* entry = FirstSelectedFileEntry()) {
            LaunchPcFile(*entry);
        }
        return true;
    default:
        return false;
    }
}

std::vector<CMenuItem> CFilesView::ContextMenuItems() const {
    if (SelectedRows().empty()) {
        return {};
    }
    return CContextMenuChoice::FilesMenu(CCardSlots::Of(m_host.Session()),
                                         {HasPendingSelected(), !HasActionableSelected()});
}

int CFilesView::RowCount() const {
    return m_rows->RowCount();
}

std::vector<int> CFilesView::SelectedRows() const {
    std::vector<int> rows;
    for (const QModelIndex& index : m_listView->selectionModel()->selectedRows()) {
        rows.push_back(index.row());
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

QAbstractItemModel* CFilesView::Model() const {
    return m_model;
}

QAbstractItemView* CFilesView::CurrentItemView() const {
    return m_nViewMode == kDetails ? static_cast<QAbstractItemView*>(m_detailsView)
                                   : static_cast<QAbstractItemView*>(m_listView);
}

void CFilesView::OpenRow(int row) {
    if (row < 0 || row >= RowCount()) {
        return;
    }
    if (m_rows->IsFolderRow(row)) {
        emit ChildFolderOpened(m_rows->FolderIdAt(row));
    } else if (const CFileEntry* entry = m_rows->EntryAt(row)) {
        LaunchPcFile(*entry);
    }
}

CFileEntry* CFilesView::FirstSelectedFileEntry() const {
    for (const int row : SelectedRows()) {
        if (!m_rows->IsFolderRow(row)) {
            return m_rows->EntryAt(row);
        }
    }
    return nullptr;
}

void CFilesView::LaunchPcFile(const CFileEntry& entry) {
    CPcLinkMap* links = PcLinkMap();
    if (links == nullptr) {
        return;
    }
    CQtPcLinkPrompt prompt(this, [this] { RunCommand(ID_FILE_PROPERTIES); });
    CPcFileLauncher(*links, ConverterRegistry()).LaunchPcFile(entry, prompt);
}

void CFilesView::ShowProperties(const CFileEntry& entry) {
    if (IsNonInteractive()) {
        return;
    }
    CFilePropertiesDlg(this).DoModal(entry, PcLinkMap(), m_host.Session().DataFolder());
}

void CFilesView::ShowContextMenu(const QPoint& globalPos) {
    const std::vector<CMenuItem> items = ContextMenuItems();
    if (items.empty()) {
        return;
    }
    QMenu menu(this);
    AddMenuItems(menu, items);
    if (QAction* chosen = menu.exec(globalPos)) {
        RunCommand(chosen->data().toInt());
    }
}

void CFilesView::OnMenuKey() {
    const QAbstractItemView* view = CurrentItemView();
    const QModelIndex current = view->currentIndex();
    if (current.isValid() && !view->selectionModel()->isRowSelected(current.row())) {
        view->selectionModel()->select(current, QItemSelectionModel::ClearAndSelect |
                                                    QItemSelectionModel::Rows);
    }
    ShowContextMenu(MenuPointAt(*view, current));
}

void CFilesView::OnDeleteKey() {
    if (HasActionableSelected()) {
        DeleteSelected();
    }
}

void CFilesView::StartDragOut() {
    const std::vector<CFileEntry*> entries = SelectedEntries();
    if (entries.empty()) {
        return;
    }
    auto* data = new QMimeData;
    data->setData(CDragPayload::kFilesMimeType,
                  QByteArray::fromStdString(CDragPayload::EncodeFiles(entries)));
    const int topRow = TopRow();
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    drag->exec(Qt::MoveAction, Qt::MoveAction);
    RebuildListing();
    RestoreTopRow(topRow);
}

Qt::DropAction CFilesView::ShellDragEffect(const QMimeData& data, Qt::DropActions offered) const {
    return ToDropAction(CDropRules::ListFeedback(Filter().m_nKind, data.hasUrls(),
                                                 offered.testFlag(Qt::CopyAction)));
}

Qt::DropAction CFilesView::DropShellFiles(const QMimeData& data, Qt::DropActions offered) {
    if (!data.hasUrls()) {
        return Qt::IgnoreAction;
    }
    if (!CDropRules::ListInstalls(Filter().m_nKind)) {
        ShowMessageBox(CDropRules::ListFilterMessage());
        return Qt::IgnoreAction;
    }
    if (!offered.testFlag(Qt::CopyAction)) {
        return Qt::IgnoreAction; // the source would delete the files the install needs
    }
    InstallFromView(m_host, *m_installDialogs, [&](CFileInstaller& installer) {
        return installer.InstallEach(Filter().m_dwFolderId, DroppedPaths(data));
    });
    RebuildListing();
    // The files stay where they are: the install queue and the card route take copies.
    return Qt::CopyAction;
}
