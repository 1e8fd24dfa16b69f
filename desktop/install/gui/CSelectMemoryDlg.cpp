#include "desktop/install/gui/CSelectMemoryDlg.h"

#include <algorithm>

#include <QDialogButtonBox>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

#include "palm/DisplayText.h"

CSelectMemoryDlg::CSelectMemoryDlg(const std::vector<SMemoryLine>& lines, const std::string& path,
                                   int preselected, QWidget* parent)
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
    const auto start = std::find_if(lines.begin(), lines.end(), [&](const SMemoryLine& line) {
        return line.m_nMemory == preselected;
    });
    m_list->setCurrentRow(start == lines.end() ? 0 : static_cast<int>(start - lines.begin()));
    // The keys choose at once: the path field, first in the tab order, would take Up and Down.
    m_list->setFocus();
    connect(m_list, &QListWidget::itemDoubleClicked, this, &CSelectMemoryDlg::OnOk);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CSelectMemoryDlg::OnOk);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(caption);
    layout->addWidget(pathField);
    layout->addWidget(m_list);
    layout->addWidget(buttons);
    // The title bar shows the whole caption; its font is often bold.
    QFont titleFont = font();
    titleFont.setBold(true);
    setMinimumWidth(QFontMetrics(titleFont).horizontalAdvance(windowTitle()) +
                    kTitleBarControlsWidth);
}

void CSelectMemoryDlg::OnOk() {
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    const int row = selected.isEmpty() ? -1 : m_list->row(selected.front());
    m_nChosen = row < 0 ? 0 : m_lines[static_cast<std::size_t>(row)].m_nMemory;
    accept();
}
