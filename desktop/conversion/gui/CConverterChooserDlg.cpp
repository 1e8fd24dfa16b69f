#include "desktop/conversion/gui/CConverterChooserDlg.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "desktop/conversion/ConverterDialogMessages.h"
#include "desktop/conversion/gui/CConverterListBox.h"
#include "platform/messagebox/CMessageBoxService.h"

CConverterChooserDlg::CConverterChooserDlg(const CConverterRegistry& registry,
                                           const std::string& extension, QWidget* parent)
    : QDialog(parent), m_choices(registry, EConverterSet::Installed, extension),
      m_list(new CConverterListBox(m_choices, this)) {
    setWindowTitle(QStringLiteral("File Converters"));
    setObjectName(QStringLiteral("converterChooserDlg"));
    auto* group = new QGroupBox(QStringLiteral("Converter List"), this);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(m_list);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &CConverterChooserDlg::OnOk);

    auto* text = new QLabel(
        QStringLiteral("To choose a converter, select it from the list and click the OK button."),
        this);
    text->setWordWrap(true);
    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("button1"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &CConverterChooserDlg::OnOk);
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("button2"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(text);
    layout->addLayout(buttons);
}

void CConverterChooserDlg::OnOk() {
    const std::optional<std::size_t> line = m_list->SelectedLine();
    if (!line) {
        ShowMessageBox(kMsgSelectItem);
        return;
    }
    m_pChosen = m_choices.PluginOf(*line);
    accept();
}
