/*
 * Shows the session's folders below a Device node and the fixed filters below a Filters node, and
 * turns the selected node into the list filter that FilterChosen sends out. Each item carries its
 * kind and folder id in data roles; NodeData reads them back for the command, menu, key and drag
 * handlers. Those handlers work on an explicit target item, which need not be the selected one.
 * m_bFilling is set while code alters items, so that OnItemChanged takes only the user's label
 * edits for renames. The constructor adds no items: PopulateTree does, and ReloadTree clears them
 * and calls it again.
 */
#include "desktop/views/gui/CFoldersView.h"

#include <array>
#include <unordered_map>

#include <QContextMenuEvent>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

#include "catalog/CFileCatalog.h"
#include "catalog/CFolderTree.h"
#include "desktop/install/gui/CQtInstallDialogs.h"
#include "desktop/session/CDesktopSession.h"
#include "desktop/views/CContextMenuChoice.h"
#include "desktop/views/CDragPayload.h"
#include "desktop/views/CDropRules.h"
#include "desktop/views/CFolderNameRule.h"
#include "desktop/views/CSiblingOrder.h"
#include "desktop/views/CommandIds.h"
#include "desktop/views/IViewHost.h"
#include "desktop/views/gui/ViewImages.h"
#include "desktop/views/gui/ViewInstaller.h"
#include "desktop/views/gui/ViewQtText.h"
#include "palm/DisplayText.h"
#include "platform/messagebox/CMessageBoxService.h"

namespace {

// MakeNodeItem sets both roles on every item it makes; an item without a valid kind is no node to
// NodeData.
constexpr int kKindRole = Qt::UserRole;
constexpr int kIdRole = Qt::UserRole + 1;
constexpr int kIconSize = 16;

enum TreeIcon : int {
    kIconOpenFolder = 103,
    kIconClosedFolder = 128,
    kIconFilters = 130,
    kIconDevice = 131,
};

// The thirteen node images, in the order of the image list.
constexpr std::array<int, 13> kImageOrder{kIconDevice,
                                          kIconClosedFolder,
                                          kIconOpenFolder,
                                          kIconFilters,
                                          133,
                                          134,
                                          136,
                                          135,
                                          137,
                                          138,
                                          139,
                                          140,
                                          141};

struct CFilterNode {
    int m_nKind;
    const char* m_szLabel;
    int m_nIconId;
};

// The order here is the display order below Filters. Each icon id must also stand in kImageOrder,
// because MakeNodeItem looks it up with at() among the icons BuildImages loaded.
constexpr std::array<CFilterNode, 9> kFilterNodes{{
    {kNodeApplications, "Applications", 133},
    {kNodeDocuments, "Documents", 136},
    {kNodeMemos, "Memos", 134},
    {kNodeSpreadsheets, "Spreadsheets", 135},
    {kNodeDatabases, "Databases", 139},
    {kNodePalmNet, "Palm.Net", 137},
    {kNodeOutlines, "Outlines", 140},
    {kNodeOtherFiles, "Other Files", 138},
    {kNodeUnassigned, "Unassigned", 141},
}};

// The image in both modes: the style would otherwise tint the selected one.
QIcon NodeIcon(int iconId, int selectedIconId) {
    QIcon icon(QPixmap::fromImage(TreeNodeImage(iconId, kIconSize)));
    icon.addPixmap(QPixmap::fromImage(TreeNodeImage(selectedIconId, kIconSize)), QIcon::Selected);
    return icon;
}

// The label as UTF-8 bytes, the form in which the ordering and naming rules take names.
std::string LabelBytes(const QTreeWidgetItem* item) {
    return item->text(0).toStdString();
}

// Reduces the mime data to the flags CDropRules decides on. DragEffectAt and DropAt both use it,
// so that the effect shown and the drop judge the same offer.
CDragOffer OfferOf(const QMimeData& data, Qt::DropActions offered) {
    return {data.hasFormat(CDragPayload::kFilesMimeType),
            data.hasFormat(CDragPayload::kFolderMimeType), data.hasUrls(),
            offered.testFlag(Qt::CopyAction)};
}

// The expanded items of the subtrees below the item.
std::vector<QTreeWidgetItem*> ExpandedBelow(QTreeWidgetItem* item) {
    std::vector<QTreeWidgetItem*> expanded;
    std::vector<QTreeWidgetItem*> pending{item};
    while (!pending.empty()) {
        QTreeWidgetItem* next = pending.back();
        pending.pop_back();
        for (int i = 0; i < next->childCount(); ++i) {
            QTreeWidgetItem* child = next->child(i);
            if (child->isExpanded()) {
                expanded.push_back(child);
            }
            // Pushed whether expanded or not, since a collapsed child can still hold expanded
            // ones. The starting item itself is never in the result.
            pending.push_back(child);
        }
    }
    return expanded;
}

} // namespace

