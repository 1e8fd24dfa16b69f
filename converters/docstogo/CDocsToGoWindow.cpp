#include "converters/docstogo/CDocsToGoWindow.h"

#include <QApplication>
#include <QListWidget>

#include <cstdio>

#include "converters/docstogo/CDocsToGoConversion.h"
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
    m_registration->SetDataHandler([this](const std::string& data) { TakeData(data); });
}

CDocsToGoWindow::~CDocsToGoWindow() = default;

bool CDocsToGoWindow::ConvertFile(const std::string& pcPath, const std::string& userName) {
    const CDocsToGoConversion::SOutcome outcome =
        CDocsToGoConversion::Convert(pcPath, userName.empty() ? m_strDefaultUser : userName);
    std::fprintf(outcome.m_bOk ? stdout : stderr, "DocsToGo.exe: %s\n", outcome.m_strText.c_str());
    std::fflush(outcome.m_bOk ? stdout : stderr);
    m_pLog->addItem(QString::fromStdString(outcome.m_strText));
    return outcome.m_bOk;
}

void CDocsToGoWindow::TakeData(const std::string& data) {
    const std::optional<std::vector<std::string>> words = SplitCommandLine(data);
    if (words && words->size() == 2) {
        ConvertFile((*words)[1], (*words)[0]);
    }
}
