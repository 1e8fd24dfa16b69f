#pragma once

#include <cstdint>
#include <string>

#include "desktop/views/IViewHost.h"

// What the file list benchmarks share: the frame as the list asks it, and a user data folder
// with one big folder.

// Only what the file list asks of the frame: one SD card, no HotSync user.
class CBenchHost : public IViewHost {
public:
    explicit CBenchHost(std::string folder, int storage)
        : m_strFolder(std::move(folder)), m_nStorage(storage) {}
    std::string UserDataFolder() const override { return m_strFolder; }
    std::string CurrentUserName() const override { return {}; }
    std::uint16_t CardKind(int) const override;
    std::string CardName(int) const override { return "SD Card"; }
    int StorageSelector() const override { return m_nStorage; }
    bool ShowHidden() const override { return false; }
    int SavedNodeKind() const override { return 0; }
    std::uint32_t SavedNodeId() const override { return 0; }
    void AdjustFreeSpace(std::uint32_t, bool, int) override {}

private:
    std::string m_strFolder;
    int m_nStorage;
};

// Opens the process's catalog and folder tree for the folder with one folder holding
// `entries` applications named "File 100000", "File 100001", ..., every other one on card 1;
// the folder's id.
std::uint32_t FillCatalog(const std::string& folder, int entries);
// Releases the open catalog and tree, so that the next size gets a catalog of its own.
void ReleaseCatalog();