CFoldersView::CFoldersView(IViewHost& host, QWidget* parent)
    : QTreeWidget(parent), m_host(host),
      m_installDialogs(std::make_unique<CQtInstallDialogs>(this)) {
    // Only notes whether the session has a folder tree; the items come with PopulateTree.
    m_bTreeOk = Tree() != nullptr;
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(true);
    setItemsExpandable(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // The platform's edit key or a click on the selected item opens the label editor. Items
    // without ItemIsEditable, which is every node but the user folders, do not react.
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    setDragEnabled(true);
    setAcceptDrops(true);
    // SetDropHighlight colours the target item instead.
    setDropIndicatorShown(false);
    setDragDropMode(QAbstractItemView::DragDrop);
    setIconSize(QSize(kIconSize, kIconSize));
    BuildImages();
    // m_bFilling does not hold this back, so a setCurrentItem from code sends a filter just as a
    // click does. When nothing is selected no filter goes out, but the command states are still
    // reported.
    connect(this, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (const auto node = GetSelectedNode()) {
            ApplySelection(*node);
        }
        emit CommandStatesChanged();
    });
    connect(this, &QTreeWidget::itemChanged, this, &CFoldersView::OnItemChanged);
    connect(this, &QTreeWidget::itemCollapsed, this, &CFoldersView::SelectVisibleAncestor);
}

CFoldersView::~CFoldersView() {
    blockSignals(true); // the file list may already be gone
    m_bFilling = true;
    clear();
}

void CFoldersView::BuildImages() {
    for (int iconId : kImageOrder) {
        // A folder shows the open folder while it is selected.
        m_icons[iconId] = NodeIcon(iconId, iconId == kIconClosedFolder ? kIconOpenFolder : iconId);
    }
}

// Asked of the session on each call and not kept, so that a reload leaves no stale pointer here.
// It is null when the session has no folder tree, which callers must check before use.
CFolderTree* CFoldersView::Tree() const {
    return m_host.Session().Folders();
}

// Accepts null, so the results of itemAt, currentItem and parent lookups can be passed in
// unchecked. The returned data is a copy and outlives the item.
std::optional<CTreeNodeData> CFoldersView::NodeData(const QTreeWidgetItem* item) {
    if (item == nullptr || !item->data(0, kKindRole).isValid()) {
        return std::nullopt;
    }
    return CTreeNodeData{item->data(0, kKindRole).toInt(),
                         item->data(0, kIdRole).value<std::uint32_t>()};
}

// The item belongs to the caller until it is added to the tree.
QTreeWidgetItem* CFoldersView::MakeNodeItem(const CTreeNodeData& node, const QString& label,
                                            int iconId) const {
    auto* item = new QTreeWidgetItem;
    item->setText(0, label);
    item->setData(0, kKindRole, node.m_nKind);
    item->setData(0, kIdRole, QVariant::fromValue(node.m_dwId));
    // A user folder always gets the closed folder image, whatever iconId says; its open image
    // comes from the icon's selected state.
    item->setIcon(0, m_icons.at(node.m_nKind == kNodeUserFolder ? kIconClosedFolder : iconId));
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDropEnabled;
    // Only user folders can be renamed and dragged. Every node accepts drops as far as Qt is
    // concerned; CDropRules decides which ones count.
    if (node.m_nKind == kNodeUserFolder) {
        flags |= Qt::ItemIsEditable | Qt::ItemIsDragEnabled;
    }
    item->setFlags(flags);
    return item;
}

QTreeWidgetItem* CFoldersView::AddRootItem(const CTreeNodeData& node, const QString& label,
                                           int iconId) {
    QTreeWidgetItem* item = MakeNodeItem(node, label, iconId);
    addTopLevelItem(item);
    // FindVisible enters only expanded items, so the children of a collapsed root could not be
    // selected by kind or id.
    item->setExpanded(true);
    return item;
}

// Puts the folder among its siblings at the place CSiblingOrder gives, comparing the labels as
// displayed and not the stored names. The position fits only while the present children are in
// that order already, which ResortRenameParent restores after a rename.
QTreeWidgetItem* CFoldersView::InsertFolderItem(QTreeWidgetItem* parent, std::uint32_t folderId,
                                                const std::string& name) {
    const QString label = QString::fromStdString(DisplayText(name));
    std::vector<std::string> siblings;
    for (int i = 0; i < parent->childCount(); ++i) {
        siblings.push_back(LabelBytes(parent->child(i)));
    }
    const std::size_t position = CSiblingOrder::InsertPosition(siblings, label.toStdString());
    QTreeWidgetItem* item = MakeNodeItem({kNodeUserFolder, folderId}, label, kIconClosedFolder);
    parent->insertChild(static_cast<int>(position), item);
    // The expanded state is kept by the tree, so it can be set only once the item has been
    // inserted.
    item->setExpanded(true);
    return item;
}

