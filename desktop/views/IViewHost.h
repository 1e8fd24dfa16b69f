#pragma once

#include <cstdint>

class CDesktopSession;

// What the file list and the folder tree need of the main frame. The frame implements it and
// passes itself to both views; every call is answered from the frame's live state (the current
// user's session and the View menu marks), so the views keep no copy of it. The two views talk
// to each other through their signals, which the frame connects (ConnectPanes).
class IViewHost {
public:
    virtual ~IViewHost() = default;

    // The current user's data: the catalog and the folder tree the views show, the settings
    // record's cards, and every change the views make to the files. Lives while the views show
    // it; replaced on a user switch, between the views' reloads.
    virtual CDesktopSession& Session() const = 0;

    // The storage selector as the View menu marks it: 0 RAM, 1 card 1, 2 card 2, 3 both (also
    // when no item is marked).
    virtual int StorageSelector() const = 0;
    // Whether "Show Hidden Files" is checked.
    virtual bool ShowHidden() const = 0;

    // The tree selection saved in the settings record, restored when the tree is filled.
    virtual int SavedNodeKind() const = 0;
    virtual std::uint32_t SavedNodeId() const = 0;
};
