#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <Qt>

#include <gtest/gtest.h>

#include "catalog/CardKind.h"
#include "catalog/NodeKind.h"
#include "desktop/views/IViewHost.h"
#include "platform/messagebox/CScriptedMessageBox.h"
#include "tests/support/TempDir.h"

class CFileEntry;
class CFilesView;
class CFoldersView;
class QPoint;
class QRect;
class QSplitter;
class QWidget;

// Presses the right button at the point and returns the texts of the menu that opens ("-" for
// a separator; empty when none opens). whileOpen runs while the menu is shown; the menu is then
// closed without a choice.
std::vector<std::string> MenuOnRightPress(QWidget* viewport, const QPoint& at,
                                          const std::function<void()>& whileOpen = {});
// Presses the right button at the point and chooses the menu item with that text, as the
// keyboard does in an open menu; false when no menu or no such item opened.
bool ChooseOnRightPress(QWidget* viewport, const QPoint& at, const std::string& text);
// The same for a key pressed in the widget (the Menu key, Shift+F10). whileOpen is given the
// menu's place on the screen.
std::vector<std::string> MenuOnKey(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers,
                                   const std::function<void(const QRect&)>& whileOpen = {});

// The main frame as the views see it, with every answer settable by a test.
class CFakeViewHost : public IViewHost {
public:
    std::string UserDataFolder() const override { return m_strFolder; }
    std::string CurrentUserName() const override { return m_strUser; }
    std::uint16_t CardKind(int slot) const override { return slot == 1 ? m_wCard1 : m_wCard2; }
    std::string CardName(int slot) const override {
        return CardDisplayName(slot == 1 ? m_wCard1 : m_wCard2);
    }
    int StorageSelector() const override { return m_nStorage; }
    bool ShowHidden() const override { return m_bShowHidden; }
    int SavedNodeKind() const override { return m_nSavedKind; }
    std::uint32_t SavedNodeId() const override { return m_dwSavedId; }
    void AdjustFreeSpace(std::uint32_t bytes, bool toRam, int card) override {
        m_adjusted.push_back({bytes, toRam, card});
    }

    struct SAdjustment {
        std::uint32_t bytes;
        bool toRam;
        int card;
        bool operator==(const SAdjustment&) const = default;
    };
    std::string m_strFolder;
    std::string m_strUser; // no HotSync user: pending installs stay out of any queue
    std::vector<SAdjustment> m_adjusted;
    std::uint16_t m_wCard1 = kCardKindNone;
    std::uint16_t m_wCard2 = kCardKindNone;
    int m_nStorage = kStorageEverywhere;
    bool m_bShowHidden = false;
    int m_nSavedKind = kNodeApplications;
    std::uint32_t m_dwSavedId = 0;
};

// A user data folder with a small folder tree and catalog:
//   Games (Chess, hidden application)
//   Work  (Zeta 2048 bytes application in RAM, alpha 1023 bytes document on card 1,
//          Mid 5000 bytes database in RAM)
//     Archive
//     Reports (Report 100 bytes, card 2)
//   Unassigned: Loose, 0 bytes, application in RAM
// The open tree and catalog are released when the test ends.
class CViewsFixture : public testing::Test {
protected:
    CViewsFixture();
    ~CViewsFixture() override;

    CFileEntry* AddEntry(std::uint32_t folderId, const std::string& name, std::uint32_t size,
                         const std::string& type, std::uint16_t storage = 0,
                         std::uint16_t attributes = 0);
    // Saves the data, then makes both panes in a shown splitter, connects them as the main frame
    // does and fills the tree.
    void MakeViews();
    // The entry of the catalog with that name.
    CFileEntry* Entry(const std::string& name) const;

    CTempDir m_dir;
    CFakeViewHost m_host;
    // Every box the panes show; questions are answered No unless a test queues a Yes.
    std::shared_ptr<CScriptedMessageBox> m_messages = std::make_shared<CScriptedMessageBox>();
    std::uint32_t m_games = 0;
    std::uint32_t m_work = 0;
    std::uint32_t m_archive = 0;
    std::uint32_t m_reports = 0;
    std::unique_ptr<QSplitter> m_splitter;
    CFoldersView* m_folders = nullptr;
    CFilesView* m_files = nullptr;
};
