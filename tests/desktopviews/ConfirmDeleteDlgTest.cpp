#include "desktop/views/gui/CConfirmDeleteDlg.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

TEST(ConfirmDeleteDlgTest, TextsButtonsAndDefault) {
    CConfirmDeleteDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), "Confirm File Delete");
    EXPECT_EQ(dialog.findChild<QGroupBox*>()->title(), "Warning:");
    EXPECT_EQ(dialog.findChild<QLabel*>()->text(),
              "Deleteing this file will remove it from your handheld device, and may interfere "
              "with the normal operations of one or more applications.\n\nIf you want to simply "
              "move it back to Unfiled, tap \"Delete Shortcut\".");
    EXPECT_EQ(dialog.Button(CConfirmDeleteDlg::kDeleteFileId)->text(), "Delete File");
    EXPECT_EQ(dialog.Button(CConfirmDeleteDlg::kDeleteShortcutId)->text(), "Delete Shortcut");
    EXPECT_EQ(dialog.Button(CConfirmDeleteDlg::kCancelId)->text(), "Cancel Delete");
    EXPECT_TRUE(dialog.Button(CConfirmDeleteDlg::kDeleteShortcutId)->isDefault());
    EXPECT_FALSE(dialog.IsDeleteFile());
}

// Each way out of the dialog, run modally as the list runs it.
TEST(ConfirmDeleteDlgTest, EachAnswerClosesWithItsResultAndFlag) {
    struct SCase {
        const char* label;
        std::function<void(CConfirmDeleteDlg&)> answer;
        int result;
        bool deleteFile;
    };
    const SCase cases[] = {
        {"Enter", [](CConfirmDeleteDlg& d) { QTest::keyClick(&d, Qt::Key_Return); },
         QDialog::Accepted, false},
        {"Delete File",
         [](CConfirmDeleteDlg& d) {
             QTest::mouseClick(d.Button(CConfirmDeleteDlg::kDeleteFileId), Qt::LeftButton);
         },
         QDialog::Accepted, true},
        {"Delete Shortcut",
         [](CConfirmDeleteDlg& d) {
             QTest::mouseClick(d.Button(CConfirmDeleteDlg::kDeleteShortcutId), Qt::LeftButton);
         },
         QDialog::Accepted, false},
        {"Cancel Delete",
         [](CConfirmDeleteDlg& d) {
             QTest::mouseClick(d.Button(CConfirmDeleteDlg::kCancelId), Qt::LeftButton);
         },
         QDialog::Rejected, false},
        {"Escape", [](CConfirmDeleteDlg& d) { QTest::keyClick(&d, Qt::Key_Escape); },
         QDialog::Rejected, false},
    };
    for (const SCase& test : cases) {
        CConfirmDeleteDlg dialog;
        QTimer::singleShot(0, &dialog, [&] { test.answer(dialog); });
        EXPECT_EQ(dialog.exec(), test.result) << test.label;
        EXPECT_EQ(dialog.IsDeleteFile(), test.deleteFile) << test.label;
    }
}

} // namespace
