#include "desktop/conversion/gui/CInstallConverterDlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "desktop/conversion/ConverterDialogMessages.h"
#include "desktop/conversion/gui/CConverterListBox.h"
#include "desktop/conversion/gui/CPluginInfoDlg.h"
#include "platform/messagebox/CMessageBoxService.h"

CInstallConverterDlg::CInstallConverterDlg(const CConverterRegistry& registry,
                                           const std::string& extension, QWidget* parent)
    : QDialog(parent), m_choices(registry, EConverterSet::NotInstalled, extension),
      m_list(new CConverterListBox(m_choices, this)) {
    setWindowTitle(QStringLiteral("Install File Type Converter"));
    setObjectName(QStringLiteral("installConverterDlg"));
    auto* text = new QLabel(QStringLiteral("Select the File Type Converter you wish to Install "
                                           "from the list below and then click the Next button "
                                           "to continue."),
                            this);
    text->setWordWrap(true);

    auto* next = new QPushButton(QStringLiteral("&Next"), this);
    next->setObjectName(QStringLiteral("button1"));
    next->setDefault(true);
    connect(next, &QPushButton::clicked, this, &CInstallConverterDlg::OnNext);
    auto* properties = new QPushButton(QStringLiteral("&Properties"), this);
    properties->setObjectName(QStringLiteral("control%1").arg(kPropertiesId));
    connect(properties, &QPushButton::clicked, this, &CInstallConverterDlg::OnProperties);
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("button2"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(properties);
    buttons->addStretch(1);
    buttons->addWidget(next);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(m_list);
    layout->addLayout(buttons);
}

CConverterPlugin* CInstallConverterDlg::SelectedPlugin() const {
    const std::optional<std::size_t> line = m_list->SelectedLine();
    if (!line) {
        ShowMessageBox(kMsgSelectFromList);
        return nullptr;
    }
    return m_choices.PluginOf(*line);
}

void CInstallConverterDlg::OnNext() {
    if (CConverterPlugin* plugin = SelectedPlugin()) {
        m_pChosen = plugin;
        accept();
    }
}

void CInstallConverterDlg::OnProperties() {
    if (const CConverterPlugin* plugin = SelectedPlugin()) {
        CPluginInfoDlg(*plugin, this).exec();
    }
}