// Expects an empty tree, since it adds its two roots without clearing anything; ReloadTree clears
// first.
void CFoldersView::PopulateTree() {
    CFolderTree* tree = Tree();
    if (tree == nullptr) {
        return;
    }
    m_bFilling = true;
    m_deviceItem = AddRootItem({kNodeDevice, 0}, "Device", kIconDevice);
    std::unordered_map<std::uint32_t, QTreeWidgetItem*> items;
    // GetFirst and GetNext keep the position inside the tree object, so nothing in this loop may
    // start another walk of it.
    for (CFolderNode* node = tree->GetFirst(); node != nullptr; node = tree->GetNext()) {
        // A parent not seen before (a damaged folder.dat) puts the folder at the top level.
        const auto parent = items.find(node->m_dwParentId);
        // Parent id 0, which the Device item carries, is never looked up with success either, so
        // top-level folders land here too. With folder 3 (parent 0) followed by folder 5 (parent
        // 3), 3 goes below Device and 5 below 3.
        QTreeWidgetItem* parentItem = parent != items.end() ? parent->second : m_deviceItem;
        items[node->m_dwFolderId] =
            InsertFolderItem(parentItem, node->m_dwFolderId, node->m_strName);
    }
    QTreeWidgetItem* filters = AddRootItem({kNodeFilters, 0}, "Filters", kIconFilters);
    for (const CFilterNode& node : kFilterNodes) {
        filters->addChild(
            MakeNodeItem({node.m_nKind, 0}, QString::fromLatin1(node.m_szLabel), node.m_nIconId));
    }
    m_bFilling = false;
    // The fallback comes first: SelectSavedNode changes nothing when the saved node is not found,
    // and Applications then stays selected.
    SelectNodeOfKind(kNodeApplications);
    SelectSavedNode();
}

void CFoldersView::SelectSavedNode() {
    SelectNode({m_host.SavedNodeKind(), m_host.SavedNodeId()});
}

// The id matters only for user folders; every other node is found by its kind alone.
void CFoldersView::SelectNode(const CTreeNodeData& node) {
    if (node.m_nKind == kNodeUserFolder) {
        SelectFolderById(node.m_dwId);
    } else {
        SelectNodeOfKind(node.m_nKind);
    }
}

bool CFoldersView::ReloadTree() {
    m_bFilling = true;
    clear();
    // clear() has deleted the items. A highlight pointer left behind would make the next
    // SetDropHighlight write to a deleted item.
    m_deviceItem = nullptr;
    m_dropHighlight = nullptr;
    m_bFilling = false;
    m_bTreeOk = Tree() != nullptr;
    if (m_bTreeOk) {
        PopulateTree();
    }
    return m_bTreeOk;
}

// Builds the filter from the node and the host's present settings, so applying the same node again
// picks up a changed storage selector or hidden-files setting.
void CFoldersView::ApplySelection(const CTreeNodeData& node) {
    const int storage = m_host.StorageSelector();
    CListFilter filter;
    filter.m_nKind = node.m_nKind;
    // A selector outside the range from RAM to the second card counts as everywhere.
    filter.m_nStorage =
        storage >= kStorageRam && storage <= kStorageCard2 ? storage : kStorageEverywhere;
    filter.m_bShowHidden = m_host.ShowHidden() ? 1 : 0;
    filter.m_dwFolderId = node.m_dwId;
    // Kept before the signal goes out; MoveFolderFiles starts from it later.
    m_currentFilter = filter;
    emit FilterChosen(filter);
}

// Sends the selected node's filter again, which makes the list rebuild. Without a selected node
// nothing happens.
void CFoldersView::RefreshList() {
    if (const auto node = GetSelectedNode()) {
        ApplySelection(*node);
    }
}

std::optional<CTreeNodeData> CFoldersView::GetSelectedNode() const {
    const QList<QTreeWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? std::nullopt : NodeData(selected.front());
}

// Finds only what could be seen by scrolling: a folder inside a collapsed branch gives null, and
// the Select functions then leave the selection as it is.
QTreeWidgetItem* CFoldersView::FindVisible(const CTreeNodeData& node) const {
    // Depth first in display order, entering only expanded items.
    std::vector<QTreeWidgetItem*> pending;
    // Pushed in reverse because the last one pushed is taken first: with Device and Filters as
    // roots, Filters goes in first and Device is looked at first. The children below are pushed
    // the same way.
    for (int i = topLevelItemCount() - 1; i >= 0; --i) {
        pending.push_back(topLevelItem(i));
    }
    while (!pending.empty()) {
        QTreeWidgetItem* item = pending.back();
        pending.pop_back();
        const auto data = NodeData(item);
        // Ids are compared for user folders only, which lets FindNodeItem pass 0 for the other
        // kinds.
        if (data && data->m_nKind == node.m_nKind &&
            (node.m_nKind != kNodeUserFolder || data->m_dwId == node.m_dwId)) {
            return item;
        }
        if (item->isExpanded()) {
            for (int i = item->childCount() - 1; i >= 0; --i) {
                pending.push_back(item->child(i));
            }
        }
    }
    return nullptr;
}

