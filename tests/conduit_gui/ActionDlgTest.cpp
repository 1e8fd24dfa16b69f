/*
 * Drives the conduit's dialogs through their real widgets without a display. The rules objects
 * decide what is selected, enabled and stored, while the dialogs draw that state and pass clicks
 * back. The tests find widgets by object name and then look at the record bytes or the
 * configuration, which are to change on accept and not on reject.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <array>

#include "conduit/gui/CActionDlg.h"
#include "conduit/gui/COptionDlg.h"
#include "palm/LittleEndian.h"
#include "tests/support/TempDir.h"

namespace {

// Qt allows one application object per process, so it is made on first use and shared. It keeps
// references to argc and argv, which is why these are static too, and the platform has to be set
// before it is constructed.
QApplication& Application() {
    static int argc = 1;
    static char name[] = "conduit_gui_tests";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication application(argc, argv);
    return application;
}

class ActionDlgTest : public ::testing::Test {
protected:
    ActionDlgTest() { Application(); }
    // The record is a view on m_bytes, so what the dialog stores can be read back from there after
    // accept. The temporary action is put in directly at byte 340, in little-endian order, after
    // Fill has set up the rest. Only dialog 101 gets the configuration; others get null.
    CActionDlgRules Rules(std::int32_t temporaryAction, int dialogId = 101) {
        CConduitCfgRecord record(m_bytes.data());
        record.Fill(0, 0);
        StoreLe32(m_bytes.data() + 340, static_cast<std::uint32_t>(temporaryAction));
        return {dialogId, record, dialogId == 101 ? &m_config : nullptr};
    }
    // Reports a missing widget by name, so a test that expects a widget to be absent calls
    // findChild itself.
    template <class T>
    static T* Child(QWidget& dialog, const char* name) {
        T* widget = dialog.findChild<T*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    CTempDir m_dir;
    CHotSyncConfig m_config{m_dir.Path()};
    std::array<std::uint8_t, 352> m_bytes{};
};

TEST_F(ActionDlgTest, DrawsTheRulesStateAndPassesClicksIn) {
    CActionDlgRules rules = Rules(2);
    CActionDlg dialog(rules, m_dir.Path());
    EXPECT_TRUE(Child<QRadioButton>(dialog, "radio406")->isChecked());
    EXPECT_FALSE(Child<QPushButton>(dialog, "button1007")->isEnabled());
    EXPECT_EQ(dialog.findChild<QRadioButton*>("radio405"), nullptr);
    // The click has to travel through the rules and back: the old button is cleared and button1008
    // becomes available.
    Child<QRadioButton>(dialog, "radio404")->click();
    EXPECT_TRUE(Child<QRadioButton>(dialog, "radio404")->isChecked());
    EXPECT_FALSE(Child<QRadioButton>(dialog, "radio406")->isChecked());
    EXPECT_TRUE(Child<QPushButton>(dialog, "button1008")->isEnabled());
    Child<QCheckBox>(dialog, "check411")->setChecked(true);
    Child<QCheckBox>(dialog, "check1010")->setChecked(true);
    dialog.accept();
    // The bytes started with action 2; choosing radio404 and accepting stores 0.
    EXPECT_EQ(CConduitCfgRecord(m_bytes.data()).NewAction(), 0);
    EXPECT_EQ(CConduitCfgRecord(m_bytes.data()).PreferenceKind(), 1);
    EXPECT_EQ(m_config.m_dwShowSupportDialogs, 1u);
}

TEST_F(ActionDlgTest, DesktopOverwritesButtonOfDialog399NeverSelects) {
    CActionDlgRules rules = Rules(3, 399);
    CActionDlg dialog(rules, m_dir.Path());
    EXPECT_TRUE(Child<QRadioButton>(dialog, "radio407")->isChecked());
    EXPECT_EQ(dialog.findChild<QPushButton*>("button1007"), nullptr);
    // The rules refuse the click, so the dialog must redraw the old selection over what Qt has
    // just checked.
    Child<QRadioButton>(dialog, "radio405")->click();
    EXPECT_FALSE(Child<QRadioButton>(dialog, "radio405")->isChecked());
    EXPECT_TRUE(Child<QRadioButton>(dialog, "radio407")->isChecked());
    dialog.reject();
    EXPECT_EQ(rules.Result(), CActionDlgRules::kResultCancel);
}

TEST_F(ActionDlgTest, OptionDialogStoresTheSelectedSide) {
    m_config.m_dwFolderPalmWins = 1;
    COptionDlgRules rules(COptionDlgRules::kFolderOptionsDialog, m_config);
    COptionDlg dialog(rules);
    EXPECT_TRUE(Child<QRadioButton>(dialog, "radio1009")->isChecked());
    // Selects the other side; the same dialog is then closed both ways, first to show that reject
    // leaves the 1 alone, then that accept stores 0.
    Child<QRadioButton>(dialog, "radio1008")->setChecked(true);
    dialog.reject();
    EXPECT_EQ(m_config.m_dwFolderPalmWins, 1u) << "Cancel changes nothing";
    dialog.accept();
    EXPECT_EQ(m_config.m_dwFolderPalmWins, 0u);
}

} // namespace
