#include "desktop/conversion/gui/CLinkPcFileDlg.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "desktop/conversion/IPcLinkPrompt.h"
#include "palm/DisplayText.h"

CLinkPcFileDlg::CLinkPcFileDlg(const std::string& entryName, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Link to PC File"));
    setObjectName(QStringLiteral("linkPcFileDlg"));
    m_strText = QStringLiteral("You can link this item to a PC file. Once linked, double clicking "
                               "this entry will launch the PC file.\n\n\"%1\" is currently not "
                               "linked with a file on your PC.")
                    .arg(QString::fromStdString(DisplayText(entryName)));
    auto* group = new QGroupBox(QStringLiteral("Choose an Option"), this);
    auto* text = new QLabel(m_strText, group);
    text->setWordWrap(true);
    text->setTextFormat(Qt::PlainText); // the entry's name comes from the handheld
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(text);

    auto* buttons = new QHBoxLayout;
    const std::pair<ELinkChoice, QString> choices[] = {
        {ELinkChoice::LinkToPcFile, QStringLiteral("Link to a PC file")},
        {ELinkChoice::ShowProperties, QStringLiteral("Show File Properties")},
        {ELinkChoice::Cancel, QStringLiteral("Cancel")},
    };
    for (const auto& [choice, label] : choices) {
        auto* button = new QPushButton(label, this);
        const int id = static_cast<int>(choice);
        button->setObjectName(QStringLiteral("button%1").arg(id));
        connect(button, &QPushButton::clicked, this, [this, id] { done(id); });
        buttons->addWidget(button);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);
}
