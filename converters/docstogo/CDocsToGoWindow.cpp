#include "converters/docstogo/CDocsToGoWindow.h"

#include <QApplication>
#include <QListWidget>

#include <cstdio>

#include "platform/processes/CommandLineWords.h"
#include "plugins/dtg/DocsToGoFormats.h"

CDocsToGoWindow::CDocsToGoWindow(std::string defaultUser)
    : m_strDefaultUser(std::move(defaultUser)), m_pLog(new QListWidget(this)) {
    setWindowTitle(QStringLiteral("Documents To Go"));
    setCentralWidget(m_pLog);
    resize(480, 240);
    // Messages arrive on the registration's thread and are handled on this one.
    auto onGuiThread = [](std::function<void()> task) {
        QMetaObject::invokeMethod(qApp, std::move(task), Qt::QueuedConnection);
    };
    m_registration = std::make_unique<CWindowRegistration>(
        DocsToGo::kWindowClass, "Documents To Go", [this] { close(); }, onGuiThread);
    m_registration->SetDataHandler([this](const std::string& data) { return TakeData(data); });
}

CDocsToGoWindow::~CDocsToGoWindow() = default;

CDocsToGoConversion::SOutcome CDocsToGoWindow::ConvertFile(const std::string& pcPath,
                                                           const std::string& userName) {
    CDocsToGoConversion::SOutcome outcome =
        CDocsToGoConversion::Convert(pcPath, userName.empty() ? m_strDefaultUser : userName);
    const std::string line = outcome.m_bOk ? outcome.m_strText : pcPath + ": " + outcome.m_strText;
    std::fprintf(outcome.m_bOk ? stdout : stderr, "DocsToGo.exe: %s\n", line.c_str());
    std::fflush(outcome.m_bOk ? stdout : stderr);
    m_pLog->addItem(QString::fromStdString(line));
    return outcome;
}

std::string CDocsToGoWindow::TakeData(const std::string& data) {
    const std::optional<std::vector<std::string>> words = SplitCommandLine(data);
    if (!words || words->size() != 2) {
        return "a file to convert comes as a user name and a PC path";
    }
    const CDocsToGoConversion::SOutcome outcome = ConvertFile((*words)[1], (*words)[0]);
    return outcome.m_bOk ? std::string() : outcome.m_strText;
}
