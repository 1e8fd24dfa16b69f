// Installing PC files from the views: the two dialogs, Install File, and the shell's files
// (text/uri-list) dropped on the list and on a folder.

#include <gtest/gtest.h>

#include <filesystem>

#include <QApplication>
#include <QDialogButtonBox>
#include <QDropEvent>
#include <QFileDialog>
#include <QFontMetrics>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidgetItem>
#include <QUrl>

#include "catalog/CFileCatalog.h"
#include "catalog/COVDeskConfig.h"
#include "desktop/conversion/CFileDialogFolder.h"
#include "desktop/install/gui/CFileInstallDlg.h"
#include "desktop/install/gui/CQtInstallDialogs.h"
#include "desktop/install/gui/CSelectMemoryDlg.h"
#include "desktop/views/CFilesView.h"
#include "desktop/views/CFoldersView.h"
#include "desktop/views/CommandIds.h"
#include "tests/desktopviews/ViewsFixture.h"
#include "tests/support/InteractiveScope.h"
#include "tests/support/ScriptedInstallDialogs.h"

namespace {

TEST(SelectMemoryDlgTest, ShowsThePathAndTheLinesAndGivesTheChosenMemory) {
    const std::vector<SMemoryLine> lines = {{"RAM", 0}, {"SD Card", 1}, {"Memory Stick", 2}};
    CSelectMemoryDlg dialog(lines, "/home/ann/Game.prc", 0);
    EXPECT_EQ(dialog.windowTitle(), "Select Destination Memory");
    auto* path = dialog.findChild<QLineEdit*>("field1014");
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->text(), "/home/ann/Game.prc");
    EXPECT_TRUE(path->isReadOnly());
    QListWidget* list = dialog.List();
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(1)->text(), "SD Card");
    EXPECT_EQ(list->currentRow(), 0);

    list->setCurrentRow(2);
    dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Chosen(), 2);

    CSelectMemoryDlg nothingSelected(lines, "/home/ann/Game.prc", 0);
    nothingSelected.List()->clearSelection();
    nothingSelected.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(nothingSelected.Chosen(), 0);
}

// The keys work from the start: the choice has the focus, on the line given, and the caption
// is not cut off.
TEST(SelectMemoryDlgTest, StartsOnTheChoiceAtTheGivenLineAndFitsItsCaption) {
    const std::vector<SMemoryLine> lines = {{"RAM", 0}, {"SD Card", 1}, {"Memory Stick", 2}};
    CSelectMemoryDlg dialog(lines, "/x/notes.txt", 1);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.focusWidget(), dialog.List());
    EXPECT_EQ(dialog.List()->currentRow(), 1);
    QFont title = dialog.font();
    title.setBold(true);
    EXPECT_GE(dialog.width(), QFontMetrics(title).horizontalAdvance(dialog.windowTitle()) +
                                  CSelectMemoryDlg::kTitleBarControlsWidth);
    QTest::keyClick(dialog.focusWidget(), Qt::Key_Down);
    QTest::keyClick(dialog.focusWidget(), Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Chosen(), 2);
}

TEST(SelectMemoryDlgTest, DoubleClickChoosesAndCancelRejects) {
    CSelectMemoryDlg dialog({{"RAM", 0}, {"SD Card", 1}}, "/x/notes.txt", 0);
    QListWidget* list = dialog.List();
    dialog.show();
    const QRect second = list->visualItemRect(list->item(1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Chosen(), 1);

    CSelectMemoryDlg cancelled({{"RAM", 0}, {"SD Card", 1}}, "/x/notes.txt", 0);
    cancelled.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
    EXPECT_EQ(cancelled.result(), QDialog::Rejected);
}

// Install File's dialog opens in the folder a file was last chosen from, and remembers the
// folder of the files chosen now.
TEST(QtInstallDialogsTest, TheOpenDialogStartsInTheFolderLastUsed) {
    const CTempHome home;
    const CInteractiveScope interactive;
    const std::string downloads = home.Path() + "/Downloads";
    const std::string apps = home.Path() + "/Apps";
    std::filesystem::create_directories(downloads);
    std::filesystem::create_directories(apps);
    WriteBytes(apps + "/Game.prc", {1});
    CFileDialogFolder().Remember(downloads + "/Old.prc");
    CQtInstallDialogs dialogs(nullptr);
    std::string openedIn;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            return;
        }
        openedIn = dialog->directory().absolutePath().toStdString();
        dialog->setDirectory(QString::fromStdString(apps));
        dialog->selectFile(QStringLiteral("Game.prc"));
        static_cast<QDialog*>(dialog)->accept(); // as the Open button does
    });
    const auto picked = dialogs.PickFiles({{"All files (*.*)", "*.*"}});
    EXPECT_EQ(openedIn, downloads);
    EXPECT_EQ(picked, std::vector<std::string>{apps + "/Game.prc"});
    EXPECT_EQ(CFileDialogFolder().Folder(), apps);
}

