#include "conduit/gui/CActionDlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "conduit/gui/COptionDlg.h"
#include "platform/processes/ShellOpen.h"

CActionDlg::CActionDlg(CActionDlgRules& rules, std::string libraryFolder, QWidget* parent)
    : QDialog(parent), m_rules(rules), m_strLibraryFolder(std::move(libraryFolder)) {
    setWindowTitle(QString::fromStdString(CActionDlgRules::Title()));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(QString::fromStdString(CActionDlgRules::GroupText()));
    group->setObjectName("group403");
    group->setLayout(new QVBoxLayout);
    layout->addWidget(group);
    AddRadio(CActionDlgRules::kSynchronizeRadio, "&Synchronize the files");
    if (!rules.HasOptions()) {
        AddRadio(CActionDlgRules::kDesktopOverwritesRadio, "&Desktop overwrites handheld");
    }
    AddRadio(CActionDlgRules::kHandheldOverwritesRadio, "&Handheld overwrites Desktop");
    AddRadio(CActionDlgRules::kDoNothingRadio, "Do &nothing");
    for (auto& [id, radio] : m_radios) {
        group->layout()->addWidget(radio);
    }
    m_setAsDefault = new QCheckBox("Set &as default");
    m_setAsDefault->setObjectName("check411");
    layout->addWidget(m_setAsDefault);

    if (rules.HasOptions()) {
        auto* options = new QGroupBox("Sync Options");
        auto* optionsLayout = new QVBoxLayout(options);
        m_folderOptions = new QPushButton("Folder Options");
        m_folderOptions->setObjectName("button1007");
        m_fileOptions = new QPushButton("File Options");
        m_fileOptions->setObjectName("button1008");
        optionsLayout->addWidget(m_folderOptions);
        optionsLayout->addWidget(m_fileOptions);
        layout->addWidget(options);
        connect(m_folderOptions, &QPushButton::clicked, this, [this] {
            COptionDlgRules folderRules = m_rules.FolderOptions();
            COptionDlg(folderRules, this).exec();
        });
        connect(m_fileOptions, &QPushButton::clicked, this, [this] {
            COptionDlgRules fileRules = m_rules.FileOptions();
            COptionDlg(fileRules, this).exec();
        });
        m_showSupportDialogs = new QCheckBox("Show Support Dialogs");
        m_showSupportDialogs->setObjectName("check1010");
        m_showSupportDialogs->setChecked(rules.ShowSupportDialogs());
        layout->addWidget(m_showSupportDialogs);
    }

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel |
                                         QDialogButtonBox::Help);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this,
            [this] { ShellOpenPath(CActionDlgRules::HelpFilePath(m_strLibraryFolder)); });
    layout->addWidget(buttons);
    ShowRulesState();
}

void CActionDlg::AddRadio(int id, const char* text) {
    auto* radio = new QRadioButton(text);
    radio->setObjectName(QString("radio%1").arg(id));
    radio->setAutoExclusive(false); // the rules decide what is selected
    connect(radio, &QRadioButton::clicked, this, [this, id] {
        m_rules.ClickRadio(id);
        ShowRulesState();
    });
    m_radios[id] = radio;
}

void CActionDlg::ShowRulesState() {
    for (auto& [id, radio] : m_radios) {
        radio->setChecked(id == m_rules.SelectedRadio());
    }
    if (m_folderOptions != nullptr) {
        m_folderOptions->setEnabled(m_rules.OptionButtonsEnabled());
        m_fileOptions->setEnabled(m_rules.OptionButtonsEnabled());
    }
}

void CActionDlg::accept() {
    m_rules.Ok(m_setAsDefault->isChecked(),
               m_showSupportDialogs != nullptr && m_showSupportDialogs->isChecked());
    QDialog::accept();
}

void CActionDlg::reject() {
    m_rules.Cancel();
    QDialog::reject();
}
