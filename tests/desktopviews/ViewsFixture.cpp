#include "tests/desktopviews/ViewsFixture.h"

#include <QApplication>
#include <QMenu>
#include <QSplitter>
#include <QTest>
#include <QTimer>

#include "catalog/CFileCatalog.h"
#include "catalog/CFolderTree.h"
#include "catalog/COVDeskConfig.h"
#include "desktop/views/gui/CFilesView.h"
#include "desktop/views/gui/CFoldersView.h"
#include "desktop/views/gui/PaneConnections.h"
#include "palm/FourCharCode.h"
#include "platform/messagebox/CMessageBoxService.h"

CViewsFixture::CViewsFixture() {
    m_host.m_strFolder = m_dir.Path();
}

CViewsFixture::~CViewsFixture() {
    m_splitter.reset();
    m_host.m_session.reset(); // releases the catalog and the tree
}

void CFakeViewHost::OpenSession() {
    m_session.reset();
    {
        // The record as a HotSync would have left it.
        COVDeskConfig record(m_strFolder);
        record.m_wCard1Kind = m_wCard1;
        record.m_wCard2Kind = m_wCard2;
        record.m_strCard1Name = CardDisplayName(m_wCard1);
        record.m_strCard2Name = CardDisplayName(m_wCard2);
        record.m_dwRamFree = m_dwRamFree;
        record.m_dwCard1Free = m_dwCard1Free;
        record.m_dwCard2Free = m_dwCard2Free;
        EXPECT_TRUE(record.Save());
    }
    m_session = std::make_unique<CDesktopSession>(m_strFolder, m_strUser,
                                                  CDesktopSession::EClose::WriteBack);
    m_session->OpenCatalog();
    m_session->OpenFolders();
    m_session->OpenSettings();
}

void CViewsFixture::MakeViews() {
    FileCatalog()->Save();
    FolderTree()->Save();
    m_host.OpenSession();
    m_splitter = std::make_unique<QSplitter>();
    m_folders = new CFoldersView(m_host, m_splitter.get());
    m_files = new CFilesView(m_host, m_splitter.get());
    ASSERT_TRUE(m_folders->IsTreeOk());
    ASSERT_TRUE(m_files->IsCatalogOk());
    ConnectPanes(*m_folders, *m_files);
    m_splitter->resize(900, 600);
    m_splitter->show();
    m_folders->PopulateTree();
}

void CViewsFixture::SwitchTo(const std::string& folder) {
    m_files->DropCatalog();
    m_host.m_strFolder = folder;
    m_host.OpenSession();
    m_files->ReloadCatalog();
    m_folders->ReloadTree();
}

namespace {

// The texts of the menu that the gesture opens, closed without a choice.
std::vector<std::string> MenuOnGesture(const std::function<void()>& gesture,
                                       const std::function<void(const QRect&)>& whileOpen) {
    std::vector<std::string> texts;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr) {
            return;
        }
        for (const QAction* action : menu->actions()) {
            texts.push_back(action->isSeparator() ? "-" : action->text().toStdString());
        }
        if (whileOpen) {
            whileOpen(menu->geometry());
        }
        menu->close();
    });
    gesture();
    QCoreApplication::processEvents(); // the timer, when no menu opened
    return texts;
}

} // namespace

std::vector<std::string> MenuOnRightPress(QWidget* viewport, const QPoint& at,
                                          const std::function<void()>& whileOpen) {
    return MenuOnGesture([&] { QTest::mousePress(viewport, Qt::RightButton, Qt::NoModifier, at); },
                         [&](const QRect&) {
                             if (whileOpen) {
                                 whileOpen();
                             }
                         });
}

bool ChooseOnRightPress(QWidget* viewport, const QPoint& at, const std::string& text) {
    bool chosen = false;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr) {
            return;
        }
        for (QAction* action : menu->actions()) {
            if (action->text().toStdString() == text) {
                menu->setActiveAction(action);
                QTest::keyClick(menu, Qt::Key_Return);
                chosen = true;
                return;
            }
        }
        menu->close();
    });
    QTest::mousePress(viewport, Qt::RightButton, Qt::NoModifier, at);
    QCoreApplication::processEvents();
    return chosen;
}

std::vector<std::string> MenuOnKey(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers,
                                   const std::function<void(const QRect&)>& whileOpen) {
    return MenuOnGesture([&] { QTest::keyClick(widget, key, modifiers); }, whileOpen);
}
