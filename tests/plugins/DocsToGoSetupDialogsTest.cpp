// The Documents To Go plug-in's install dialogs, drawn offscreen and answered as a user would.
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "tests/plugins/PluginFixture.h"

namespace {

constexpr const char* kName = "DocsToGo";

// Lets the plug-in's own dialogs show: ORVANE_NONINTERACTIVE=1 would cancel them unseen.
class CInteractiveScope {
public:
    CInteractiveScope() { unsetenv("ORVANE_NONINTERACTIVE"); }
    ~CInteractiveScope() { setenv("ORVANE_NONINTERACTIVE", "1", 1); }
    CInteractiveScope(const CInteractiveScope&) = delete;
    CInteractiveScope& operator=(const CInteractiveScope&) = delete;
};

class DocsToGoSetupDialogsTest : public CPluginFixture {
protected:
    void SetUp() override {
        Register(ORVANE_OVDTGCVT_PATH);
        m_strFolder = m_home.Path() + "/Documents To Go";
        WriteFile("Documents To Go/DocsToGo.exe", "");
        WriteFile("Documents To Go/docstogo.exe", "");
        SetText(kName, "LocateFolder", m_strFolder);
    }

    // Runs OV_SpecialHandleDlg while `answer` handles each modal window that comes up.
    int RunSetup(const std::function<void(QWidget*)>& answer) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        int argc = 1;
        char name[] = "plugins_tests";
        char* argv[] = {name, nullptr};
        QApplication application(argc, argv);
        const CInteractiveScope interactive;
        auto registry = Load();
        QTimer driver;
        QWidget* handled = nullptr;
        QObject::connect(&driver, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal != nullptr && modal != handled && modal->isVisible()) {
                handled = modal;
                answer(modal);
            }
        });
        driver.start(20);
        return Plugin(*registry, kName).SpecialHandleDlg();
    }

    std::string m_strFolder;
    std::vector<std::string> m_messages;
    std::vector<std::string> m_startFolders;
};

} // namespace

TEST_F(DocsToGoSetupDialogsTest, LocatingTheProgramStoresItsPathAfterAWrongPick) {
    std::vector<std::string> picks{m_strFolder + "/docstogo.exe", m_strFolder + "/DocsToGo.exe"};
    const int result = RunSetup([&](QWidget* modal) {
        if (modal->objectName() == "docsToGoStep1Dlg") {
            modal->findChild<QPushButton*>("nextButton")->click();
        } else if (modal->objectName() == "docsToGoLocateDlg") {
            QTimer::singleShot(0, modal->findChild<QPushButton*>("locateButton"),
                               &QPushButton::click);
        } else if (auto* files = qobject_cast<QFileDialog*>(modal)) {
            m_startFolders.push_back(files->directory().absolutePath().toStdString());
            files->selectFile(QString::fromStdString(picks.front()));
            picks.erase(picks.begin());
            QMetaObject::invokeMethod(files, "accept", Qt::QueuedConnection);
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            m_messages.push_back(box->text().toStdString());
            box->accept();
            // The locate dialog is modal again: answer it once more.
            if (!picks.empty()) {
                QTimer::singleShot(50, [] {
                    QWidget* locate = QApplication::activeModalWidget();
                    if (locate != nullptr && locate->objectName() == "docsToGoLocateDlg") {
                        locate->findChild<QPushButton*>("locateButton")->click();
                    }
                });
            }
        }
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(m_messages,
              (std::vector<std::string>{
                  "DocsToGo.exe was not selected!\n\nPlease click the <Locate> button to try "
                  "again.",
                  "You found DocsToGo.exe! Click OK to complete installation."}));
    ASSERT_FALSE(m_startFolders.empty());
    EXPECT_EQ(m_startFolders.front(), m_strFolder);
    EXPECT_EQ(Text(kName, "DocsToGoPath"), m_strFolder + "/DocsToGo.exe");
    auto registry = Load();
    EXPECT_TRUE(Plugin(*registry, kName).IsInstalled());
}

TEST_F(DocsToGoSetupDialogsTest, CancellingStepOneChangesNothing) {
    const int result = RunSetup([](QWidget* modal) {
        if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            dialog->reject();
        }
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Text(kName, "DocsToGoPath"), "(none)");
}
