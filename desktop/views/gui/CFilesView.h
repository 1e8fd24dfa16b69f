#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QWidget>

#include "catalog/CListFilter.h"
#include "desktop/views/CMenuItem.h"

class QAbstractItemModel;
class QAbstractItemView;
class QListView;
class QMimeData;
class QStackedWidget;
class QTreeView;
class CFileEntry;
class CFileRows;
class CFilterBar;
class CFileImages;
class CFilesModel;
class IDeleteConfirmer;
class IInstallDialogs;
class IViewHost;
struct CItemViewHooks;

// The right-hand pane: what the node selected in the folder tree holds, first its sub-folders,
// then the catalog entries its filter lets through. The rows are virtual: the model computes
// every cell from the catalog and the folder tree when it is painted.
//
// The list shows the catalog of the host's session, taken at construction and by ReloadCatalog;
// the frame must not show a view whose IsCatalogOk is false. The list stays empty until the tree
// hands it a filter.
class CFilesView : public QWidget {
    Q_OBJECT

public:
    // View modes, the numbers the settings record keeps.
    enum ViewMode : int { kLargeIcons = 0, kDetails = 1, kSmallIcons = 2, kList = 3 };

    explicit CFilesView(IViewHost& host, QWidget* parent = nullptr);
    ~CFilesView() override;

    bool IsCatalogOk() const { return m_bCatalogOk; }

    // Takes over the filter, rebuilds the catalog's listing for it and refills the rows.
    void SetFilter(const CListFilter& filter);
    const CListFilter& Filter() const;
    // Rebuilds the rows for the current filter; the list is back at its top afterwards.
    void Refill();
    // The catalog changed: rebuilds the catalog's listing for the current filter and the rows.
    void RebuildListing();
    // The folder tree changed: a list that shows folder rows builds them again.
    void FollowFolderTree();
    // Files were added to the folder: a list that shows that folder rebuilds its listing.
    void FollowFolderFiles(std::uint32_t folderId);
    // Makes the folder's row, when the list shows one, the selected and current row.
    void SelectFolderRow(std::uint32_t folderId);

    void SetViewMode(int mode);
    // Switches the presentation only; the rows stay as they are.
    void ApplyViewStyle(int mode);
    int ViewMode() const { return m_nViewMode; }

    // Sorts the file rows by column 0-4. One direction flag is shared by every column and flips
    // on each call, so the first sort after start-up is ascending by name, largest first by size.
    void SortBy(int column);

    // Lets go of the catalog shown, before the session that holds it ends.
    void DropCatalog();
    // DropCatalog, then takes the catalog of the host's session now; false without one. The
    // rows are rebuilt when the tree next applies a selection.
    bool ReloadCatalog();

    // In details mode, scrolls so that the given row is at the top again after a rebuild.
    void RestoreTopRow(int row);
    // The first row visible in the current presentation.
    int TopRow() const;

    // The storage moves and deletions of the selected file rows, through the session; the list
    // is rebuilt afterwards, a move keeping its top row.
    void MoveSelectedToRam();
    void MoveSelectedToCard(int card);
    void DeleteSelected();
    // Takes back the pending changes of the selected files (CDesktopSession::Cancel), telling
    // why a change stays; the list is rebuilt keeping its top row.
    void CancelPendingChanges();
    // Whether a selected file, deleted ones too, has a change that can be taken back.
    bool HasPendingSelected() const;
    // The selected rows the commands act on: all but deleted files' rows.
    std::vector<int> ActionableSelectedRows() const;
    bool HasActionableSelected() const { return !ActionableSelectedRows().empty(); }
    // Who answers "Confirm File Delete"; CConfirmDeleteDlg unless a test sets another.
    void SetDeleteConfirmer(std::unique_ptr<IDeleteConfirmer> confirmer);
    // Who answers the installer's questions for dropped files; the program's dialogs unless a
    // test sets others.
    void SetInstallDialogs(std::unique_ptr<IInstallDialogs> dialogs);
    // The entries of the selected file rows in ascending row order, folder rows left out.
    std::vector<CFileEntry*> SelectedEntries() const;
    // The same with the entries of selected deleted files' rows.
    std::vector<CFileEntry*> SelectedShownEntries() const;

