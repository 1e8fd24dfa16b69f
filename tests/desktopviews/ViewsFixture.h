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
#include "desktop/session/CDesktopSession.h"
#include "desktop/views/IViewHost.h"
#include "tests/support/PaneDataFixture.h"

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

// The main frame as the views see it: the session of a user data folder, and every other answer
// settable by a test.
class CFakeViewHost : public IViewHost {
public:
    CDesktopSession& Session() const override { return *m_session; }
    int StorageSelector() const override { return m_nStorage; }
    bool ShowHidden() const override { return m_bShowHidden; }
    int SavedNodeKind() const override { return m_nSavedKind; }
    std::uint32_t SavedNodeId() const override { return m_dwSavedId; }

    // Ends the session held, writes the folder's settings record with the cards, their names
    // and these free figures, then opens the folder's stores and record for the user in a new
    // session.
    void OpenSession();

    std::string m_strFolder;
    std::string m_strUser; // no HotSync user: pending installs stay out of any queue
    std::uint16_t m_wCard1 = kCardKindNone;
    std::uint16_t m_wCard2 = kCardKindNone;
    std::uint32_t m_dwRamFree = 100;
    std::uint32_t m_dwCard1Free = 100;
    std::uint32_t m_dwCard2Free = 100;
    int m_nStorage = kStorageEverywhere;
    bool m_bShowHidden = false;
    int m_nSavedKind = kNodeApplications;
    std::uint32_t m_dwSavedId = 0;
    std::unique_ptr<CDesktopSession> m_session;
};

// The data of CPaneDataFixture shown in both panes, whose host's session releases the tree and
// the catalog once it has one.
class CViewsFixture : public CPaneDataFixture {
protected:
    CViewsFixture();
    ~CViewsFixture() override;

    // Saves the data and opens the host's session on it, then makes both panes in a shown
    // splitter, connects them as the main frame does and fills the tree.
    void MakeViews();
    // Shows another user data folder, as the frame's user switch does: the list lets go of the
    // catalog, the host's session is opened anew on the folder and both panes reload.
    void SwitchTo(const std::string& folder);

    CFakeViewHost m_host;
    std::unique_ptr<QSplitter> m_splitter;
    CFoldersView* m_folders = nullptr;
    CFilesView* m_files = nullptr;
};
