#include "desktop/conversion/gui/CExtAssocModel.h"

#include "desktop/conversion/CExtAssocEditor.h"
#include "palm/DisplayText.h"

CExtAssocModel::CExtAssocModel(const CExtAssocEditor& editor, QObject* parent)
    : QAbstractTableModel(parent), m_editor(editor) {}

int CExtAssocModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_editor.RowCount());
}

int CExtAssocModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 2;
}

QVariant CExtAssocModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || role != Qt::DisplayRole) {
        return {};
    }
    return QString::fromStdString(
        DisplayText(m_editor.CellText(static_cast<std::size_t>(index.row()), index.column())));
}

QVariant CExtAssocModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) {
        return {};
    }
    if (role == Qt::TextAlignmentRole) {
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    }
    if (role != Qt::DisplayRole) {
        return {};
    }
    return section == 0 ? QStringLiteral("Extension") : QStringLiteral("Converter");
}

void CExtAssocModel::Refresh() {
    beginResetModel();
    endResetModel();
}
