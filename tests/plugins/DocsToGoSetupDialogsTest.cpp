// The Documents To Go plug-in's install dialogs, drawn offscreen and answered as a user would:
// through the loaded plug-in with Qt's file dialog, and with the setup's own parts and a
// scripted file chooser for the picks.
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "plugins/dtg/CDocsToGoSettings.h"
#include "plugins/dtg/CDocsToGoSetup.h"
#include "plugins/dtg/CQtDocsToGoSetupDialogs.h"
#include "plugins/dtg/IFileChooser.h"
#include "tests/plugins/PluginFixture.h"
#include "tests/support/InteractiveScope.h"

namespace {

constexpr const char* kName = "DocsToGo";

// The user's picks in the open-file dialog, in turn; each request is kept. Once the picks are
// used up the user cancels.
class CScriptedFileChooser : public IFileChooser {
public:
    explicit CScriptedFileChooser(std::vector<std::string> picks) : m_picks(std::move(picks)) {}

    std::optional<std::string> ChooseFile(const SRequest& request, QWidget* /*parent*/) override {
        m_requests.push_back(request);
        if (m_requests.size() > m_picks.size()) {
            return std::nullopt;
        }
        return m_picks[m_requests.size() - 1];
    }

    std::vector<SRequest> m_requests;

private:
    std::vector<std::string> m_picks;
};

class DocsToGoSetupDialogsTest : public CPluginFixture {
protected:
    void SetUp() override {
        Register(ORVANE_OVDTGCVT_PATH);
        m_strFolder = m_home.Path() + "/Documents To Go";
        WriteFile("Documents To Go/DocsToGo.exe", "");
        WriteFile("Documents To Go/Setup.exe", "");
        SetText(kName, "LocateFolder", m_strFolder);
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }

    // Runs `show` in a Qt program while `answer` handles each modal window that comes up.
    template <typename Show>
    auto WithDialogs(const std::function<void(QWidget*)>& answer, Show show) {
        int argc = 1;
        char name[] = "plugins_tests";
        char* argv[] = {name, nullptr};
        QApplication application(argc, argv);
        const CInteractiveScope interactive;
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
        return show();
    }
    // OV_SpecialHandleDlg through the loader, with Qt's own file dialog.
    int RunSetup(const std::function<void(QWidget*)>& answer) {
        return WithDialogs(answer, [this] {
            auto registry = Load();
            return Plugin(*registry, kName).SpecialHandleDlg();
        });
    }
    // The same setup with the file chooser given.
    int RunSetup(IFileChooser& chooser, const std::function<void(QWidget*)>& answer) {
        return WithDialogs(answer, [&chooser] {
            const CDocsToGoSettings settings;
            CQtDocsToGoSetupDialogs dialogs(chooser);
            return CDocsToGoSetup(settings, dialogs).Run();
        });
    }

    std::string m_strFolder;
    std::vector<std::string> m_messages;
};

// Clicks through the dialogs as a user who has found the program: "&Next", "&Locate", and OK
// on every message box, whose text is kept.
std::function<void(QWidget*)> LocatingUser(std::vector<std::string>& messages) {
    return [&messages](QWidget* modal) {
        // Every answer is queued, so that the dialog it opens runs its loop outside the driver.
        if (modal->objectName() == "docsToGoStep1Dlg") {
            QTimer::singleShot(0, modal->findChild<QPushButton*>("nextButton"),
                               &QPushButton::click);
        } else if (modal->objectName() == "docsToGoLocateDlg") {
            QTimer::singleShot(0, modal->findChild<QPushButton*>("locateButton"),
                               &QPushButton::click);
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            if (!box->property("seen").toBool()) {
                box->setProperty("seen", true);
                messages.push_back(box->text().toStdString());
            }
            QMetaObject::invokeMethod(box, "accept", Qt::QueuedConnection);
        }
    };
}

} // namespace

TEST_F(DocsToGoSetupDialogsTest, LocatingTheProgramStoresItsPathAfterAWrongPick) {
    CScriptedFileChooser chooser({m_strFolder + "/Setup.exe", m_strFolder + "/DocsToGo.exe"});
    EXPECT_EQ(RunSetup(chooser, LocatingUser(m_messages)), 1);
    EXPECT_EQ(m_messages,
              (std::vector<std::string>{
                  "DocsToGo.exe was not selected!\n\nPlease click the <Locate> button to try "
                  "again.",
                  "You found DocsToGo.exe! Click OK to complete installation."}));
    ASSERT_EQ(chooser.m_requests.size(), 2u);
    for (const IFileChooser::SRequest& request : chooser.m_requests) {
        EXPECT_EQ(request.m_strTitle, "Open DocsToGo.exe");
        EXPECT_EQ(request.m_strStartFolder, m_strFolder);
        EXPECT_EQ(request.m_strFilter, "DocsToGo (DocsToGo.exe)");
    }
    EXPECT_EQ(Text(kName, "DocsToGoPath"), m_strFolder + "/DocsToGo.exe");
    auto registry = Load();
    EXPECT_TRUE(Plugin(*registry, kName).IsInstalled());
}

// A file of another letter case is refused; cancelling the file dialog and then the locate
// dialog stores nothing.
TEST_F(DocsToGoSetupDialogsTest, GivingUpAfterAPickOfTheWrongCaseStoresNothing) {
    CScriptedFileChooser chooser({m_strFolder + "/docstogo.exe"});
    bool cancelled = false;
    const std::function<void(QWidget*)> locate = LocatingUser(m_messages);
    const int result = RunSetup(chooser, [&](QWidget* modal) {
        if (modal->objectName() == "docsToGoLocateDlg" && chooser.m_requests.size() == 2) {
            cancelled = true;
            QMetaObject::invokeMethod(modal, "reject", Qt::QueuedConnection);
            return;
        }
        locate(modal);
    });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(m_messages, (std::vector<std::string>{"DocsToGo.exe was not selected!\n\nPlease "
                                                    "click the <Locate> button to try again."}));
    EXPECT_EQ(Text(kName, "DocsToGoPath"), "(none)");
}

// Through the loaded plug-in, the locate dialog shows Qt's own file dialog, in the folder beside
// the plug-in set by LocateFolder, with the one filter.
TEST_F(DocsToGoSetupDialogsTest, TheLoadedPluginOpensQtsFileDialogInTheStartFolder) {
    std::vector<std::string> folders;
    QStringList filters;
    QString title;
    const std::function<void(QWidget*)> locate = LocatingUser(m_messages);
    const int result = RunSetup([&](QWidget* modal) {
        if (auto* files = qobject_cast<QFileDialog*>(modal)) {
            folders.push_back(files->directory().absolutePath().toStdString());
            filters = files->nameFilters();
            title = files->windowTitle();
            QMetaObject::invokeMethod(files, "reject", Qt::QueuedConnection);
        } else if (modal->objectName() == "docsToGoLocateDlg" && !folders.empty()) {
            QMetaObject::invokeMethod(modal, "reject", Qt::QueuedConnection);
        } else {
            locate(modal);
        }
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(folders, std::vector<std::string>{m_strFolder});
    EXPECT_EQ(filters, QStringList{QStringLiteral("DocsToGo (DocsToGo.exe)")});
    EXPECT_EQ(title, QStringLiteral("Open DocsToGo.exe"));
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(DocsToGoSetupDialogsTest, CancellingStepOneChangesNothing) {
    const int result = RunSetup(
        [](QWidget* modal) { QMetaObject::invokeMethod(modal, "reject", Qt::QueuedConnection); });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Text(kName, "DocsToGoPath"), "(none)");
}