QTreeWidgetItem* CFoldersView::FindFolderItem(std::uint32_t folderId) const {
    return FindVisible({kNodeUserFolder, folderId});
}

QTreeWidgetItem* CFoldersView::FindNodeItem(int kind) const {
    return FindVisible({kind, 0});
}

void CFoldersView::SelectFolderById(std::uint32_t folderId) {
    if (QTreeWidgetItem* item = FindFolderItem(folderId)) {
        setCurrentItem(item);
    }
}

void CFoldersView::SelectNodeOfKind(int kind) {
    if (QTreeWidgetItem* item = FindNodeItem(kind)) {
        setCurrentItem(item);
    }
}

// Moves the selection out of a collapsed branch, so that the list never shows a node the user
// cannot see in the tree.
void CFoldersView::SelectVisibleAncestor() {
    const QList<QTreeWidgetItem*> selected = selectedItems();
    if (selected.isEmpty()) {
        return;
    }
    QTreeWidgetItem* shown = selected.front();
    // Climbs all the way up and keeps the outermost collapsed ancestor. With C selected in Device
    // > A > B > C and both A and B collapsed, shown becomes B, then A, and A is selected.
    for (QTreeWidgetItem* parent = shown->parent(); parent != nullptr; parent = parent->parent()) {
        if (!parent->isExpanded()) {
            shown = parent;
        }
    }
    // When every ancestor is expanded the selection is left alone, and no filter is sent again.
    if (shown != selected.front()) {
        setCurrentItem(shown);
    }
}

void CFoldersView::OpenChildFolder(std::uint32_t folderId) {
    QTreeWidgetItem* selected = currentItem();
    if (selected == nullptr) {
        return;
    }
    // Only direct children of the current item are looked at. They are walked here and not through
    // FindVisible, so a child of a collapsed folder is found too.
    for (int i = 0; i < selected->childCount(); ++i) {
        QTreeWidgetItem* child = selected->child(i);
        const auto data = NodeData(child);
        if (data && data->m_nKind == kNodeUserFolder && data->m_dwId == folderId) {
            ApplySelection(*data);
            setCurrentItem(child);
            return;
        }
    }
}

void CFoldersView::OpenParentFolder() {
    QTreeWidgetItem* selected = currentItem();
    const auto node = NodeData(selected);
    if (node && node->m_nKind == kNodeUserFolder && selected->parent() != nullptr) {
        // Selecting the parent sends the parent's filter first; the signal after it names the
        // folder just left, by then a row of the parent's listing. A top-level folder leads to
        // Device, and Device itself leads nowhere.
        setCurrentItem(selected->parent());
        emit ParentFolderEntered(node->m_dwId);
    }
}

// Three answers: no value for an id this view does not handle, false for one it handles but the
// selection does not allow, true for an enabled one.
std::optional<bool> CFoldersView::CommandState(int id) const {
    const auto node = GetSelectedNode();
    const bool folder = node && node->m_nKind == kNodeUserFolder;
    switch (id) {
    case ID_FOLDER_NEW:
        return folder || (node && node->m_nKind == kNodeDevice);
    case ID_FOLDER_RENAME:
    case ID_FOLDER_DELETE:
    case ID_INSTALL_FILE:
    case ID_MOVE_TO_RAM:
    case ID_MOVE_TO_CARD:
    case ID_TREE_MOVE_TO_RAM:
    case ID_TREE_MOVE_TO_CARD1:
    case ID_TREE_MOVE_TO_CARD2:
        return folder;
    case ID_FOLDER_EXPAND_ALL:
    case ID_FOLDER_COLLAPSE_ALL:
    case ID_MOVE_TO_CARD1:
    case ID_MOVE_TO_CARD2:
        // True whatever is selected; for the two card moves MoveTargetFiles ignores a target that
        // is not a user folder.
        return true;
    default:
        return std::nullopt;
    }
}