TEST(FileInstallDlgTest, EachButtonEndsWithItsIdentifier) {
    for (const auto& [id, label] :
         std::vector<std::pair<int, QString>>{{1039, "&Proceed with Converter Selection"},
                                              {1047, "&Direct Install to Palm"},
                                              {2, "&Cancel"}}) {
        CFileInstallDlg dialog;
        EXPECT_EQ(dialog.windowTitle(), "File Installation");
        auto* button = dialog.findChild<QPushButton*>(QStringLiteral("button%1").arg(id));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), label);
        EXPECT_EQ(button->isDefault(), id == 1039);
        button->click();
        EXPECT_EQ(dialog.result(), id);
    }
}

TEST(QtNameFilterTest, KeepsTheLabelAndGivesQtItsPatterns) {
    EXPECT_EQ(QtNameFilter({"All files (*.*)", "*.*"}), "All files (*.*) (*)");
    EXPECT_EQ(QtNameFilter({"PC Files(*.doc; *.txt; )", "*.doc; *.txt; "}),
              "PC Files(*.doc; *.txt; ) (*.doc *.txt)");
    EXPECT_EQ(QtNameFilter({"PC Files()", ""}), "PC Files() ()");
}

class InstallViewsTest : public CViewsFixture {
protected:
    InstallViewsTest() {
        m_host.m_strUser = "Ann Example";
        m_host.m_wCard1 = kCardKindSd;
        COVDeskConfig settings(m_dir.Path());
        settings.m_wCard1Kind = kCardKindSd;
        settings.m_strCard1Name = "SD Card";
        EXPECT_TRUE(settings.Save());
    }
    // The panes, with the installer's dialogs answered by the test; every file goes to card 1.
    void MakeInstallViews(int files) {
        MakeViews();
        for (int i = 0; i < files; ++i) {
            m_folderDialogs->m_memories.push_back(1);
            m_fileDialogs->m_memories.push_back(1);
        }
        m_folders->SetInstallDialogs(std::unique_ptr<IInstallDialogs>(m_folderDialogs));
        m_files->SetInstallDialogs(std::unique_ptr<IInstallDialogs>(m_fileDialogs));
    }
    std::string PcFile(const std::string& name) const {
        const std::string path = m_dir.Path() + "/pc/" + name;
        std::filesystem::create_directories(m_dir.Path() + "/pc");
        WriteBytes(path, {1, 2, 3});
        return path;
    }
    static std::unique_ptr<QMimeData> UriList(const std::vector<std::string>& paths) {
        auto data = std::make_unique<QMimeData>();
        QList<QUrl> urls;
        for (const std::string& path : paths) {
            urls << QUrl::fromLocalFile(QString::fromStdString(path));
        }
        data->setUrls(urls);
        return data;
    }
    std::vector<std::string> NamesIn(std::uint32_t folderId) const {
        std::vector<std::string> names;
        for (CFileEntry* entry = FileCatalog()->FindFirstInFolder(folderId); entry != nullptr;
             entry = FileCatalog()->FindNextInFolder(*entry)) {
            names.push_back(entry->m_strName);
        }
        return names;
    }

    CScriptedInstallDialogs* m_folderDialogs = new CScriptedInstallDialogs;
    CScriptedInstallDialogs* m_fileDialogs = new CScriptedInstallDialogs;
};

TEST_F(InstallViewsTest, FilesDroppedOnTheListAreInstalledIntoTheListedFolderInTurn) {
    MakeInstallViews(3);
    m_folders->SelectFolderById(m_archive);
    ASSERT_EQ(m_files->Filter().m_dwFolderId, m_archive);
    const std::string folder = m_dir.Path() + "/pc/Apps";
    std::filesystem::create_directories(folder);
    const auto data = UriList({PcFile("a.txt"), folder, PcFile("b.txt")});

    EXPECT_EQ(m_files->ShellDragEffect(*data), Qt::CopyAction);
    m_files->DropShellFiles(*data);

    EXPECT_EQ(m_fileDialogs->m_asked, (std::vector<std::string>{"memory a.txt", "memory b.txt"}));
    EXPECT_EQ(m_messages->Texts(),
              std::vector<std::string>{folder + " is a folder and cannot be installed; only "
                                                "files can."});
    EXPECT_EQ(NamesIn(m_archive), (std::vector<std::string>{"a.txt", "b.txt"}));
    EXPECT_EQ(m_files->RowCount(), 2);
}

