// The File Properties dialog: the fields of an entry, its icon and Delete Link.
#include "desktop/views/gui/CFilePropertiesDlg.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "catalog/CFileEntry.h"
#include "catalog/CIconList.h"
#include "catalog/IconFileName.h"
#include "desktop/conversion/CPcLinkMap.h"
#include "palm/FourCharCode.h"
#include "tests/catalog/BmpFixture.h"
#include "tests/support/TempDir.h"

namespace {

QString ControlText(const CFilePropertiesDlg& dialog, int id) {
    const QString name = QStringLiteral("control%1").arg(id);
    if (const auto* label = dialog.findChild<QLabel*>(name)) {
        return label->text();
    }
    if (const auto* edit = dialog.findChild<QLineEdit*>(name)) {
        return edit->text();
    }
    const auto* area = dialog.findChild<QPlainTextEdit*>(name);
    return area != nullptr ? area->toPlainText() : QStringLiteral("(no control)");
}

TEST(FilePropertiesDlgTest, OpensWithTheFieldsAndTheLargeIconAndDeletesTheLink) {
    CTempDir dir;
    {
        CIconList icons(dir.Path());
        icons.Add(PalmCode("memo"), "Memo Pad");
        ASSERT_TRUE(icons.Save());
    }
    WriteBytes(*IconBitmapPath(dir.Path(), "Memo Pad", kIconLarge), OneColourBmp(32, 0x2040C0));
    CFileEntry entry;
    entry.m_strName = "Memo Pad";
    entry.m_dwType = PalmCode("appl");
    entry.m_dwCreator = PalmCode("memo");
    entry.m_wStorage = 2;
    entry.m_wAttributes = 0x0100; // hidden
    entry.m_dwSize = 0;
    CPcLinkMap links(dir.Path());
    links.SetLink("Memo Pad", "/home/jane/memos.txt");

    CFilePropertiesDlg dialog;
    dialog.Load(entry, &links, dir.Path());
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "File Properties");
    EXPECT_EQ(ControlText(dialog, CFilePropertiesDlg::kNameId), "Memo Pad");
    EXPECT_EQ(ControlText(dialog, CFilePropertiesDlg::kTypeId), "appl");
    EXPECT_EQ(ControlText(dialog, CFilePropertiesDlg::kCreatorId), "memo");
    EXPECT_EQ(ControlText(dialog, CFilePropertiesDlg::kLocationId), "Card2");
    EXPECT_EQ(ControlText(dialog, CFilePropertiesDlg::kSizeId), "0 bytes");
    EXPECT_EQ(ControlText(dialog, CFilePropertiesDlg::kLinkedFileId), "/home/jane/memos.txt");
    const auto box = [&](int id) {
        return dialog.findChild<QCheckBox*>(QStringLiteral("control%1").arg(id));
    };
    ASSERT_NE(box(CFilePropertiesDlg::kHiddenId), nullptr);
    EXPECT_TRUE(box(CFilePropertiesDlg::kHiddenId)->isChecked());
    EXPECT_FALSE(box(CFilePropertiesDlg::kHiddenId)->isEnabled());
    EXPECT_FALSE(box(CFilePropertiesDlg::kSystemId)->isChecked());
    EXPECT_FALSE(box(CFilePropertiesDlg::kSystemId)->isEnabled());

    // The icon stands at the top left, above and left of every field.
    const QPixmap icon = dialog.Icon();
    ASSERT_EQ(icon.size(), QSize(32, 32));
    EXPECT_EQ(icon.toImage().pixel(16, 16), qRgb(0x20, 0x40, 0xC0));
    const auto* iconLabel = dialog.findChild<QLabel*>(QStringLiteral("icon"));
    const auto* name =
        dialog.findChild<QLineEdit*>(QStringLiteral("control%1").arg(CFilePropertiesDlg::kNameId));
    EXPECT_LT(iconLabel->geometry().right(), name->geometry().left());
    EXPECT_LT(iconLabel->geometry().top(), 20);

    QTest::mouseClick(dialog.findChild<QPushButton*>(
                          QStringLiteral("control%1").arg(CFilePropertiesDlg::kDeleteLinkId)),
                      Qt::LeftButton);
    EXPECT_EQ(ControlText(dialog, CFilePropertiesDlg::kLinkedFileId), "None");
    std::string path;
    EXPECT_FALSE(links.Lookup("Memo Pad", path));

    // Another creator has no item: nothing is drawn.
    entry.m_dwCreator = PalmCode("none");
    dialog.Load(entry, &links, dir.Path());
    EXPECT_TRUE(dialog.Icon().isNull());
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("button1")), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

} // namespace
