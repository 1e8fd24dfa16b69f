#include "desktop/install/gui/CSelectMemoryDlg.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

#include "palm/DisplayText.h"

CSelectMemoryDlg::CSelectMemoryDlg(const std::vector<SMemoryLine>& lines, const std::string& path,
                                   QWidget* parent)
    : QDialog(parent), m_lines(lines) {
    setWindowTitle(QStringLiteral("Select Destination Memory"));
    setObjectName(QStringLiteral("selectMemoryDlg"));
    auto* caption = new QLabel(QStringLiteral("Choose the Destination Memory for :"), this);
    auto* pathField = new QLineEdit(QFile::decodeName(QByteArray::fromStdString(path)), this);
    pathField->setObjectName(QStringLiteral("field%1").arg(kPathFieldId));
    pathField->setReadOnly(true);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("list%1").arg(kListId));
    for (const SMemoryLine& line : m_lines) {
        m_list->addItem(QString::fromStdString(DisplayText(line.m_strLabel)));
    }
    m_list->setCurrentRow(0);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &CSelectMemoryDlg::OnOk);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CSelectMemoryDlg::OnOk);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(caption);
    layout->addWidget(pathField);
    layout->addWidget(m_list);
    layout->addWidget(buttons);
}

void CSelectMemoryDlg::OnOk() {
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    const int row = selected.isEmpty() ? -1 : m_list->row(selected.front());
    m_nChosen = row < 0 ? 0 : m_lines[static_cast<std::size_t>(row)].m_nMemory;
    accept();
}