TEST_F(InstallViewsTest, FilesDroppedOnAFolderAreInstalledIntoIt) {
    MakeInstallViews(2);
    m_folders->SelectFolderById(m_games);
    const auto data = UriList({PcFile("c.txt"), PcFile("d.txt")});
    QTreeWidgetItem* work = m_folders->FindFolderItem(m_archive);
    ASSERT_NE(work, nullptr);

    m_folders->DropAt(m_folders->visualItemRect(work).center(), *data);

    EXPECT_EQ(m_folderDialogs->m_asked, (std::vector<std::string>{"memory c.txt", "memory d.txt"}));
    EXPECT_EQ(NamesIn(m_archive), (std::vector<std::string>{"c.txt", "d.txt"}));
    EXPECT_EQ(m_folders->DropHighlightItem(), nullptr);
}

// What the drag's source hears back: a refused drop is ignored, so that a source that deletes
// what it moved never deletes the user's file; an install is a copy, whatever was proposed, and
// a source that would only let the file be moved is refused, since the install needs it.
TEST_F(InstallViewsTest, ARefusedDropIsIgnoredAndAnInstallIsACopy) {
    MakeInstallViews(2);
    m_files->SetViewMode(CFilesView::kDetails);
    QCoreApplication::processEvents();
    const auto drop = [&](QWidget* viewport, const QPoint& at, const std::string& file,
                          Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction) {
        const auto data = UriList({PcFile(file)});
        // Shift held: the file manager proposes a move. The drop goes where the drag was let
        // in.
        QDragEnterEvent enter(at, offered, data.get(), Qt::LeftButton, Qt::ShiftModifier);
        QCoreApplication::sendEvent(viewport, &enter);
        QDropEvent event(QPointF(at), offered, data.get(), Qt::LeftButton, Qt::ShiftModifier);
        QCoreApplication::sendEvent(viewport, &event);
        return event.isAccepted() ? event.dropAction() : Qt::IgnoreAction;
    };
    QWidget* list = m_files->CurrentItemView()->viewport();
    QWidget* tree = m_folders->viewport();
    const auto centreOf = [&](QTreeWidgetItem* item) {
        return m_folders->visualItemRect(item).center();
    };

    m_folders->SelectNodeOfKind(kNodeApplications);
    EXPECT_EQ(drop(list, QPoint(5, 5), "a.txt"), Qt::IgnoreAction);
    EXPECT_EQ(drop(tree, centreOf(m_folders->FindNodeItem(kNodeMemos)), "b.txt"), Qt::IgnoreAction);
    EXPECT_EQ(m_messages->Texts().size(), 2u); // both told the rules

    m_folders->SelectFolderById(m_archive);
    QTreeWidgetItem* games = m_folders->FindFolderItem(m_games);
    EXPECT_EQ(drop(list, QPoint(5, 5), "c.txt", Qt::MoveAction), Qt::IgnoreAction);
    EXPECT_EQ(drop(tree, centreOf(games), "c.txt", Qt::MoveAction), Qt::IgnoreAction);
    EXPECT_EQ(drop(list, QPoint(5, 5), "c.txt"), Qt::CopyAction);
    EXPECT_EQ(drop(tree, centreOf(games), "d.txt"), Qt::CopyAction);
    EXPECT_EQ(NamesIn(m_archive), std::vector<std::string>{"c.txt"});
    EXPECT_EQ(NamesIn(m_games), (std::vector<std::string>{"Chess", "d.txt"}));
    EXPECT_EQ(m_messages->Texts().size(), 2u);
}

// Install File in a folder's context menu installs into that folder, not the selected one.
TEST_F(InstallViewsTest, InstallFileFromTheContextMenuGoesIntoThatFolder) {
    MakeInstallViews(1);
    m_folders->SelectFolderById(m_games);
    m_folderDialogs->m_picked = std::vector<std::string>{PcFile("f.txt")};
    QTreeWidgetItem* archive = m_folders->FindFolderItem(m_archive);
    ASSERT_TRUE(ChooseOnRightPress(m_folders->viewport(),
                                   m_folders->visualItemRect(archive).center(), "Install File..."));
    EXPECT_EQ(NamesIn(m_archive), std::vector<std::string>{"f.txt"});
    EXPECT_EQ(m_folders->GetSelectedNode(), (CTreeNodeData{kNodeUserFolder, m_games}));
}

TEST_F(InstallViewsTest, InstallFileInstallsThePickedFilesIntoTheSelectedFolder) {
    MakeInstallViews(1);
    m_folders->SelectFolderById(m_archive);
    m_folderDialogs->m_picked = std::vector<std::string>{PcFile("e.txt")};

    ASSERT_TRUE(m_folders->RunCommand(ID_INSTALL_FILE));

    EXPECT_EQ(m_folderDialogs->m_filters.size(), 8u);
    EXPECT_EQ(NamesIn(m_archive), std::vector<std::string>{"e.txt"});
    EXPECT_EQ(m_files->RowCount(), 1); // the list shows the folder as it is now
}

} // namespace
