#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "catalog/COVDeskConfig.h"

class CDesktopSession;

// The tree selection that the settings record keeps: a node kind and its folder id.
struct SNodeSelection {
    int nKind = 0;
    std::uint32_t dwId = 0;
};

// The main window's per-user state: the view choices in the current user's settings record (the
// session's, which also holds the memory figures and the cards), and the rules that change them.
// The record's marks (storage selector, view mode, hidden files) are what the View menu shows.
class CFrameUserState {
public:
    // Lets go of the record held so far without saving it, then has the session read its
    // folder's record, names its cards and saves it. A storage selector outside 0-3 becomes 3
    // (saved later). False, with no record held and the error in `error`, when the record's file
    // is damaged.
    bool Load(CDesktopSession& session, std::string& error);
    // Has the session read its folder's record anew, as a HotSync made outside the program left
    // it, keeping the view choices of the record held (view mode, storage selector, hidden
    // files, tree selection), which are the program's and saved only on close; then names the
    // cards and saves. False, with the record held kept and the error in `error`, when the file
    // is damaged.
    bool Reload(CDesktopSession& session, std::string& error);
    // Lets go of the record without saving it, before the session that holds it ends.
    void Discard() { m_config = nullptr; }

    bool HasRecord() const { return m_config != nullptr; }
    // Only while HasRecord().
    COVDeskConfig& Record() { return *m_config; }
    const COVDeskConfig& Record() const { return *m_config; }

    // Card names from the card kinds ("No Card" for an empty slot); saves the record.
    void UpdateCardNames();
    // Keeps the tree selection, when there is one, in the record and saves the record.
    void SaveViewState(const std::optional<SNodeSelection>& selection);
    bool HasCard1() const;
    bool HasCard2() const;
    // The tree selection the record keeps; "Applications" without a record.
    SNodeSelection SavedNode() const;

    // View menu commands and their effect on the record (saved later).
    void SetStorageSelector(int selector) { m_config->m_nStorageFilter = selector; }
    void SetViewMode(int mode) { m_config->m_nViewMode = mode; }
    void ToggleShowHidden() { m_config->m_nShowHidden = m_config->m_nShowHidden > 0 ? 0 : 1; }
    bool ShowHidden() const { return m_config->m_nShowHidden > 0; }
    // The radio items to mark for the record's storage selector and view mode.
    int StorageCommand() const;
    int ViewModeCommand() const;

    // View mode commands and modes: 32792 large icons 0, 32795 details 1, 32793 small icons 2,
    // 32794 list 3. -1 for what is not one of them.
    static int ViewModeOfCommand(int commandId);
    static int CommandOfViewMode(int mode);
    // Storage selector commands 32788-32791 give 0-3; -1 for others.
    static int StorageSelectorOfCommand(int commandId);

private:
    // Has the session read the record, without naming the cards or saving; the record held is
    // kept when that fails.
    bool Read(CDesktopSession& session, std::string& error);

    COVDeskConfig* m_config = nullptr;
};
