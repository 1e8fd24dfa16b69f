// What the plug-in modules load: only the one with dialogs of its own needs the Qt widgets. The
// others show their messages through the message box module beside them, as a Qt box in a Qt
// program.
#include <gtest/gtest.h>

#include <string>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include "desktop/conversion/CConverterRegistry.h"
#include "tests/plugins/PluginFixture.h"
#include "tests/support/InteractiveScope.h"
#include "tests/support/RunCommand.h"

namespace {

// The shared libraries the dynamic loader maps for the module, its own and theirs.
std::string LoadedWith(const std::string& module) {
    const CommandResult listed = RunCommand("/usr/bin/ldd", {module});
    EXPECT_EQ(listed.exitCode, 0) << listed.err;
    return listed.out;
}

TEST(PluginModulesTest, OnlyThePlugInWithDialogsLoadsTheQtWidgets) {
    for (const char* module : {ORVANE_OVQOCVT_PATH, ORVANE_OVPALMDOCCVT_PATH}) {
        EXPECT_EQ(LoadedWith(module).find("libQt6"), std::string::npos) << LoadedWith(module);
    }
    EXPECT_NE(LoadedWith(ORVANE_OVDTGCVT_PATH).find("libQt6Widgets"), std::string::npos);
}

class PluginMessageBoxTest : public CPluginFixture {};

TEST_F(PluginMessageBoxTest, APlugInWithoutQtShowsItsMessageInAQtBoxInAQtProgram) {
    Register(ORVANE_OVQOCVT_PATH);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "plugins_tests";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    const CInteractiveScope interactive;
    std::string shown;
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown = box->text().toStdString();
            box->accept();
        }
    });
    answerer.start(20);
    auto registry = Load();
    EXPECT_EQ(Plugin(*registry, "QuickOffice").SpecialHandleDlg(), 0);
    EXPECT_EQ(shown, "No special handling available for QuickOffice Plug-In");
}

} // namespace
