// The link dialog, the conversion wait box and launching linked files from the file list.
#include <fstream>
#include <string>
#include <vector>

#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "desktop/conversion/CPcLinkMap.h"
#include "desktop/conversion/IPcLinkPrompt.h"
#include "desktop/conversion/gui/CConvertWaitDlg.h"
#include "desktop/conversion/gui/CLinkPcFileDlg.h"
#include "desktop/views/CommandIds.h"
#include "desktop/views/gui/CFilesView.h"
#include "desktop/views/gui/CFoldersView.h"
#include "tests/desktopviews/ViewsFixture.h"
#include "tests/support/ShellOpenRecorder.h"

namespace {

using Names = std::vector<std::string>;

// Counts the paint events a widget receives.
class CPaintCounter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        m_nPaints += event->type() == QEvent::Paint ? 1 : 0;
        return QObject::eventFilter(watched, event);
    }
    int m_nPaints = 0;
};

TEST(LinkPcFileDlgTest, ShowsTheEntryAndEndsWithTheButtonsIdentifier) {
    const std::vector<std::pair<int, QString>> buttons{
        {static_cast<int>(ELinkChoice::LinkToPcFile), "Link to a PC file"},
        {static_cast<int>(ELinkChoice::ShowProperties), "Show File Properties"},
        {static_cast<int>(ELinkChoice::Cancel), "Cancel"}};
    for (const auto& [id, text] : buttons) {
        CLinkPcFileDlg dialog("Game");
        EXPECT_EQ(dialog.windowTitle(), "Link to PC File");
        EXPECT_EQ(dialog.Text(), "You can link this item to a PC file. Once linked, double "
                                 "clicking this entry will launch the PC file.\n\n\"Game\" is "
                                 "currently not linked with a file on your PC.");
        dialog.show();
        auto* button = dialog.findChild<QPushButton*>(QStringLiteral("button%1").arg(id));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), text);
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(dialog.result(), id);
        EXPECT_FALSE(dialog.isVisible());
    }
}

TEST(ConvertWaitDlgTest, IsPaintedBeforeOpenReturnsAndShowsTheWaitCursor) {
    CConvertWaitDlg box;
    CPaintCounter paints;
    box.installEventFilter(&paints);
    box.Open("Report.doc", "Test Converter");
    EXPECT_TRUE(box.isVisible());
    EXPECT_GE(paints.m_nPaints, 1);
    EXPECT_EQ(box.FileLine()->text(), "Converting file:   Report.doc");
    EXPECT_EQ(box.ConverterLine()->text(), "Converter: Test Converter");
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // 173 by 59 dialog units: wider than high by about the same ratio on every font.
    EXPECT_GT(box.width(), 2 * box.height());
    box.Close();
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

class LaunchFromListTest : public CViewsFixture {
protected:
    LaunchFromListTest() { std::ofstream(m_strPcFile) << "report\n"; }
    ~LaunchFromListTest() override { ReleasePcLinkMap(); }

    void DoubleClickRow(int row) {
        QAbstractItemView* view = m_files->CurrentItemView();
        QCoreApplication::processEvents();
        const QRect rect = view->visualRect(m_files->Model()->index(row, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    }

    std::string m_strPcFile = m_dir.File("Report.txt");
    CShellOpenRecorder m_shell{m_dir.Path()};
};

TEST_F(LaunchFromListTest, DoubleClickAndLaunchPcFileOpenTheLinkedFile) {
    MakeViews();
    GetPcLinkMap(m_dir.Path()).SetLink("Report", m_strPcFile);
    m_files->SetViewMode(CFilesView::kDetails);
    m_folders->SelectFolderById(m_reports);
    DoubleClickRow(0);
    EXPECT_EQ(m_shell.Opened(), Names{m_strPcFile});

    m_files->CurrentItemView()->selectAll();
    EXPECT_TRUE(m_files->RunCommand(ID_LAUNCH_PC_FILE));
    EXPECT_EQ(m_shell.Opened(), (Names{m_strPcFile, m_strPcFile}));
}

TEST_F(LaunchFromListTest, AnEntryWithoutALinkOpensNothingWhenTheDialogIsCancelled) {
    MakeViews();
    GetPcLinkMap(m_dir.Path());
    m_files->SetViewMode(CFilesView::kDetails);
    m_folders->SelectFolderById(m_reports);
    DoubleClickRow(0); // non-interactive: the link dialog is cancelled
    EXPECT_TRUE(m_shell.Opened().empty());
    EXPECT_TRUE(m_messages->Texts().empty());
}

} // namespace
