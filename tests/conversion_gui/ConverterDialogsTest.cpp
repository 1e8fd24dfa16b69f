// The four converter dialogs on copies of the test converter plug-in: what they list, sorting,
// the messages without a selection, changing an association and installing a converter.
#include <functional>
#include <string>
#include <vector>

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "desktop/conversion/CConverterRegistry.h"
#include "desktop/conversion/gui/CConverterChooserDlg.h"
#include "desktop/conversion/gui/CConverterListBox.h"
#include "desktop/conversion/gui/CExtAssocDlg.h"
#include "desktop/conversion/gui/CInstallConverterDlg.h"
#include "desktop/conversion/gui/CPluginInfoDlg.h"
#include "platform/registry/CRegistryKey.h"
#include "tests/support/ConversionFixture.h"

namespace {

using Texts = std::vector<std::string>;

constexpr const char* kSelectItem = "You must select an item.";
constexpr const char* kSelectFromList = "You must first select an item from the list!";

// Answers the next modal dialog of the type once the code under test runs it.
template <class TDialog>
class CModalAnswer {
public:
    explicit CModalAnswer(std::function<void(TDialog&)> answer) : m_answer(std::move(answer)) {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (auto* dialog = qobject_cast<TDialog*>(QApplication::activeModalWidget())) {
                m_timer.stop();
                m_bAnswered = true;
                m_answer(*dialog);
            }
        });
        m_timer.start(5);
    }
    bool Answered() const { return m_bAnswered; }

private:
    std::function<void(TDialog&)> m_answer;
    QTimer m_timer;
    bool m_bAnswered = false;
};

void Click(QWidget& dialog, const QString& button) {
    auto* found = dialog.findChild<QPushButton*>(button);
    ASSERT_NE(found, nullptr) << button.toStdString();
    QTest::mouseClick(found, Qt::LeftButton);
}

QString Control(int id) {
    return QStringLiteral("control%1").arg(id);
}

Texts Lines(const QListWidget& list) {
    Texts lines;
    for (int row = 0; row < list.count(); ++row) {
        lines.push_back(list.item(row)->text().toStdString());
    }
    return lines;
}

// Rows as "extension=converter".
Texts Rows(const CExtAssocDlg& dialog) {
    const QAbstractItemModel& model = *dialog.List()->model();
    Texts rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        rows.push_back(model.index(row, 0).data().toString().toStdString() + "=" +
                       model.index(row, 1).data().toString().toStdString());
    }
    return rows;
}

int SelectedRow(const CExtAssocDlg& dialog) {
    const QModelIndexList rows = dialog.List()->selectionModel()->selectedRows();
    return rows.size() == 1 ? rows.front().row() : -1;
}

class ConverterDialogsTest : public CConversionFixture {
protected:
    // Zed Writer and Able Docs are installed and both convert doc; Gamma Sheets is not.
    ConverterDialogsTest() {
        AddPlugin("Alpha", {{"ModuleInfo", "Zed Writer"}, {"Extensions", "doc,txt"}});
        AddPlugin("Beta", {{"ModuleInfo", "Able Docs"}, {"Extensions", "doc,rtf"}});
        AddPlugin("Gamma", {{"Installed", 0u},
                            {"ModuleInfo", "Gamma Sheets"},
                            {"Extensions", "xls,doc,csv,txt,ppt"},
                            {"VendorMessage", "Gamma Sheets comes with the Gamma suite."}});
    }

    static std::string StoredConverter(const std::string& extension) {
        CRegistryKey key;
        std::string value;
        if (key.Open(std::string(CConverterRegistry::kAssocKey) + "\\" + extension) !=
                ERegResult::Success ||
            key.ReadString("Converter", value) != ERegResult::Success) {
            return "(none)";
        }
        return value;
    }

    static void ClickHeader(CExtAssocDlg& dialog, int column) {
        QHeaderView* header = dialog.List()->horizontalHeader();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(header->sectionViewportPosition(column) + 5, 5));
    }
};

