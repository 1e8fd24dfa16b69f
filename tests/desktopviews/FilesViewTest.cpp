// The file list pane as a user sees it.
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QMimeData>
#include <QPixmap>
#include <QSplitter>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QUrl>

#include <gtest/gtest.h>

#include "catalog/CFileCatalog.h"
#include "catalog/CIconList.h"
#include "catalog/IconFileName.h"
#include "desktop/views/CFilesView.h"
#include "desktop/views/CFoldersView.h"
#include "desktop/views/CommandIds.h"
#include "palm/FourCharCode.h"
#include "tests/desktopviews/ViewsFixture.h"
#include "tests/support/InteractiveScope.h"

namespace {

using Names = std::vector<std::string>;

void PutLittleEndian(std::vector<std::uint8_t>& bytes, std::uint32_t value, int count) {
    for (int i = 0; i < count; ++i) {
        bytes.push_back(i < 4 ? static_cast<std::uint8_t>(value >> (8 * i)) : 0);
    }
}

// A square 24-bit bitmap of one colour, as the conduit stores icons.
void WriteIcon(const std::string& path, int side, std::uint32_t rgb) {
    const std::uint32_t rowBytes = static_cast<std::uint32_t>(side) * 3; // a multiple of 4 here
    std::vector<std::uint8_t> bytes{'B', 'M'};
    PutLittleEndian(bytes, 54 + rowBytes * static_cast<std::uint32_t>(side), 4);
    PutLittleEndian(bytes, 0, 4);
    PutLittleEndian(bytes, 54, 4);
    // The information header: size, width, height, planes, bits, then six zero fields.
    const std::uint32_t width = static_cast<std::uint32_t>(side);
    const std::vector<std::pair<std::uint32_t, int>> fields{{40, 4}, {width, 4}, {width, 4},
                                                            {1, 2},  {24, 2},    {0, 24}};
    for (const auto& [value, count] : fields) {
        PutLittleEndian(bytes, value, count);
    }
    for (int pixel = 0; pixel < side * side; ++pixel) {
        PutLittleEndian(bytes, rgb, 3); // 0xRRGGBB stored as blue, green, red
    }
    WriteBytes(path, bytes);
}

class FilesViewTest : public CViewsFixture {
protected:
    Names Column(int column) const {
        Names texts;
        const QAbstractItemModel* model = m_files->Model();
        for (int row = 0; row < model->rowCount(); ++row) {
            texts.push_back(model->index(row, column).data().toString().toStdString());
        }
        return texts;
    }
    void Show(std::uint32_t folderId) {
        m_folders->SelectFolderById(folderId);
        ASSERT_EQ(m_files->Filter().m_dwFolderId, folderId);
    }
    void SelectRow(int row) {
        m_files->CurrentItemView()->selectionModel()->select(m_files->Model()->index(row, 0),
                                                             QItemSelectionModel::ClearAndSelect |
                                                                 QItemSelectionModel::Rows);
    }
    void DropUrls(const QList<QUrl>& urls) {
        QMimeData data;
        data.setUrls(urls);
        m_files->DropShellFiles(data);
    }
    Qt::DropAction FeedbackFor(const QMimeData& data) { return m_files->ShellDragEffect(data); }
};

TEST_F(FilesViewTest, ApplicationsAreListedAtStartAndFolderRowsComeFirst) {
    MakeViews();
    EXPECT_EQ(m_files->Filter().m_nKind, kNodeApplications);
    EXPECT_EQ(Column(0), (Names{"Loose", "Zeta"}));
    Show(m_work);
    EXPECT_EQ(Column(0), (Names{"Archive", "Reports", "alpha", "Mid", "Zeta"}));
    EXPECT_EQ(Column(2), (Names{"", "", "1 KB", "4 KB", "2 KB"}));
    m_folders->SelectNodeOfKind(kNodeDevice);
    EXPECT_EQ(Column(0), (Names{"Games", "Work"}));
    m_folders->SelectNodeOfKind(kNodeFilters);
    EXPECT_EQ(m_files->RowCount(), 0);
}

// Enter opens the folder row under the cursor; Backspace goes up to the listed folder's parent,
// where the folder just left is the selected and current row.
TEST_F(FilesViewTest, EnterOpensAFolderAndBackspaceGoesUp) {
    MakeViews();
    Show(m_work);
    QAbstractItemView* view = m_files->CurrentItemView();
    view->setCurrentIndex(m_files->Model()->index(3, 0)); // Mid, a file
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_EQ(m_folders->GetSelectedNode(), (CTreeNodeData{kNodeUserFolder, m_work}));
    view->setCurrentIndex(m_files->Model()->index(1, 0)); // Reports
    QTest::keyClick(view, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(m_folders->GetSelectedNode(), (CTreeNodeData{kNodeUserFolder, m_reports}));
    const std::pair<int, std::uint32_t> upwards[] = {
        {kNodeUserFolder, m_work}, {kNodeDevice, 0}, {kNodeDevice, 0}};
    for (const auto& [kind, id] : upwards) {
        QTest::keyClick(m_files->CurrentItemView(), Qt::Key_Backspace);
        EXPECT_EQ(m_folders->GetSelectedNode(), (CTreeNodeData{kind, id}));
        // Reports in Work's list, Work in Device's.
        EXPECT_EQ(m_files->SelectedRows(), std::vector<int>{1});
        EXPECT_EQ(m_files->CurrentItemView()->currentIndex().row(), 1);
    }
    m_folders->SelectFolderById(m_reports);
    QTest::keyClick(m_folders, Qt::Key_Backspace); // the tree goes up too
    EXPECT_EQ(m_folders->GetSelectedNode(), (CTreeNodeData{kNodeUserFolder, m_work}));
    EXPECT_EQ(m_files->SelectedRows(), std::vector<int>{1});
    m_folders->SelectNodeOfKind(kNodeMemos);
    QTest::keyClick(m_files->CurrentItemView(), Qt::Key_Backspace);
    EXPECT_EQ(m_folders->GetSelectedNode(), (CTreeNodeData{kNodeMemos, 0}));
}

TEST_F(FilesViewTest, ColumnsHaveTheirHeadersWidthsAndAlignment) {
    MakeViews();
    m_files->SetViewMode(CFilesView::kDetails);
    auto* details = qobject_cast<QTreeView*>(m_files->CurrentItemView());
    ASSERT_NE(details, nullptr);
    const Names headers{"Name", "Filed", "Size", "Date", "Storage"};
    const std::vector<int> widths{200, 35, 100, 100, 100};
    for (int column = 0; column < 5; ++column) {
        EXPECT_EQ(m_files->Model()->headerData(column, Qt::Horizontal).toString().toStdString(),
                  headers[static_cast<std::size_t>(column)]);
        EXPECT_EQ(details->header()->sectionSize(column), widths[static_cast<std::size_t>(column)]);
    }
    Show(m_work);
    const auto alignment = [&](int column) {
        return m_files->Model()->index(2, column).data(Qt::TextAlignmentRole).toInt() &
               Qt::AlignHorizontal_Mask;
    };
    EXPECT_EQ(alignment(0), Qt::AlignLeft);
    EXPECT_EQ(alignment(1), Qt::AlignRight);
    EXPECT_EQ(alignment(2), Qt::AlignRight);
    EXPECT_EQ(alignment(4), Qt::AlignLeft);
}

TEST_F(FilesViewTest, HeaderClicksToggleOneSortFlag) {
    MakeViews();
    m_files->SetViewMode(CFilesView::kDetails);
    Show(m_work);
    auto* details = qobject_cast<QTreeView*>(m_files->CurrentItemView());
    ASSERT_NE(details, nullptr);
    const auto click = [&](int column) {
        QHeaderView* header = details->header();
        const QPoint at(header->sectionViewportPosition(column) + 5, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    };
    // The header's sort indicator shows the column and the direction its values take.
    const auto indicator = [&]() -> std::optional<std::pair<int, Qt::SortOrder>> {
        const QHeaderView* header = details->header();
        if (!header->isSortIndicatorShown()) {
            return std::nullopt;
        }
        return std::pair{header->sortIndicatorSection(), header->sortIndicatorOrder()};
    };
    EXPECT_EQ(indicator(), std::nullopt);
    click(2);
    EXPECT_EQ(Column(0), (Names{"Archive", "Reports", "Mid", "Zeta", "alpha"}));
    EXPECT_EQ(indicator(), std::pair(2, Qt::DescendingOrder));
    click(2);
    EXPECT_EQ(Column(0), (Names{"Archive", "Reports", "alpha", "Zeta", "Mid"}));
    EXPECT_EQ(indicator(), std::pair(2, Qt::AscendingOrder));
    click(0); // the third sort: flag 1 again, names A to Z
    EXPECT_EQ(Column(0), (Names{"Archive", "Reports", "alpha", "Mid", "Zeta"}));
    EXPECT_EQ(indicator(), std::pair(0, Qt::AscendingOrder));
    m_files->SortBy(0);
    EXPECT_EQ(Column(0), (Names{"Archive", "Reports", "Zeta", "Mid", "alpha"}));
    EXPECT_EQ(indicator(), std::pair(0, Qt::DescendingOrder));
    m_files->SetFilter(m_files->Filter()); // the same node again, as after a drag
    EXPECT_EQ(indicator(), std::pair(0, Qt::DescendingOrder));
    Show(m_games);
    EXPECT_EQ(indicator(), std::nullopt);
}

TEST_F(FilesViewTest, ImagesComeFromTheIconListWithTheDefaultForOtherCreators) {
    MakeViews();
    Show(m_work);
    const auto image = [&](int row, int column) {
        return m_files->Model()->index(row, column).data(Qt::DecorationRole).value<QPixmap>();
    };
    EXPECT_EQ(image(0, 0).size(), QSize(32, 32)); // large icons at first
    EXPECT_TRUE(image(2, 1).isNull() == false);   // filed mark
    EXPECT_TRUE(image(0, 1).isNull());
    m_files->SetViewMode(CFilesView::kList);
    EXPECT_EQ(image(0, 0).size(), QSize(16, 16));
    EXPECT_EQ(image(2, 0).toImage(), image(3, 0).toImage()); // both the default file image
}

TEST_F(FilesViewTest, ContextMenuNeedsASelectionAndNamesTheCards) {
    m_host.m_wCard1 = kCardKindSd;
    MakeViews();
    Show(m_work);
    EXPECT_TRUE(m_files->ContextMenuItems().empty());
    EXPECT_EQ(m_files->CommandState(ID_FILE_DELETE), false);
    SelectRow(0); // a folder row counts as a selection
    const std::vector<CMenuItem> items = m_files->ContextMenuItems();
    ASSERT_EQ(items.size(), 7u);
    EXPECT_EQ(items[1].m_strText, "Move To SD Card");
    EXPECT_EQ(m_files->CommandState(ID_FILE_DELETE), true);
    EXPECT_EQ(m_files->CommandState(ID_MOVE_TO_RAM), true);
    EXPECT_EQ(m_files->CommandState(ID_FOLDER_NEW), std::nullopt);
}

// A right press selects the row under the pointer and opens its menu at once; with nothing
// selected after the press there is no menu.
TEST_F(FilesViewTest, RightPressSelectsTheRowAndOpensItsMenu) {
    MakeViews();
    m_files->SetViewMode(CFilesView::kDetails);
    Show(m_work);
    QAbstractItemView* view = m_files->CurrentItemView();
    QCoreApplication::processEvents();
    const Names fileMenu{"Launch PC File...", "Properties...", "-", "Delete..."};
    const QPoint below(5, view->viewport()->height() - 5);
    EXPECT_TRUE(MenuOnRightPress(view->viewport(), below).empty());
    const QPoint onAlpha = view->visualRect(m_files->Model()->index(2, 0)).center();
    EXPECT_EQ(MenuOnRightPress(view->viewport(), onAlpha), fileMenu);
    EXPECT_EQ(m_files->SelectedRows(), std::vector<int>{2});
    const QPoint onMid = view->visualRect(m_files->Model()->index(3, 0)).center();
    EXPECT_EQ(MenuOnRightPress(view->viewport(), onMid), fileMenu);
    EXPECT_EQ(m_files->SelectedRows(), std::vector<int>{3});
}

// The Menu key and Shift+F10 open the same menu at the current row, selecting it when it is
// not; Alt+Enter shows the current file's properties.
TEST_F(FilesViewTest, KeysOpenTheMenuAtTheCurrentRowAndTheProperties) {
    MakeViews();
    m_splitter->resize(600, 400); // leaves room for the menu on the offscreen screen
    Show(m_work);
    for (const int mode : {CFilesView::kDetails, CFilesView::kLargeIcons}) {
        m_files->SetViewMode(mode);
        QAbstractItemView* view = m_files->CurrentItemView();
        QCoreApplication::processEvents();
        const QModelIndex alpha = m_files->Model()->index(2, 0);
        view->setCurrentIndex(alpha);
        view->selectionModel()->clearSelection();
        const QRect alphaOnScreen(view->viewport()->mapToGlobal(view->visualRect(alpha).topLeft()),
                                  view->visualRect(alpha).size());
        for (const auto& [key, modifiers] :
             {std::pair{Qt::Key_Menu, Qt::NoModifier}, std::pair{Qt::Key_F10, Qt::ShiftModifier}}) {
            SCOPED_TRACE(std::to_string(mode) + " " + std::to_string(key));
            QRect menuPlace;
            EXPECT_EQ(
                MenuOnKey(view, key, modifiers, [&](const QRect& place) { menuPlace = place; }),
                (Names{"Launch PC File...", "Properties...", "-", "Delete..."}));
            EXPECT_TRUE(alphaOnScreen.contains(menuPlace.topLeft()))
                << menuPlace.x() << "," << menuPlace.y();
            EXPECT_EQ(m_files->SelectedRows(), std::vector<int>{2});
        }
        const CInteractiveScope interactive;
        std::string shown;
        QTimer::singleShot(0, [&] {
            if (QWidget* dialog = QApplication::activeModalWidget()) {
                shown = dialog->windowTitle().toStdString();
                dialog->close();
            }
        });
        QTest::keyClick(view, Qt::Key_Return, Qt::AltModifier);
        EXPECT_EQ(shown, "File Properties");
        EXPECT_EQ(m_folders->GetSelectedNode(), (CTreeNodeData{kNodeUserFolder, m_work}));
    }
}

TEST_F(FilesViewTest, DoubleClickOnAFolderRowOpensIt) {
    MakeViews();
    m_files->SetViewMode(CFilesView::kDetails);
    Show(m_work);
    QAbstractItemView* view = m_files->CurrentItemView();
    QCoreApplication::processEvents(); // lays out the details presentation
    const QRect reports = view->visualRect(m_files->Model()->index(1, 0));
    // A double click starts with a click, which QTest::mouseDClick does not send.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, reports.center());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, reports.center());
    EXPECT_EQ(m_folders->GetSelectedNode(), (CTreeNodeData{kNodeUserFolder, m_reports}));
    EXPECT_EQ(Column(0), (Names{"Report"}));
}

TEST_F(FilesViewTest, ShellFilesAreRefusedWithTheRulesWhileAFilterIsListed) {
    MakeViews();
    QMimeData shellFiles;
    shellFiles.setUrls({QUrl::fromLocalFile("/tmp/a.prc")});
    QMimeData text;
    text.setText("not files");
    for (int kind : {kNodeUnassigned, kNodeDevice, kNodeApplications}) {
        m_folders->SelectNodeOfKind(kind);
        EXPECT_EQ(FeedbackFor(shellFiles), Qt::MoveAction);
        DropUrls({QUrl::fromLocalFile("/tmp/a.prc")});
    }
    ASSERT_EQ(m_messages->Texts().size(), 3u);
    EXPECT_TRUE(m_messages->Texts()[0].starts_with(
        "You cannot drag & drop files onto the main list when a Filter is active!"));
    Show(m_games);
    EXPECT_EQ(FeedbackFor(shellFiles), Qt::CopyAction);
    EXPECT_EQ(FeedbackFor(text), Qt::IgnoreAction);
    // Listing a folder, the drop goes to the installer, which names the file it cannot read.
    DropUrls({QUrl::fromLocalFile("/tmp/a.prc")});
    ASSERT_EQ(m_messages->Texts().size(), 4u);
    EXPECT_EQ(m_messages->Texts()[3], "/tmp/a.prc cannot be installed: No such file or directory.");
}

TEST_F(FilesViewTest, RestoreTopRowScrollsBackInDetails) {
    for (int i = 0; i < 200; ++i) {
        AddEntry(m_games, "File " + std::to_string(1000 + i), 10, "DATA");
    }
    MakeViews();
    m_files->SetViewMode(CFilesView::kDetails);
    Show(m_games);
    m_files->RestoreTopRow(120);
    EXPECT_EQ(m_files->TopRow(), 120);
    m_files->Refill();
    EXPECT_EQ(m_files->TopRow(), 0);
    m_files->RestoreTopRow(100000); // beyond the rows: nothing
    EXPECT_EQ(m_files->TopRow(), 0);
}

TEST_F(FilesViewTest, IconsFollowTheUserAfterReload) {
    {
        CIconList icons(m_dir.Path());
        icons.Add(PalmCode("tEst"), "Tester");
        ASSERT_TRUE(icons.Save());
    }
    WriteIcon(*IconBitmapPath(m_dir.Path(), "Tester", kIconSmall), 16, 0xFF0000);
    WriteIcon(*IconBitmapPath(m_dir.Path(), "Tester", kIconLarge), 32, 0xFF0000);
    MakeViews();
    m_files->SetViewMode(CFilesView::kSmallIcons);
    const auto pixel = [&] {
        m_folders->SelectNodeOfKind(kNodeUnassigned);
        const QPixmap image =
            m_files->Model()->index(0, 0).data(Qt::DecorationRole).value<QPixmap>();
        return image.toImage().pixel(8, 8);
    };
    EXPECT_EQ(pixel(), qRgb(0xFF, 0, 0));

    // Another user whose icon list lacks the creator: the same entry shows the default image.
    CTempDir other;
    m_folders->SelectNodeOfKind(kNodeUnassigned);
    FileCatalog()->Save();
    std::filesystem::copy_file(m_dir.File("files.dat"), other.File("files.dat"));
    m_host.m_strFolder = other.Path();
    ASSERT_TRUE(m_files->ReloadCatalog());
    EXPECT_NE(pixel(), qRgb(0xFF, 0, 0));
}

TEST_F(FilesViewTest, ReloadCatalogFailsForAnUnsynchronisedUser) {
    MakeViews();
    EXPECT_TRUE(m_files->ReloadCatalog());
    CTempDir other;
    m_host.m_strFolder = other.Path();
    EXPECT_FALSE(m_files->ReloadCatalog()); // never synchronised: no files.dat
    EXPECT_FALSE(m_files->IsCatalogOk());
    EXPECT_EQ(m_files->RowCount(), 0);
}

} // namespace
