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
        WriteFile("Documents To Go/Setup.exe", "");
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
        // Each window is answered once, and again when it is still there half a second later (a
        // busy machine may miss an answer); the locate dialog comes back after each message box
        // and is answered again then.
        int tick = 0;
        QObject::connect(&driver, &QTimer::timeout, [&] {
            ++tick;
            QWidget* modal = QApplication::activeModalWidget();
            if (modal == nullptr || !modal->isVisible() ||
                (modal->property("answered").toBool() &&
                 tick - modal->property("answeredAt").toInt() < 25)) {
                return;
            }
            modal->setProperty("answered", true);
            modal->setProperty("answeredAt", tick);
            if (qobject_cast<QMessageBox*>(modal) != nullptr) {
                for (QWidget* window : QApplication::topLevelWidgets()) {
                    if (window->objectName() == "docsToGoLocateDlg") {
                        window->setProperty("answered", false);
                    }
                }
            }
            answer(modal);
        });
        driver.start(20);
        return Plugin(*registry, kName).SpecialHandleDlg();
    }

    std::string m_strFolder;
    std::vector<std::string> m_messages;
    std::vector<std::string> m_startFolders;
};

} // namespace

// Disabled until its file-dialog answer is made reliable: driven offscreen, Qt's file dialog often
// never takes the queued answer and the test then waits for good. Run it by hand with
// --gtest_also_run_disabled_tests.
TEST_F(DocsToGoSetupDialogsTest, DISABLED_LocatingTheProgramStoresItsPathAfterAWrongPick) {
    const std::vector<std::string> picks{m_strFolder + "/Setup.exe", m_strFolder + "/DocsToGo.exe"};
    const int result = RunSetup([&](QWidget* modal) {
        // Every answer is queued, so that the dialog it opens runs its loop outside the driver.
        if (modal->objectName() == "docsToGoStep1Dlg") {
            QTimer::singleShot(0, modal->findChild<QPushButton*>("nextButton"),
                               &QPushButton::click);
        } else if (modal->objectName() == "docsToGoLocateDlg") {
            QTimer::singleShot(0, modal->findChild<QPushButton*>("locateButton"),
                               &QPushButton::click);
        } else if (auto* files = qobject_cast<QFileDialog*>(modal)) {
            // The n-th file dialog gets the n-th pick, also when it is answered again.
            if (!files->property("pick").isValid()) {
                files->setProperty("pick", static_cast<int>(m_startFolders.size()));
                m_startFolders.push_back(files->directory().absolutePath().toStdString());
            }
            const auto pick = static_cast<std::size_t>(files->property("pick").toInt());
            if (pick >= picks.size()) {
                QMetaObject::invokeMethod(files, "reject", Qt::QueuedConnection);
                return;
            }
            files->selectFile(QString::fromStdString(picks[pick]));
            QMetaObject::invokeMethod(files, "accept", Qt::QueuedConnection);
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            if (!box->property("seen").toBool()) {
                box->setProperty("seen", true);
                m_messages.push_back(box->text().toStdString());
            }
            QMetaObject::invokeMethod(box, "accept", Qt::QueuedConnection);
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
    const int result = RunSetup(
        [](QWidget* modal) { QMetaObject::invokeMethod(modal, "reject", Qt::QueuedConnection); });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Text(kName, "DocsToGoPath"), "(none)");
}