bool CFoldersView::RunCommand(int id) {
    // Only tests that the id is handled here, not that it is enabled. A disabled command therefore
    // returns true as well, and the functions behind RunOnTarget check the target's kind
    // themselves.
    if (!CommandState(id).has_value()) {
        return false;
    }
    if (id == ID_FOLDER_EXPAND_ALL) {
        expandAll();
        return true;
    }
    if (id == ID_FOLDER_COLLAPSE_ALL) {
        collapseAll(); // reports no single item collapsed
        SelectVisibleAncestor();
        return true;
    }
    const QList<QTreeWidgetItem*> selected = selectedItems();
    RunOnTarget(id, selected.isEmpty() ? nullptr : selected.front());
    return true;
}

// Takes the target as a parameter because the context menu acts on the item under the pointer
// while another may be selected; RunCommand passes the selected item.
void CFoldersView::RunOnTarget(int id, QTreeWidgetItem* target) {
    const auto node = NodeData(target);
    if (!node) {
        return;
    }
    switch (id) {
    case ID_FOLDER_NEW:
        NewFolder(target);
        break;
    case ID_FOLDER_RENAME:
        if (node->m_nKind == kNodeUserFolder) {
            editItem(target);
        }
        break;
    case ID_FOLDER_DELETE:
        DeleteFolder(target);
        break;
    case ID_MOVE_TO_RAM:
    case ID_TREE_MOVE_TO_RAM:
        MoveTargetFiles(target, kStorageRam);
        break;
    // The plain card command means the first card, as its numbered forms do.
    case ID_MOVE_TO_CARD1:
    case ID_MOVE_TO_CARD:
    case ID_TREE_MOVE_TO_CARD1:
        MoveTargetFiles(target, kStorageCard1);
        break;
    case ID_MOVE_TO_CARD2:
    case ID_TREE_MOVE_TO_CARD2:
        MoveTargetFiles(target, kStorageCard2);
        break;
    case ID_INSTALL_FILE:
        InstallFiles(target);
        break;
    default:
        break;
    }
}

// Empty for null, for the Filters root and for the filter nodes; ShowContextMenu then opens no
// menu.
std::vector<CMenuItem> CFoldersView::ContextMenuItems(const QTreeWidgetItem* item) const {
    const auto node = NodeData(item);
    if (!node || (node->m_nKind != kNodeUserFolder && node->m_nKind != kNodeDevice)) {
        return {};
    }
    return CContextMenuChoice::FoldersMenu(CCardSlots::Of(m_host.Session()),
                                           node->m_nKind == kNodeDevice);
}

void CFoldersView::NewFolder(QTreeWidgetItem* target) {
    const auto node = NodeData(target);
    CFolderTree* tree = Tree();
    if (!node || tree == nullptr ||
        (node->m_nKind != kNodeUserFolder && node->m_nKind != kNodeDevice)) {
        return;
    }
    // For Device the id is 0, which makes the new folder a top-level one.
    const std::string name = CFolderNameRule::NewFolderName(*tree, node->m_dwId);
    const std::uint32_t folderId = tree->CreateFolder(node->m_dwId, name);
    // An id of 0 means that no folder was created, so the tree gets no item.
    if (folderId == 0) {
        return;
    }
    m_bFilling = true;
    QTreeWidgetItem* item = InsertFolderItem(target, folderId, name);
    m_bFilling = false;
    // The target may have been collapsed, and the label editor needs a visible item.
    target->setExpanded(true);
    emit FolderTreeChanged();
    scrollToItem(item);
    // The folder exists already under its proposed name. What the user types arrives in
    // OnItemChanged as a rename, and Escape keeps the proposed name.
    editItem(item);
}

void CFoldersView::DeleteFolder(QTreeWidgetItem* target) {
    const auto node = NodeData(target);
    if (!node || node->m_nKind != kNodeUserFolder || Tree() == nullptr) {
        return;
    }
    if (!AskYesNo("Delete Folder(s)?")) {
        return;
    }
    m_host.Session().DeleteFolder(node->m_dwId);
    // The highlight may rest on the target or on an item below it, and deleting the target deletes
    // its whole subtree, so it is cleared first.
    SetDropHighlight(nullptr);
    delete target;
    // Needed even when the deleted folder was not the selected one, because the selected node may
    // list it as a row.
    RefreshList();
}

void CFoldersView::MoveFolderFiles(std::uint32_t folderId, int storage, CListFilter& filter) {
    // Everything but the folder id stays as the list last had it, so the storage and hidden
    // settings in force carry over.
    filter = m_currentFilter;
    filter.m_dwFolderId = folderId;
    m_host.Session().MoveFolderFiles(folderId, static_cast<std::uint16_t>(storage), filter);
}

void CFoldersView::MoveTargetFiles(QTreeWidgetItem* target, int storage) {
    const auto node = NodeData(target);
    if (!node || node->m_nKind != kNodeUserFolder) {
        return;
    }
    CListFilter filter;
    MoveFolderFiles(node->m_dwId, storage, filter);
    // The list shows the queued state; when it lists the moved folder its filter is the filled
    // one.
    emit FilesMoved();
}

