#include "conduit/gui/COptionDlg.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

COptionDlg::COptionDlg(COptionDlgRules& rules, QWidget* parent) : QDialog(parent), m_rules(rules) {
    setWindowTitle(QString::fromStdString(rules.Title()));
    auto* layout = new QVBoxLayout(this);
    auto* prompt = new QLabel(QString::fromStdString(rules.Prompt()));
    prompt->setWordWrap(true);
    layout->addWidget(prompt);
    auto* pcWins =
        new QRadioButton(QString::fromStdString(rules.RadioText(COptionDlgRules::kPcWinsRadio)));
    pcWins->setObjectName("radio1008");
    m_palmWins =
        new QRadioButton(QString::fromStdString(rules.RadioText(COptionDlgRules::kPalmWinsRadio)));
    m_palmWins->setObjectName("radio1009");
    layout->addWidget(pcWins);
    layout->addWidget(m_palmWins);
    (rules.InitialRadio() == COptionDlgRules::kPalmWinsRadio ? m_palmWins : pcWins)
        ->setChecked(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void COptionDlg::accept() {
    m_rules.Ok(m_palmWins->isChecked() ? COptionDlgRules::kPalmWinsRadio
                                       : COptionDlgRules::kPcWinsRadio);
    QDialog::accept();
}
