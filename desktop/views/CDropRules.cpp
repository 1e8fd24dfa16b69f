#include "desktop/views/CDropRules.h"

#include "catalog/CFolderTree.h"
#include "catalog/NodeKind.h"

namespace {

const std::string kDropRules =
    "\n\nRules for dragging & dropping files into Orvane:\n1. Select a Folder in the Folder Tree "
    "and then drag & drop files to the main list.\nor\n2. Drag files over any non-filter Folder "
    "in the Folder Tree and drop the files.";

// Shell files alone, from a source that would delete them once they were installed.
bool IsUninstallable(const CDragOffer& offer) {
    return offer.m_bFileList && !offer.m_bFiles && !offer.m_bFolder && !offer.m_bCopyAllowed;
}

} // namespace

std::string CDropRules::ListFilterMessage() {
    return "You cannot drag & drop files onto the main list when a Filter is active!" + kDropRules;
}

std::string CDropRules::TreeFilterMessage() {
    return "You cannot drag & drop files onto a Filter node!" + kDropRules;
}

std::string CDropRules::SubfolderMessage() {
    return "Cannot move folder: The destination folder is a subfolder of the source folder.";
}

DropEffect CDropRules::ListFeedback(int filterKind, bool hasFileList, bool copyAllowed) {
    if (!hasFileList) {
        return DropEffect::kNone;
    }
    if (filterKind != kNodeUserFolder) {
        return DropEffect::kMove;
    }
    return copyAllowed ? DropEffect::kCopy : DropEffect::kNone;
}

CTreeFeedback CDropRules::TreeFeedback(bool hasItem, int itemKind, const CDragOffer& offer) {
    if (!hasItem) {
        return {};
    }
    if (itemKind == kNodeUserFolder) {
        return IsUninstallable(offer) ? CTreeFeedback{} : CTreeFeedback{DropEffect::kCopy, true};
    }
    if (offer.m_bFolder) {
        return itemKind == kNodeDevice ? CTreeFeedback{DropEffect::kMove, true} : CTreeFeedback{};
    }
    return offer.m_bFiles ? CTreeFeedback{} : CTreeFeedback{DropEffect::kMove, false};
}

CTreeDropAction CDropRules::TreeDrop(int itemKind, std::uint32_t itemId, const CDragOffer& offer,
                                     std::uint32_t draggedFolderId, const CFolderTree& tree) {
    const bool folderOnDevice = itemKind == kNodeDevice && offer.m_bFolder && !offer.m_bFiles;
    if (itemKind != kNodeUserFolder && !folderOnDevice) {
        return {CTreeDropAction::kRefuse, TreeFilterMessage()};
    }
    if (offer.m_bFiles) {
        return {CTreeDropAction::kFileEntries, {}};
    }
    if (offer.m_bFolder) {
        const std::uint32_t target = itemKind == kNodeDevice ? 0 : itemId;
        if (draggedFolderId == target) {
            return {CTreeDropAction::kSameFolder, {}};
        }
        if (tree.IsAncestor(draggedFolderId, target)) {
            return {CTreeDropAction::kRefuse, SubfolderMessage()};
        }
        return {CTreeDropAction::kMoveFolder, {}};
    }
    if (offer.m_bFileList && !IsUninstallable(offer)) {
        return {CTreeDropAction::kInstall, {}};
    }
    return {CTreeDropAction::kRefuse, {}};
}
