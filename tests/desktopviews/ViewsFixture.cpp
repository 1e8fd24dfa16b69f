#include "tests/desktopviews/ViewsFixture.h"

#include <QApplication>
#include <QMenu>
#include <QSplitter>
#include <QTest>
#include <QTimer>

#include "catalog/CFileCatalog.h"
#include "catalog/CFolderTree.h"
#include "desktop/views/CFilesView.h"
#include "desktop/views/CFoldersView.h"
#include "desktop/views/PaneConnections.h"
#include "palm/FourCharCode.h"
#include "platform/messagebox/CMessageBoxService.h"

CViewsFixture::CViewsFixture() {
    m_host.m_strFolder = m_dir.Path();
    CMessageBoxService::Instance().InstallBackend(m_messages);
    CFolderTree* tree = GetFolderTree(m_dir.Path(), true);
    m_work = tree->CreateFolder(0, "Work");
    m_games = tree->CreateFolder(0, "Games");
    m_reports = tree->CreateFolder(m_work, "Reports");
    m_archive = tree->CreateFolder(m_work, "Archive");
    GetFileCatalog(m_dir.Path(), true);
    AddEntry(m_games, "Chess", 3000, "appl", 0, 0x0100);
    AddEntry(m_work, "Zeta", 2048, "appl");
    AddEntry(m_work, "alpha", 1023, "BDOC", 1);
    AddEntry(m_work, "Mid", 5000, "DATA");
    AddEntry(m_reports, "Report", 100, "BDOC", 2);
    AddEntry(0, "Loose", 0, "appl");
}

CViewsFixture::~CViewsFixture() {
    m_splitter.reset(); // the panes release the catalog and the tree
    if (FileCatalog() != nullptr) {
        ReleaseFileCatalog();
    }
    if (FolderTree() != nullptr) {
        ReleaseFolderTree();
    }
    CMessageBoxService::Instance().InstallBackend(nullptr);
}

CFileEntry* CViewsFixture::AddEntry(std::uint32_t folderId, const std::string& name,
                                    std::uint32_t size, const std::string& type,
                                    std::uint16_t storage, std::uint16_t attributes) {
    auto entry = std::make_unique<CFileEntry>();
    entry->m_dwFolderId = folderId;
    entry->m_strName = name;
    entry->m_dwSize = size;
    entry->m_dwType = PalmCodeFromText(type);
    entry->m_dwCreator = PalmCode("tEst");
    entry->m_wStorage = storage;
    entry->m_wAttributes = attributes;
    entry->m_dwDate = kPalmEpochOffset + 1'000'000'000u;
    return FileCatalog()->InsertIntoFolder(std::move(entry));
}

CFileEntry* CViewsFixture::Entry(const std::string& name) const {
    for (CFileEntry* entry = FileCatalog()->GetFirst(); entry != nullptr;
         entry = FileCatalog()->GetNext()) {
        if (entry->m_strName == name) {
            return entry;
        }
    }
    return nullptr;
}

void CViewsFixture::MakeViews() {
    FileCatalog()->Save();
    FolderTree()->Save();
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
