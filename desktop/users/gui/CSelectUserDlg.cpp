#include "desktop/users/gui/CSelectUserDlg.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "desktop/users/gui/QtText.h"

namespace {

constexpr int kUserIndexRole = Qt::UserRole;

} // namespace

CSelectUserDlg::CSelectUserDlg(std::vector<CHotSyncUser> users, QWidget* parent)
    : QDialog(parent), m_users(std::move(users)), m_list(new QListWidget(this)) {
    setWindowTitle(QStringLiteral("Select a User"));
    m_list->setObjectName(QStringLiteral("userList"));
    m_list->setSortingEnabled(true);
    for (std::size_t index = 0; index < m_users.size(); ++index) {
        auto* item = new QListWidgetItem(TextFromBytes(m_users[index].m_strName));
        item->setData(kUserIndexRole, static_cast<qulonglong>(index));
        m_list->addItem(item);
    }
    if (m_list->count() > 0) {
        m_list->setCurrentRow(0);
    }

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    m_ok->setEnabled(m_list->count() > 0);
    connect(buttons, &QDialogButtonBox::accepted, this, &CSelectUserDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CSelectUserDlg::reject);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &CSelectUserDlg::OnDoubleClicked);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addWidget(buttons);
}

void CSelectUserDlg::accept() {
    const QListWidgetItem* item = m_list->currentItem();
    if (item == nullptr) {
        return;
    }
    m_chosen = m_users.at(item->data(kUserIndexRole).toULongLong());
    QDialog::accept();
}

void CSelectUserDlg::OnDoubleClicked(QListWidgetItem* item) {
    m_list->setCurrentItem(item);
    accept();
}
