#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "desktop/views/IViewHost.h"

class CDesktopSession;

// What the file list benchmarks share: the frame as the list asks it, and a user data folder
// with one big folder.

// Only what the file list asks of the frame: the folder's session with one SD card, no HotSync
// user.
class CBenchHost : public IViewHost {
public:
    CBenchHost(std::string folder, int storage);
    ~CBenchHost() override;
    CDesktopSession& Session() const override { return *m_session; }
    int StorageSelector() const override { return m_nStorage; }
    bool ShowHidden() const override { return false; }
    int SavedNodeKind() const override { return 0; }
    std::uint32_t SavedNodeId() const override { return 0; }
    // Ends the session, releasing the catalog and the tree unwritten, so that the next size
    // gets a catalog of its own.
    void Release();

private:
    std::unique_ptr<CDesktopSession> m_session;
    int m_nStorage;
};

// Opens the process's catalog and folder tree for the folder with one folder holding
// `entries` applications named "File 100000", "File 100001", ..., every other one on card 1;
// the folder's id.
std::uint32_t FillCatalog(const std::string& folder, int entries);
