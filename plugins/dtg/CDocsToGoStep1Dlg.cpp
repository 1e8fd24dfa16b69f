#include "plugins/dtg/CDocsToGoStep1Dlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CDocsToGoStep1Dlg::CDocsToGoStep1Dlg(const std::string& vendorAddress, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("docsToGoStep1Dlg"));
    setWindowTitle(QStringLiteral("DocsToGo Installation - Step 1"));
    auto* text = new QLabel(
        QStringLiteral("DocsToGo must be installed on you PC.\n\nIf it is, click the Next "
                       "button.\n\nIf it is not, please visit:\n%1\nto obtain a version of "
                       "DocsToGo to install.")
            .arg(QString::fromStdString(vendorAddress)),
        this);
    text->setTextFormat(Qt::PlainText);
    auto* next = new QPushButton(QStringLiteral("&Next"), this);
    next->setObjectName(QStringLiteral("nextButton"));
    next->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    connect(next, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(next);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addLayout(buttons);
}
