#pragma once

#include <cstdint>
#include <string>

// What the file list and the folder tree need of the main frame. The frame implements it and
// passes itself to both views; every call is answered from the frame's live state (the user, the
// settings record and the View menu marks), so the views keep no copy of it. The two views talk
// to each other through their signals, which the frame connects (ConnectPanes).
class IViewHost {
public:
    virtual ~IViewHost() = default;

    // The current user's data folder, where the catalog, the folder tree and the icons live.
    virtual std::string UserDataFolder() const = 0;
    // The current HotSync user's name, whose install queue pending installs are in; empty when
    // no user is known.
    virtual std::string CurrentUserName() const = 0;

    // Card kinds of the settings record for slot 1 or 2; kCardKindNone (catalog/CardKind.h)
    // when the slot is empty.
    virtual std::uint16_t CardKind(int slot) const = 0;
    // The slot's name as the settings record keeps it ("SD Card", "No Card", ...).
    virtual std::string CardName(int slot) const = 0;

    // The storage selector as the View menu marks it: 0 RAM, 1 card 1, 2 card 2, 3 both (also
    // when no item is marked).
    virtual int StorageSelector() const = 0;
    // Whether "Show Hidden Files" is checked.
    virtual bool ShowHidden() const = 0;

    // The tree selection saved in the settings record, restored when the tree is filled.
    virtual int SavedNodeKind() const = 0;
    virtual std::uint32_t SavedNodeId() const = 0;

    // Queued moves of `bytes` in all change the settings record's free figures and the status
    // bar (CMainFrame::AdjustFreeSpace).
    virtual void AdjustFreeSpace(std::uint32_t bytes, bool toRam, int card) = 0;
};
