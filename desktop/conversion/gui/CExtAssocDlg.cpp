#include "desktop/conversion/gui/CExtAssocDlg.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "desktop/conversion/gui/CConverterChooserDlg.h"
#include "desktop/conversion/gui/CExtAssocModel.h"
#include "desktop/conversion/gui/CInstallConverterDlg.h"

CExtAssocDlg::CExtAssocDlg(CConverterRegistry& registry, QWidget* parent)
    : QDialog(parent), m_registry(registry), m_editor(registry, *this),
      m_model(new CExtAssocModel(m_editor, this)), m_list(new QTableView(this)) {
    setWindowTitle(QStringLiteral("Extension Associations"));
    setObjectName(QStringLiteral("extAssocDlg"));

    m_list->setObjectName(QStringLiteral("control%1").arg(kListId));
    m_list->setModel(m_model);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setShowGrid(true);
    m_list->setWordWrap(false);
    // Rows as close as a report list's, one line of text each.
    m_list->verticalHeader()->hide();
    m_list->verticalHeader()->setDefaultSectionSize(m_list->fontMetrics().height() + 4);
    QHeaderView* header = m_list->horizontalHeader();
    header->setSectionsClickable(true);
    header->setHighlightSections(false);
    header->setStretchLastSection(true);
    header->resizeSection(0, kExtensionWidth);
    header->resizeSection(1, kConverterWidth);
    connect(header, &QHeaderView::sectionClicked, this, &CExtAssocDlg::OnHeaderClicked);
    connect(m_list, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { ChangeRow(static_cast<std::size_t>(index.row())); });

    auto* group =
        new QGroupBox(QStringLiteral("Double Click Item to Change Associated Converter"), this);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(m_list);

    auto* add = new QPushButton(QStringLiteral("&New"), this);
    add->setObjectName(QStringLiteral("control%1").arg(kNewId));
    add->setAutoDefault(false);
    connect(add, &QPushButton::clicked, this, &CExtAssocDlg::OnNew);
    auto* change = new QPushButton(QStringLiteral("&Change"), this);
    change->setObjectName(QStringLiteral("control%1").arg(kChangeId));
    change->setAutoDefault(false);
    connect(change, &QPushButton::clicked, this, [this] { ChangeRow(SelectedRow()); });
    auto* done = new QPushButton(QStringLiteral("&Done"), this);
    done->setObjectName(QStringLiteral("button1"));
    done->setDefault(true);
    connect(done, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(add);
    buttons->addWidget(change);
    buttons->addStretch(1);
    buttons->addWidget(done);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);
    // Wide enough for both columns as they start.
    m_list->setMinimumWidth(kExtensionWidth + kConverterWidth + 2 * m_list->frameWidth());

    SelectRow(0);
    m_list->setFocus(Qt::OtherFocusReason);
}

CExtAssocDlg::~CExtAssocDlg() = default;

void CExtAssocDlg::done(int result) {
    m_editor.Save();
    QDialog::done(result);
}

CConverterPlugin* CExtAssocDlg::ChooseInstalled(const std::string& extension) {
    CConverterChooserDlg chooser(m_registry, extension, this);
    return chooser.exec() == QDialog::Accepted ? chooser.Chosen() : nullptr;
}

CConverterPlugin* CExtAssocDlg::ChooseToInstall(const std::string& extension) {
    CInstallConverterDlg installer(m_registry, extension, this);
    return installer.exec() == QDialog::Accepted ? installer.Chosen() : nullptr;
}

void CExtAssocDlg::OnHeaderClicked(int column) {
    m_editor.SortBy(column);
    m_model->Refresh();
    SelectRow(0);
}

void CExtAssocDlg::ChangeRow(std::optional<std::size_t> row) {
    if (m_editor.Change(row)) {
        m_model->Refresh();
        SelectRow(*row);
    }
}

void CExtAssocDlg::OnNew() {
    if (m_editor.AddConverter()) {
        m_model->Refresh();
        SelectRow(0);
    }
}

std::optional<std::size_t> CExtAssocDlg::SelectedRow() const {
    const QModelIndexList rows = m_list->selectionModel()->selectedRows();
    if (rows.isEmpty()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(rows.front().row());
}

void CExtAssocDlg::SelectRow(std::size_t row) {
    const QModelIndex index = m_model->index(static_cast<int>(row), 0);
    if (index.isValid()) {
        m_list->setCurrentIndex(index);
        m_list->selectRow(index.row());
    }
}
