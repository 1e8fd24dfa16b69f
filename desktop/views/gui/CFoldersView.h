#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <QIcon>
#include <QPersistentModelIndex>
#include <QTreeWidget>

#include "catalog/CListFilter.h"
#include "desktop/views/CMenuItem.h"
#include "desktop/views/CTreeNodeData.h"

class QMimeData;
class CFolderTree;
class IViewHost;
class IInstallDialogs;

// The left-hand pane: the user's folders under "Device", then "Filters" with its nine category
// nodes. Selecting a node hands the file list the filter for it (FilterChosen). Folders are
// created, renamed, deleted and moved here, and entries dragged from the list are filed by dropping
// them on one.
//
// The tree shows the folder tree of the host's session; the frame must not show a view whose
// IsTreeOk is false. The frame calls PopulateTree once both panes exist.
class CFoldersView : public QTreeWidget {
    Q_OBJECT

public:
    explicit CFoldersView(IViewHost& host, QWidget* parent = nullptr);
    ~CFoldersView() override;

    bool IsTreeOk() const { return m_bTreeOk; }

    // Fills the tree, selects "Applications", then the selection saved in the settings record.
    void PopulateTree();
    // Fills the tree anew from the folder tree of the host's session; false without one.
    bool ReloadTree();

    // Builds the filter for the node from the View menu marks and hands it to the file list.
    void ApplySelection(const CTreeNodeData& node);
    // ApplySelection for the selected item; nothing without one.
    void RefreshList();
    std::optional<CTreeNodeData> GetSelectedNode() const;
    // The last filter handed to the file list.
    const CListFilter& CurrentFilter() const { return m_currentFilter; }

    // Select the first item, in display order among the visible items, of that folder id or of
    // that node kind; nothing when there is none.
    void SelectFolderById(std::uint32_t folderId);
    void SelectNodeOfKind(int kind);
    // The item of the node, a folder by its id, any other node by its kind.
    void SelectNode(const CTreeNodeData& node);
    // Selects the node saved in the settings record, when the tree shows it.
    void SelectSavedNode();
    // Selects the direct child of the selected item that carries the folder id.
    void OpenChildFolder(std::uint32_t folderId);
    // Selects the parent of the selected folder: its parent folder, or Device for a top-level
    // one. Nothing for any other node.
    void OpenParentFolder();

    // Queues the moves of the folder's files to storage 0, 1 or 2 (the session's). The filter
    // is filled with the selected node's kind, storage selector and hidden flag and the
    // folder's id; the list is left to the caller.
    void MoveFolderFiles(std::uint32_t folderId, int storage, CListFilter& filter);

    // Who answers the installer's questions for Install File and dropped files; the program's
    // dialogs unless a test sets others.
    void SetInstallDialogs(std::unique_ptr<IInstallDialogs> dialogs);
    // Installs files handed to the program (its command line, a later start of it, as "Open
    // With" gives them) into the selected folder, or unfiled when no user folder is selected;
    // the list is rebuilt afterwards.
    void InstallHandedFiles(const std::vector<std::string>& paths);

    // Commands: none when the view does not handle the id, otherwise whether it is enabled.
    // RunCommand acts on the selected item and returns false for an id it does not handle.
    std::optional<bool> CommandState(int id) const;
    bool RunCommand(int id);

    // The context menu items for the item; empty when that item gets no menu.
    std::vector<CMenuItem> ContextMenuItems(const QTreeWidgetItem* item) const;

    // The item of a folder or of another node; none when there is no such item.
    QTreeWidgetItem* FindFolderItem(std::uint32_t folderId) const;
    QTreeWidgetItem* FindNodeItem(int kind) const;
    // The item shown with the drop-target highlight, or none.
    QTreeWidgetItem* DropHighlightItem() const { return m_dropHighlight; }
    static std::optional<CTreeNodeData> NodeData(const QTreeWidgetItem* item);

    // What a drag over the point (in viewport coordinates) shows, setting the drop-target
    // highlight; and the drop there, with its outcome for the source: CopyAction for installed
    // shell files, MoveAction for refiled entries and a moved folder, IgnoreAction when
    // nothing was done. The drag events come here.
    // The source offers these actions.
    Qt::DropAction DragEffectAt(const QPoint& pos, const QMimeData& data,
                                Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction);
    Qt::DropAction DropAt(const QPoint& pos, const QMimeData& data,
                          Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction);

signals:
    // The filter for the selected node, for the file list to show (CFilesView::SetFilter).
    void FilterChosen(const CListFilter& filter);
    // Moves of the files of a folder were queued: the file list rebuilds its listing, whatever
    // it shows, as a category or storage listing may hold the moved files as well.
    void FilesMoved();
    // Files were installed into the folder (CFilesView::FollowFolderFiles).
    void FolderFilesAdded(std::uint32_t folderId);
    // Folders were created or renamed (CFilesView::FollowFolderTree).
    void FolderTreeChanged();
    // The parent of a folder was selected (OpenParentFolder): the file list marks the folder
    // just left among its rows.
    void ParentFolderEntered(std::uint32_t leftFolderId);
    // The selection changed: the frame re-reads CommandState.
    void CommandStatesChanged();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void BuildImages();
    CFolderTree* Tree() const;
    QTreeWidgetItem* MakeNodeItem(const CTreeNodeData& node, const QString& label,
                                  int iconId) const;
    QTreeWidgetItem* AddRootItem(const CTreeNodeData& node, const QString& label, int iconId);
    QTreeWidgetItem* FindVisible(const CTreeNodeData& node) const;
    QTreeWidgetItem* InsertFolderItem(QTreeWidgetItem* parent, std::uint32_t folderId,
                                      const std::string& name);
    void NewFolder(QTreeWidgetItem* target);
    void DeleteFolder(QTreeWidgetItem* target);
    void MoveTargetFiles(QTreeWidgetItem* target, int storage);
    // Install File: the files picked go into the target folder.
    void InstallFiles(QTreeWidgetItem* target);
    void RunOnTarget(int id, QTreeWidgetItem* target);
    void OnItemChanged(QTreeWidgetItem* item, int column);
    void ResortRenameParent();
    // The context menu of the item at the point, which its command then acts on.
    void ShowContextMenu(QTreeWidgetItem* target, const QPoint& globalPos);
    // Moves a selection that collapsed parents hide up to the highest of them, which is in
    // sight.
    void SelectVisibleAncestor();
    void SetDropHighlight(QTreeWidgetItem* item);
    void ShowFeedback(QDragMoveEvent* event);

    IViewHost& m_host;
    std::unique_ptr<IInstallDialogs> m_installDialogs;
    bool m_bTreeOk = false;
    CListFilter m_currentFilter;
    std::unordered_map<int, QIcon> m_icons; // by icon id
    QTreeWidgetItem* m_deviceItem = nullptr;
    QTreeWidgetItem* m_dropHighlight = nullptr;
    // Kept as an index, which forgets an item deleted before the deferred re-sort runs.
    QPersistentModelIndex m_renameParent;
    bool m_bFilling = false;
};