void CFoldersView::InstallFiles(QTreeWidgetItem* target) {
    const auto node = NodeData(target);
    // The install runs inside this condition, and only for a user folder. A result of 0 leaves the
    // list as it is.
    if (node && node->m_nKind == kNodeUserFolder &&
        InstallFromView(m_host, *m_installDialogs, [&](CFileInstaller& installer) {
            return installer.InstallFiles(node->m_dwId);
        }) != 0) {
        RefreshList();
    }
}

void CFoldersView::InstallHandedFiles(const std::vector<std::string>& paths) {
    const auto node = GetSelectedNode();
    // With a filter node, Device or nothing selected, the files go in with folder id 0.
    const std::uint32_t folderId = node && node->m_nKind == kNodeUserFolder ? node->m_dwId : 0;
    InstallFromView(m_host, *m_installDialogs, [&](CFileInstaller& installer) {
        return installer.InstallEach(folderId, paths);
    });
    RefreshList();
}

void CFoldersView::SetInstallDialogs(std::unique_ptr<IInstallDialogs> dialogs) {
    m_installDialogs = std::move(dialogs);
}

// Qt reports every data change of an item here, colours included, not just label edits. The checks
// let through only a changed label of a user folder that still exists in the folder tree.
void CFoldersView::OnItemChanged(QTreeWidgetItem* item, int) {
    const auto node = NodeData(item);
    CFolderTree* tree = Tree();
    if (m_bFilling || !node || node->m_nKind != kNodeUserFolder || tree == nullptr) {
        return;
    }
    const CFolderNode* folder = tree->FindNode(node->m_dwId);
    const std::string text = LabelBytes(item);
    // The label holds the display form of the name, so it is compared with the display form.
    // Comparing with the stored bytes would take an untouched label for a rename whenever the two
    // forms differ.
    if (folder == nullptr || DisplayText(folder->m_strName) == text) {
        return;
    }
    // An empty name keeps the old one, as Escape would; a name the handheld cannot keep is
    // refused once the edit has ended.
    const std::optional<std::string> refusal =
        text.empty() ? std::nullopt
                     : CFolderNameRule::Refusal(text, *tree, folder->m_dwParentId, node->m_dwId);
    if (text.empty() || refusal) {
        // Restoring the text raises itemChanged again; the flag makes that nested call return at
        // once.
        m_bFilling = true;
        item->setText(0, QString::fromStdString(DisplayText(folder->m_strName)));
        m_bFilling = false;
        if (refusal) {
            // The message is copied into the call because refusal is gone by the time the queued
            // call runs.
            QMetaObject::invokeMethod(
                this, [message = *refusal] { ShowMessageBox(message); }, Qt::QueuedConnection);
        }
        return;
    }
    tree->RenameFolder(node->m_dwId, text);
    // A persistent index becomes invalid when its item is removed, so a reload before the queued
    // call leaves nothing to sort and no dangling pointer.
    m_renameParent = indexFromItem(item->parent());
    // Queued because sorting takes the renamed item out of the tree, which must wait until Qt has
    // finished reporting the edit of that item.
    QMetaObject::invokeMethod(this, &CFoldersView::ResortRenameParent, Qt::QueuedConnection);
}

void CFoldersView::ResortRenameParent() {
    QTreeWidgetItem* parent = m_renameParent.isValid() ? itemFromIndex(m_renameParent) : nullptr;
    // Cleared at once, so that a second queued call after two quick renames finds no parent and
    // returns.
    m_renameParent = QPersistentModelIndex();
    if (parent == nullptr) {
        return;
    }
    std::vector<std::string> names;
    for (int i = 0; i < parent->childCount(); ++i) {
        names.push_back(LabelBytes(parent->child(i)));
    }
    const std::vector<std::size_t> order = CSiblingOrder::SortedOrder(names);
    // Both are noted before the children are taken out, which loses the expanded states and can
    // move the current item elsewhere.
    QTreeWidgetItem* selected = currentItem();
    const std::vector<QTreeWidgetItem*> expanded = ExpandedBelow(parent);
    const QList<QTreeWidgetItem*> children = parent->takeChildren();
    QList<QTreeWidgetItem*> sorted;
    for (std::size_t index : order) {
        // order lists old positions: {2, 0, 1} puts the third child first, followed by the first
        // and the second. It must name each child exactly once, since the children taken out
        // belong to no tree until they are added again.
        sorted.push_back(children[static_cast<qsizetype>(index)]);
    }
    m_bFilling = true;
    parent->addChildren(sorted);
    // Taking the children out collapses them; they are shown as they were.
    for (QTreeWidgetItem* item : expanded) {
        item->setExpanded(true);
    }
    m_bFilling = false;
    if (selected != nullptr) {
        // Undoes any move of the current item that taking the children out caused.
        setCurrentItem(selected);
    }
    emit FolderTreeChanged();
}

