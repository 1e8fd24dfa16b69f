#include "desktop/app/CDesktopCommandLine.h"

#include <cstdio>
#include <cstdlib>

#include <QCommandLineParser>
#include <QCoreApplication>

void CDesktopCommandLine::Process(int argc, char** argv) {
    // A core application of its own gives the parser the program's name and arguments without
    // reaching for a display; it is gone before the GUI application is made.
    const QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Orvane Pro Desktop: the files and folders of your Palm OS handheld as they stood at the "
        "last HotSync.\nChanges are carried out on the handheld at its next HotSync."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption screenshot(
        QStringList{QStringLiteral("screenshot")},
        QStringLiteral("Start up as usual, save a picture of the main window as a PNG file, save "
                       "the view state and end."),
        QStringLiteral("FILE"));
    parser.addOption(screenshot);
    if (!parser.parse(application.arguments())) {
        std::fprintf(stderr, "ovdesktop: %s\n\n%s", qPrintable(parser.errorText()),
                     qPrintable(parser.helpText()));
        std::exit(2);
    }
    if (parser.isSet(QStringLiteral("help"))) {
        parser.showHelp(0);
    }
    if (parser.isSet(QStringLiteral("version"))) {
        parser.showVersion();
    }
    if (!parser.positionalArguments().isEmpty()) {
        std::fprintf(stderr, "ovdesktop: unexpected argument '%s'\n\n%s",
                     qPrintable(parser.positionalArguments().front()),
                     qPrintable(parser.helpText()));
        std::exit(2);
    }
    if (parser.isSet(screenshot)) {
        m_screenshotFile = parser.value(screenshot).toStdString();
    }
}
