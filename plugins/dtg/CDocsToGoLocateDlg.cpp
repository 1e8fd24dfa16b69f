#include "plugins/dtg/CDocsToGoLocateDlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CDocsToGoLocateDlg::CDocsToGoLocateDlg(std::string startFolder,
                                       IDocsToGoSetupDialogs::PickCheck check,
                                       IFileChooser& chooser, QWidget* parent)
    : QDialog(parent), m_strStartFolder(std::move(startFolder)), m_check(std::move(check)),
      m_chooser(chooser) {
    setObjectName(QStringLiteral("docsToGoLocateDlg"));
    setWindowTitle(QStringLiteral("Steps for Installing DocsToGo"));
    auto* help = new QLabel(
        QStringLiteral("Orvane needs your help locating the 'DocsToGo.exe' converter program.  "
                       "Click on the <Locate> button to navigate to the proper folder and select "
                       "'DocsToGo.exe' file when you find it."),
        this);
    auto* start = new QLabel(
        QStringLiteral("Orvane will start you in a folder which is a likely candidate for the "
                       "location of 'DocsToGo.exe'. If it is not there, then please navigate to "
                       "the proper folder and select the file."),
        this);
    for (QLabel* label : {help, start}) {
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
    }
    auto* locate = new QPushButton(QStringLiteral("&Locate"), this);
    locate->setObjectName(QStringLiteral("locateButton"));
    locate->setAutoDefault(false);
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setDefault(true);
    connect(locate, &QPushButton::clicked, this, [this] { Locate(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(locate);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(help);
    layout->addWidget(start);
    layout->addLayout(buttons);
}

void CDocsToGoLocateDlg::Locate() {
    const std::optional<std::string> picked = m_chooser.ChooseFile(
        {"Open DocsToGo.exe", m_strStartFolder, "DocsToGo (DocsToGo.exe)"}, this);
    if (picked && m_check(*picked)) {
        accept();
    }
}