// Keeps at most one item coloured, and null removes the colour. Whoever deletes items must clear
// the highlight or reset its pointer beforehand or right afterwards, as DeleteFolder and
// ReloadTree do.
void CFoldersView::SetDropHighlight(QTreeWidgetItem* item) {
    if (item == m_dropHighlight) {
        return;
    }
    // Colouring an item is no label edit.
    const bool wasFilling = m_bFilling;
    m_bFilling = true;
    if (m_dropHighlight != nullptr) {
        // An invalid value removes the item's own colour, and the view's palette applies again.
        m_dropHighlight->setData(0, Qt::BackgroundRole, QVariant());
        m_dropHighlight->setData(0, Qt::ForegroundRole, QVariant());
    }
    m_dropHighlight = item;
    if (item != nullptr) {
        item->setBackground(0, palette().highlight());
        item->setForeground(0, palette().highlightedText());
    }
    m_bFilling = wasFilling;
}

void CFoldersView::mousePressEvent(QMouseEvent* event) {
    // A right press never moves the selection: the list keeps showing the selected node while
    // the menu acts on the item under the pointer, which the drop-target highlight marks.
    if (event->button() != Qt::RightButton) {
        QTreeWidget::mousePressEvent(event);
        return;
    }
    ShowContextMenu(itemAt(event->position().toPoint()), event->globalPosition().toPoint());
}

void CFoldersView::ShowContextMenu(QTreeWidgetItem* target, const QPoint& globalPos) {
    const std::vector<CMenuItem> items = ContextMenuItems(target);
    if (items.empty()) {
        return;
    }
    const auto node = NodeData(target);
    // node has a value here, since ContextMenuItems returns nothing without one. The menu of
    // Device opens without a highlight.
    SetDropHighlight(node->m_nKind == kNodeUserFolder ? target : nullptr);
    QMenu menu(this);
    AddMenuItems(menu, items);
    QAction* chosen = menu.exec(globalPos);
    // Cleared before the command runs, as the command may delete the target.
    SetDropHighlight(nullptr);
    if (chosen != nullptr) {
        RunOnTarget(chosen->data().toInt(), target);
    }
}

void CFoldersView::keyPressEvent(QKeyEvent* event) {
    // While a label is being edited, Backspace and the Menu key belong to the editor.
    if (state() != QAbstractItemView::EditingState) {
        if (event->key() == Qt::Key_Backspace) {
            OpenParentFolder();
            return;
        }
        if (IsContextMenuKey(*event)) {
            ShowContextMenu(currentItem(), MenuPointAt(*this, currentIndex()));
            return;
        }
    }
    QTreeWidget::keyPressEvent(event);
}

void CFoldersView::contextMenuEvent(QContextMenuEvent* event) {
    // The Menu key's press opened the menu already; the event the window system makes of it
    // goes no further.
    if (event->reason() == QContextMenuEvent::Keyboard) {
        event->accept();
        return;
    }
    QTreeWidget::contextMenuEvent(event);
}

void CFoldersView::keyReleaseEvent(QKeyEvent* event) {
    const auto node = GetSelectedNode();
    // Delete on the keypad, Delete on a node that is no user folder and Delete during a label edit
    // all go on to the base class.
    if (event->key() == Qt::Key_Delete && !(event->modifiers() & Qt::KeypadModifier) && node &&
        node->m_nKind == kNodeUserFolder && state() != QAbstractItemView::EditingState) {
        DeleteFolder(selectedItems().front());
        return;
    }
    QTreeWidget::keyReleaseEvent(event);
}

// Replaces the base class's drag, which would remove the dragged item itself after a move. Here
// the drop changes the folder tree and DropAt rebuilds the items from it, so the result of exec is
// not needed.
void CFoldersView::startDrag(Qt::DropActions) {
    const auto node = NodeData(currentItem());
    if (!node || node->m_nKind != kNodeUserFolder) {
        return;
    }
    auto* data = new QMimeData;
    data->setData(CDragPayload::kFolderMimeType,
                  QByteArray::fromStdString(CDragPayload::EncodeFolder(node->m_dwId)));
    // The drag object takes over the mime data.
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    drag->exec(Qt::MoveAction, Qt::MoveAction);
}