TEST_F(ConverterDialogsTest, AssociationsListInRegistryOrderAndSortByEitherColumn) {
    CConverterRegistry registry;
    CExtAssocDlg dialog(registry);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Extension Associations");
    const QAbstractItemModel& model = *dialog.List()->model();
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "Extension");
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Converter");
    EXPECT_EQ(dialog.List()->horizontalHeader()->sectionSize(0), 75);
    EXPECT_EQ(Rows(dialog), (Texts{"doc=Zed Writer", "txt=Zed Writer", "rtf=Able Docs"}));
    EXPECT_EQ(SelectedRow(dialog), 0);

    // One direction flag for both columns: ascending, then descending, whichever is clicked.
    ClickHeader(dialog, 1);
    const Texts byConverter = Rows(dialog);
    EXPECT_EQ(byConverter.front(), "rtf=Able Docs");
    EXPECT_EQ(byConverter.size(), 3u);
    EXPECT_EQ(SelectedRow(dialog), 0);
    ClickHeader(dialog, 0);
    EXPECT_EQ(Rows(dialog), (Texts{"txt=Zed Writer", "rtf=Able Docs", "doc=Zed Writer"}));
    ClickHeader(dialog, 0);
    EXPECT_EQ(Rows(dialog), (Texts{"doc=Zed Writer", "rtf=Able Docs", "txt=Zed Writer"}));
    EXPECT_EQ(SelectedRow(dialog), 0);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(ConverterDialogsTest, ButtonsThatNeedASelectionSaySoAndTheDialogsStayOpen) {
    CConverterRegistry registry;
    CExtAssocDlg associations(registry);
    associations.show();
    associations.List()->clearSelection();
    Click(associations, Control(CExtAssocDlg::kChangeId));
    EXPECT_TRUE(associations.isVisible());

    // No installed converter lists pdf: an empty list, nothing selected.
    CConverterChooserDlg chooser(registry, "pdf");
    chooser.show();
    EXPECT_EQ(chooser.windowTitle(), "File Converters");
    EXPECT_EQ(chooser.List()->count(), 0);
    Click(chooser, "button1");
    EXPECT_TRUE(chooser.isVisible());

    CInstallConverterDlg installer(registry, "rtf");
    installer.show();
    EXPECT_EQ(installer.windowTitle(), "Install File Type Converter");
    EXPECT_EQ(installer.List()->count(), 0);
    Click(installer, "button1");
    Click(installer, Control(CInstallConverterDlg::kPropertiesId));
    EXPECT_TRUE(installer.isVisible());
    EXPECT_EQ(Messages(), (Texts{kSelectItem, kSelectItem, kSelectFromList, kSelectFromList}));

    Click(chooser, "button2");
    EXPECT_EQ(chooser.result(), QDialog::Rejected);
    EXPECT_EQ(chooser.Chosen(), nullptr);

    // A double click on a line chooses it as OK does.
    CConverterChooserDlg docChooser(registry, "doc");
    docChooser.show();
    QListWidget& list = *docChooser.List();
    const QRect line = list.visualItemRect(list.item(1));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, line.center());
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, line.center());
    EXPECT_EQ(docChooser.result(), QDialog::Accepted);
    ASSERT_NE(docChooser.Chosen(), nullptr);
    EXPECT_EQ(docChooser.Chosen()->ModuleInfo(), "Zed Writer");
}

