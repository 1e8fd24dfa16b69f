#pragma once

#include <cstdint>
#include <string>

class CFolderTree;

// The drag effects the views show.
enum class DropEffect { kNone, kCopy, kMove };

// What is offered in a drag, as far as the drop rules care.
struct CDragOffer {
    bool m_bFiles = false;    // entries dragged from the file list
    bool m_bFolder = false;   // a folder dragged inside the tree
    bool m_bFileList = false; // files from the desktop shell
    // The source lets its files be copied. An install needs the PC file to stay where it is,
    // so shell files that could only be moved away are refused.
    bool m_bCopyAllowed = true;
};

// How the tree answers a drag over one of its items.
struct CTreeFeedback {
    DropEffect m_effect = DropEffect::kNone;
    bool m_bHighlight = false;
};

// What a drop on the tree does.
struct CTreeDropAction {
    enum Kind {
        kRefuse,      // nothing happens; m_strMessage, when set, is shown
        kFileEntries, // refile the dragged entries into the item's folder
        kMoveFolder,  // move the dragged folder under the item (0: top level)
        kSameFolder,  // dropped on itself: nothing but clearing the highlight
        kInstall,     // install the shell's files into the item's folder
    };
    Kind m_kind = kRefuse;
    std::string m_strMessage;
};

// The rules for dropping on the file list and on the folder tree, and their messages.
class CDropRules {
public:
    static std::string ListFilterMessage();
    static std::string TreeFilterMessage();
    static std::string SubfolderMessage();

    // Over the file list: shell files only; copy while a user folder is listed (none when the
    // source does not allow copying), move otherwise, so that the drop shows the rules.
    static DropEffect ListFeedback(int filterKind, bool hasFileList, bool copyAllowed = true);
    // A drop on the file list installs only while a user folder is listed.
    static bool ListInstalls(int filterKind) { return filterKind == 0; }

    // Over a tree item of the given kind (hasItem false: no item under the pointer).
    static CTreeFeedback TreeFeedback(bool hasItem, int itemKind, const CDragOffer& offer);
    // A drop on a tree item; draggedFolderId is the folder payload's id when it has one.
    static CTreeDropAction TreeDrop(int itemKind, std::uint32_t itemId, const CDragOffer& offer,
                                    std::uint32_t draggedFolderId, const CFolderTree& tree);
};
