#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "desktop/users/IUserChooser.h"
#include "platform/messagebox/CScriptedMessageBox.h"
#include "tests/support/TempDir.h"

// Picks the user with the given name from the offered list, or cancels; records each offer.
class CScriptedUserChooser : public IUserChooser {
public:
    std::optional<CHotSyncUser> ChooseUser(const std::vector<CHotSyncUser>& users) override;

    std::vector<std::string> m_picks; // names to pick in turn; "" or none left cancels
    std::vector<std::vector<CHotSyncUser>> m_offers;
};

// A temporary HOME with HotSync users, their data folders, and a scripted message box
// installed for the test's lifetime.
class CDesktopFixture {
public:
    CDesktopFixture();
    ~CDesktopFixture();

    // Adds a HotSync user; with `synchronised` its data folder gets an empty files.dat and
    // folder.dat, as after a first HotSync.
    void AddUser(const std::string& name, std::uint32_t id, bool synchronised);
    // Fills a synchronised user's catalog with `count` applications in RAM, unfiled, named
    // "App00000", "App00001", ...
    void WriteCatalog(const std::string& name, int count);
    // Adds a top-level folder to a synchronised user's tree; its id.
    std::uint32_t AddFolder(const std::string& name, const std::string& folderName);
    // Writes a synchronised user's settings record with these card kinds (kCardKindNone for
    // an empty slot) and memory figures.
    void WriteCards(const std::string& name, std::uint16_t card1Kind, std::uint16_t card2Kind);
    // The user's data folder, ending in '/'.
    std::string DataFolder(const std::string& name) const;
    // Stores the user as current in the registry.
    void StoreCurrentUser(const std::string& name, std::uint32_t id);

    CScriptedMessageBox& Boxes() { return *m_boxes; }

private:
    CTempHome m_home;
    std::shared_ptr<CScriptedMessageBox> m_boxes;
    std::shared_ptr<IMessageBoxBackend> m_previousBackend;
};
