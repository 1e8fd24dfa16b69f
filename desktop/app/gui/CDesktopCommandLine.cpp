/*
 * Turns the raw arguments into the files to install and the screenshot path, or ends the process
 * when they ask for text or hold an error. One table and one declaring function feed two parsers:
 * the usual one hides Qt's options from its help, and a second, built only for --help-all, lists
 * them. Results are stored after every check that can end the process, so a caller that gets
 * control back has a command line that parsed.
 */
#include "desktop/app/gui/CDesktopCommandLine.h"

#include <array>
#include <cstdio>
#include <cstdlib>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "desktop/handover/COpenRequest.h"

namespace {

struct SQtOption {
    const char* szName;
    const char* szValueName; // empty for a switch
    const char* szDescription;
};

// The standard options that QApplication takes from the command line itself. The parser knows
// them so that they are no errors; Qt's own --help-all list leaves out the widget options.
constexpr std::array kQtOptions{
    SQtOption{"style", "style", "The widget style, such as Fusion."},
    SQtOption{"stylesheet", "file", "A file with the application's style sheet."},
    SQtOption{"widgetcount", "", "At the end, prints how many widgets were left undestroyed."},
    SQtOption{"reverse", "", "Lays the windows out from right to left."},
    SQtOption{"platform", "platformName[:options]",
              "The platform plug-in, such as xcb, wayland or offscreen."},
    SQtOption{"platformpluginpath", "path", "Where the platform plug-ins are."},
    SQtOption{"platformtheme", "theme", "The platform theme."},
    SQtOption{"plugin", "plugin", "A further plug-in to load; may be given several times."},
    SQtOption{"qwindowgeometry", "geometry", "The main window's geometry, as 100x100+50+50."},
    SQtOption{"geometry", "geometry", "The same as --qwindowgeometry (X11)."},
    SQtOption{"qwindowicon", "icon", "The default window icon."},
    SQtOption{"qwindowtitle", "title", "The title of the first window."},
    SQtOption{"session", "session", "Restores the program from an earlier session."},
    SQtOption{"display", "display", "The X display, in place of $DISPLAY."},
};

// Shared by the declaration and the lookups, which must use the same name.
const QString kScreenshot = QStringLiteral("screenshot");

// The program's options, then Qt's, which only --help-all lists.
void DeclareOptions(QCommandLineParser& parser, bool listQtOptions) {
    parser.setApplicationDescription(QStringLiteral(
        "Orvane Pro Desktop: the files and folders of your Palm OS handheld as they stood at the "
        "last HotSync.\nChanges are carried out on the handheld at its next HotSync."));
    // Qt's options are single-dash words ("-style Fusion"), as QApplication reads them.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // This declares --help-all as well as --help, which is why Process can ask for both.
    parser.addHelpOption();
    parser.addVersionOption();
    // The value name makes the option demand a value: a bare --screenshot at the end of the line
    // is a parse error.
    parser.addOption(QCommandLineOption(
        QStringList{kScreenshot},
        QStringLiteral("Start up as usual, save a picture of the main window as a PNG file, save "
                       "the view state and end."),
        QStringLiteral("FILE")));
    // This shapes the help text only; the parser accepts any number of positional arguments, none
    // included.
    parser.addPositionalArgument(
        QStringLiteral("FILE"),
        QStringLiteral("PC files to install on the handheld at its next HotSync, into the "
                       "folder selected (unfiled when no folder is). When Orvane Pro Desktop "
                       "runs already, its window comes to the front and takes them."),
        QStringLiteral("[FILE...]"));
    for (const SQtOption& qtOption : kQtOptions) {
        // A value name makes the option consume the next argument. Without one for "style", the
        // Fusion of "-style Fusion" would count as a PC file to install.
        QCommandLineOption option(QString::fromLatin1(qtOption.szName),
                                  QString::fromLatin1(qtOption.szDescription),
                                  QString::fromLatin1(qtOption.szValueName));
        // A hidden option is still parsed; it is only missing from the help text.
        if (!listQtOptions) {
            option.setFlags(QCommandLineOption::HiddenFromHelp);
        }
        parser.addOption(option);
    }
}

// Needs a parser of its own, since the one in Process already holds Qt's options as hidden. It
// runs while Process's core application exists, which helpText needs for the program's name.
[[noreturn]] void ShowHelpWithQtOptions() {
    QCommandLineParser parser;
    DeclareOptions(parser, true);
    std::fputs(qPrintable(parser.helpText()), stdout);
    std::exit(0);
}

} // namespace

void CDesktopCommandLine::Process(int argc, char** argv) {
    // A core application of its own gives the parser the program's name and arguments without
    // reaching for a display; it is gone before the GUI application is made.
    const QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    DeclareOptions(parser, false);
    // parse() only reports, where process() would print and exit by itself; the options that end
    // the process are therefore handled by hand below. Errors come first: "--help --nonsense"
    // prints the error and ends with 2.
    if (!parser.parse(application.arguments())) {
        std::fprintf(stderr, "ovdesktop: %s\n\n%s", qPrintable(parser.errorText()),
                     qPrintable(parser.helpText()));
        std::exit(2);
    }
    if (parser.isSet(QStringLiteral("help-all"))) {
        ShowHelpWithQtOptions();
    }
    // showHelp and showVersion do not return, so the code after them runs only when neither was
    // asked for.
    if (parser.isSet(QStringLiteral("help"))) {
        parser.showHelp(0);
    }
    if (parser.isSet(QStringLiteral("version"))) {
        parser.showVersion();
    }
    std::vector<std::string> files;
    // Option values are not among these: "--screenshot a.png b.pdb" gives b.pdb alone.
    for (const QString& file : parser.positionalArguments()) {
        files.push_back(QFile::encodeName(file).toStdString());
    }
    // Made absolute in this process, because a running copy that takes the files may have another
    // current directory.
    m_files = AbsoluteFilePaths(files, QFile::encodeName(QDir::currentPath()).toStdString());
    // Without the option the member stays unset, which means a normal start; given twice, the last
    // value counts.
    if (parser.isSet(kScreenshot)) {
        m_screenshotFile = parser.value(kScreenshot).toStdString();
    }
}