    // Commands: none when the view does not handle the id (a routed command is then disabled),
    // otherwise whether it is enabled. RunCommand returns false for an id it does not handle.
    std::optional<bool> CommandState(int id) const;
    bool RunCommand(int id);

    // The items of the context menu for the current selection; empty when nothing is selected,
    // which means that no menu opens.
    std::vector<CMenuItem> ContextMenuItems() const;

    // Shell files dragged over the list, from a source that offers these actions: the effect
    // shown (IgnoreAction: refused); and their drop, with its outcome for the source:
    // CopyAction when they went to the installer, IgnoreAction when the drop was refused. The
    // drag events come here.
    Qt::DropAction ShellDragEffect(const QMimeData& data,
                                   Qt::DropActions offered = Qt::CopyAction) const;
    Qt::DropAction DropShellFiles(const QMimeData& data, Qt::DropActions offered = Qt::CopyAction);

    // The lowest-numbered selected row that is not a folder row; none without one.
    CFileEntry* FirstSelectedFileEntry() const;
    // Opens the entry's linked PC file (asking for a link when it has none) for a double click
    // and "Launch PC File...".
    void LaunchPcFile(const CFileEntry& entry);
    // The File Properties dialog for the entry; not shown with ORVANE_NONINTERACTIVE=1.
    void ShowProperties(const CFileEntry& entry);

    // Find by typing: the filter bar below the rows (Ctrl+F, or a character typed in the rows,
    // which it takes) narrows them to the names that contain its text, in any letter case;
    // Escape closes it and every row shows again. Listing another node closes it as well.
    void OpenFilterBar(const QString& typed = {});
    void CloseFilterBar();
    bool IsFilterBarOpen() const;
    CFilterBar& FilterBar() const { return *m_filterBar; }

    // The widths of the details columns, for the window's kept layout; widths of 0 or less
    // keep a column's width.
    std::vector<int> ColumnWidths() const;
    void SetColumnWidths(const std::vector<int>& widths);

    // What the rows show, for the frame's other panes and for tests.
    int RowCount() const;
    std::vector<int> SelectedRows() const;
    QAbstractItemModel* Model() const;
    QAbstractItemView* CurrentItemView() const;

signals:
    // A folder row was opened (double click, Enter): the tree selects that child folder of its
    // selected one.
    void ChildFolderOpened(std::uint32_t folderId);
    // Backspace: the tree selects the parent of its selected folder.
    void ParentFolderOpened();
    // The selection or the rows changed: the frame re-reads CommandState.
    void CommandStatesChanged();
    // The rows were built anew from the catalog, which may have changed: the frame counts the
    // changes waiting for the HotSync again. Narrowing the rows by name does not report it.
    void ListingRebuilt();

private:
    void BuildPresentations();
    void TakeCatalog();
    void AfterRebuild();
    // A double click or Enter on a row: a folder row opens the folder in the tree.
    void OpenRow(int row);
    // The context menu for the selected rows at the point; none without a selection.
    void ShowContextMenu(const QPoint& globalPos);
    // The Menu key: the current row's menu, selecting it first when it is not selected.
    void OnMenuKey();
    void StartDragOut();
    void OnDeleteKey();
    void ApplyNameFilter(const QString& text);
    // The entries that `entryAt` gives for the selected rows, in ascending row order.
    std::vector<CFileEntry*> EntriesOfSelectedRows(CFileEntry* (CFileRows::*entryAt)(int)
                                                       const) const;
    // Runs the change when a catalog is shown, then rebuilds the list at the top row it had.
    void KeepingTopRow(const std::function<void()>& change);

    IViewHost& m_host;
    bool m_bCatalogOk = false;
    int m_nViewMode = kLargeIcons;
    std::unique_ptr<CFileRows> m_rows;
    std::unique_ptr<CFileImages> m_images;
    std::unique_ptr<CItemViewHooks> m_hooks;
    std::unique_ptr<IDeleteConfirmer> m_deleteConfirmer;
    std::unique_ptr<IInstallDialogs> m_installDialogs;
    CFilesModel* m_model = nullptr;
    QStackedWidget* m_stack = nullptr;
    QListView* m_listView = nullptr;
    QTreeView* m_detailsView = nullptr;
    CFilterBar* m_filterBar = nullptr;
};
