#include "desktop/users/gui/CSelectUserDlg.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

TEST(CSelectUserDlgTest, NamesAreSortedWithTheFirstSelected) {
    CSelectUserDlg dialog({{"Zoe", 2}, {"adam", 3}, {"Bea", 4}});
    QListWidget& list = *dialog.UserList();
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(list.item(0)->text(), "Bea");
    EXPECT_EQ(list.item(1)->text(), "Zoe");
    EXPECT_EQ(list.item(2)->text(), "adam");
    EXPECT_EQ(list.currentRow(), 0);
    EXPECT_EQ(dialog.windowTitle(), "Select a User");
    dialog.accept();
    EXPECT_EQ(dialog.Chosen(), (CHotSyncUser{"Bea", 4}));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST(CSelectUserDlgTest, DoubleClickTakesThatUser) {
    CSelectUserDlg dialog({{"Zoe", 2}, {"Bea", 4}});
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QListWidget& list = *dialog.UserList();
    QListWidgetItem* zoe = list.item(1);
    const QPoint centre = list.visualItemRect(zoe).center();
    // A double click arrives after the press and release of its first click.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, centre);
    EXPECT_EQ(dialog.Chosen(), (CHotSyncUser{"Zoe", 2}));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST(CSelectUserDlgTest, CancelAndAnEmptyListGiveNoUser) {
    CSelectUserDlg dialog({{"Zoe", 2}});
    dialog.reject();
    EXPECT_FALSE(dialog.Chosen());

    CSelectUserDlg empty({});
    EXPECT_FALSE(empty.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->isEnabled());
    empty.accept();
    EXPECT_FALSE(empty.Chosen());
}