// Besides giving the effect it moves the highlight, so it has to run for each drag movement. Over
// empty space there is no node: kind 0 is passed along with false, and no item is highlighted.
Qt::DropAction CFoldersView::DragEffectAt(const QPoint& pos, const QMimeData& data,
                                          Qt::DropActions offered) {
    QTreeWidgetItem* item = itemAt(pos);
    const auto node = NodeData(item);
    const CTreeFeedback feedback = CDropRules::TreeFeedback(
        node.has_value(), node ? node->m_nKind : 0, OfferOf(data, offered));
    SetDropHighlight(feedback.m_bHighlight ? item : nullptr);
    return ToDropAction(feedback.m_effect);
}

void CFoldersView::ShowFeedback(QDragMoveEvent* event) {
    const Qt::DropAction action =
        DragEffectAt(event->position().toPoint(), *event->mimeData(), event->possibleActions());
    if (action == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    event->setDropAction(action);
    event->accept();
}

void CFoldersView::dragEnterEvent(QDragEnterEvent* event) {
    // Entering is always accepted, so that moving over other items keeps asking for feedback.
    ShowFeedback(event);
    event->accept();
}

void CFoldersView::dragMoveEvent(QDragMoveEvent* event) {
    ShowFeedback(event);
}

void CFoldersView::dragLeaveEvent(QDragLeaveEvent*) {
    SetDropHighlight(nullptr);
}

void CFoldersView::dropEvent(QDropEvent* event) {
    // DropAt does the work first, and the action it returns is then reported to the drag's source.
    FinishDrop(*event,
               DropAt(event->position().toPoint(), *event->mimeData(), event->possibleActions()));
}

Qt::DropAction CFoldersView::DropAt(const QPoint& pos, const QMimeData& data,
                                    Qt::DropActions offered) {
    const auto node = NodeData(itemAt(pos));
    CFolderTree* tree = Tree();
    // Cleared before anything else, so that no colour remains behind a message box or on an item
    // that ReloadTree deletes.
    SetDropHighlight(nullptr);
    if (!node || tree == nullptr) {
        return Qt::IgnoreAction;
    }
    const CDragOffer offer = OfferOf(data, offered);
    // Stays 0 when the drag carries no folder.
    std::uint32_t draggedFolder = 0;
    if (offer.m_bFolder) {
        const auto decoded =
            CDragPayload::DecodeFolder(data.data(CDragPayload::kFolderMimeType).toStdString());
        if (!decoded) {
            return Qt::IgnoreAction; // another process's folder id means nothing here
        }
        draggedFolder = *decoded;
    }
    // TreeDrop only decides; the cases below carry the decision out and return what the source is
    // told.
    const CTreeDropAction action =
        CDropRules::TreeDrop(node->m_nKind, node->m_dwId, offer, draggedFolder, *tree);
    switch (action.m_kind) {
    case CTreeDropAction::kRefuse:
        if (!action.m_strMessage.empty()) {
            ShowMessageBox(action.m_strMessage);
        }
        return Qt::IgnoreAction;
    case CTreeDropAction::kFileEntries:
        if (CFileCatalog* catalog = m_host.Session().Catalog()) {
            const auto entries = CDragPayload::DecodeFiles(
                data.data(CDragPayload::kFilesMimeType).toStdString(), *catalog);
            // A payload that does not decode is treated as an empty list of entries.
            m_host.Session().FileEntries(node->m_dwId,
                                         entries.value_or(std::vector<CFileEntry*>{}));
        }
        return Qt::MoveAction;
    case CTreeDropAction::kMoveFolder:
        // Device stands for parent id 0, the top level. A refused move returns before any item is
        // touched.
        if (!tree->MoveFolder(draggedFolder, node->m_nKind == kNodeDevice ? 0 : node->m_dwId)) {
            return Qt::IgnoreAction;
        }
        {
            // The tree is made anew; the user stays on the node they were on, which lists the
            // folders as they are now.
            const std::optional<CTreeNodeData> selected = GetSelectedNode();
            // Painting is held back so that the empty tree and the passing selections made while
            // it is filled do not flicker.
            setUpdatesEnabled(false);
            // PopulateTree selects the saved node on the way, and SelectNode then replaces it. The
            // selection was kept as kind and id because the reload deletes every item.
            if (ReloadTree() && selected) {
                SelectNode(*selected);
            }
            setUpdatesEnabled(true);
        }
        return Qt::MoveAction;
    case CTreeDropAction::kInstall:
        InstallFromView(m_host, *m_installDialogs, [&](CFileInstaller& installer) {
            return installer.InstallEach(node->m_dwId, DroppedPaths(data));
        });
        // Sent whatever the installer returned, so that a list showing this folder is rebuilt.
        emit FolderFilesAdded(node->m_dwId);
        // The files stay where they are: the install queue and the card route take copies.
        return Qt::CopyAction;
    // Refused without a message, unlike kRefuse, which may bring one.
    case CTreeDropAction::kSameFolder:
        break;
    }
    return Qt::IgnoreAction;
}