TEST_F(ConverterDialogsTest, ChangeGivesTheRowTheChosenConverterAndDoneSavesIt) {
    CConverterRegistry registry;
    CExtAssocDlg dialog(registry);
    dialog.show();
    Texts offered;
    {
        CModalAnswer<CConverterChooserDlg> answer([&](CConverterChooserDlg& chooser) {
            offered = Lines(*chooser.List());
            EXPECT_EQ(chooser.List()->currentRow(), 0);
            Click(chooser, "button1");
        });
        Click(dialog, Control(CExtAssocDlg::kChangeId)); // on the doc row, selected at first
        EXPECT_TRUE(answer.Answered());
    }
    EXPECT_EQ(offered, (Texts{"Able Docs", "Zed Writer"}));
    EXPECT_EQ(Rows(dialog).front(), "doc=Able Docs");
    EXPECT_EQ(SelectedRow(dialog), 0);
    EXPECT_EQ(StoredConverter("doc"), "Alpha");

    // A double click on the txt row offers txt's converter; cancelling changes nothing.
    {
        CModalAnswer<CConverterChooserDlg> answer([&](CConverterChooserDlg& chooser) {
            offered = Lines(*chooser.List());
            Click(chooser, "button2");
        });
        const QRect row = dialog.List()->visualRect(dialog.List()->model()->index(1, 0));
        QTest::mouseClick(dialog.List()->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
        QTest::mouseDClick(dialog.List()->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
        EXPECT_TRUE(answer.Answered());
    }
    EXPECT_EQ(offered, Texts{"Zed Writer"});
    EXPECT_EQ(Rows(dialog), (Texts{"doc=Able Docs", "txt=Zed Writer", "rtf=Able Docs"}));

    Click(dialog, "button1");
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(StoredConverter("doc"), "Beta");
    EXPECT_TRUE(Messages().empty());
}

TEST_F(ConverterDialogsTest, NewInstallsTheChosenConverterOnlyWhenItsDialogSaysSo) {
    CConverterRegistry registry;
    CExtAssocDlg dialog(registry);
    dialog.show();
    const auto installGamma = [&] {
        Texts offered;
        CModalAnswer<CInstallConverterDlg> answer([&](CInstallConverterDlg& installer) {
            offered = Lines(*installer.List());
            Click(installer, "button1");
        });
        Click(dialog, Control(CExtAssocDlg::kNewId));
        EXPECT_TRUE(answer.Answered());
        EXPECT_EQ(offered, Texts{"Gamma Sheets"});
    };
    const Texts before = Rows(dialog);

    installGamma(); // OV_SpecialHandleDlg answers 0: nothing changes
    EXPECT_EQ(Rows(dialog), before);
    EXPECT_EQ(registry.NotInstalledCount(), 1u);
    EXPECT_EQ(Calls("Gamma").back(), "OV_SpecialHandleDlg");

    CRegistryKey key;
    ASSERT_EQ(key.Open("Software\\Orvane\\Converters\\Gamma"), ERegResult::Success);
    key.WriteDword("SpecialResult", 1);
    // Installed: the registry is reloaded, the saved keys in their order, then Gamma's new
    // default associations.
    installGamma();
    EXPECT_EQ(registry.NotInstalledCount(), 0u);
    EXPECT_EQ(Rows(dialog), (Texts{"doc=Zed Writer", "rtf=Able Docs", "txt=Zed Writer",
                                   "xls=Gamma Sheets", "csv=Gamma Sheets", "ppt=Gamma Sheets"}));
    EXPECT_EQ(SelectedRow(dialog), 0);

    // Every listed converter is installed now: New opens an empty list.
    CModalAnswer<CInstallConverterDlg> answer([&](CInstallConverterDlg& installer) {
        EXPECT_EQ(installer.List()->count(), 0);
        Click(installer, "button2");
    });
    Click(dialog, Control(CExtAssocDlg::kNewId));
    EXPECT_TRUE(answer.Answered());
    EXPECT_TRUE(Messages().empty());
}

TEST_F(ConverterDialogsTest, PropertiesShowsThePluginInfoWithItsExtensionsSorted) {
    CConverterRegistry registry;
    CInstallConverterDlg installer(registry, "DOC"); // extensions match in any case
    installer.show();
    EXPECT_EQ(Lines(*installer.List()), Texts{"Gamma Sheets"});
    Texts extensions;
    QString shown;
    QString information;
    {
        CModalAnswer<CPluginInfoDlg> answer([&](CPluginInfoDlg& info) {
            EXPECT_EQ(info.windowTitle(), "Plug-in Info");
            for (int i = 0; i < info.Extensions()->count(); ++i) {
                extensions.push_back(info.Extensions()->itemText(i).toStdString());
            }
            shown = info.Extensions()->currentText();
            information = info.Information()->toPlainText();
            EXPECT_TRUE(info.Information()->isReadOnly());
            Click(info, "button1");
        });
        Click(installer, Control(CInstallConverterDlg::kPropertiesId));
        EXPECT_TRUE(answer.Answered());
    }
    EXPECT_EQ(extensions, (Texts{"csv", "doc", "ppt", "txt", "xls"}));
    EXPECT_EQ(shown, "csv");
    EXPECT_EQ(information, "Gamma Sheets comes with the Gamma suite.");
    EXPECT_TRUE(installer.isVisible());

    // A double click does nothing; Next ends with the selected converter.
    const QRect line = installer.List()->visualItemRect(installer.List()->item(0));
    QTest::mouseClick(installer.List()->viewport(), Qt::LeftButton, Qt::NoModifier, line.center());
    QTest::mouseDClick(installer.List()->viewport(), Qt::LeftButton, Qt::NoModifier, line.center());
    EXPECT_TRUE(installer.isVisible());
    Click(installer, "button1");
    EXPECT_EQ(installer.result(), QDialog::Accepted);
    ASSERT_NE(installer.Chosen(), nullptr);
    EXPECT_EQ(installer.Chosen()->RegistryName(), "Gamma");
}

} // namespace
