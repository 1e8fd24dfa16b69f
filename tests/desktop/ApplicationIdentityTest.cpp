// The names the program gives itself, and the captions a window system shows for them.
#include <QApplication>

#include <gtest/gtest.h>

#include "desktop/app/gui/ApplicationIdentity.h"

// A window system appends the application's display name to every caption once one is set; the
// captions are the program's own texts exactly, so none is set: the display name keeps following
// the application name.
TEST(ApplicationIdentityTest, NamesTheProgramWithoutADisplayNameForCaptions) {
    const QString previous = QCoreApplication::applicationName();
    ApplyApplicationIdentity();
    EXPECT_EQ(QCoreApplication::applicationName(), "ovdesktop");
    EXPECT_EQ(QCoreApplication::applicationVersion(), "1.04");
    EXPECT_EQ(QGuiApplication::desktopFileName(), "org.orvane.ovdesktop");
    QCoreApplication::setApplicationName(QStringLiteral("probe"));
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), "probe");
    QCoreApplication::setApplicationName(previous);
}
