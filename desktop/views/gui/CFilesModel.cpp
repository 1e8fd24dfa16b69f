#include "desktop/views/gui/CFilesModel.h"

#include <array>

#include <QGuiApplication>
#include <QPalette>

#include "desktop/session/CDesktopSession.h"
#include "desktop/views/CFileRows.h"
#include "desktop/views/IViewHost.h"
#include "desktop/views/gui/CFileImages.h"

namespace {

struct CColumnSpec {
    const char* m_szHeader;
    Qt::Alignment m_alignment;
    int m_nWidth;
};

constexpr std::array<CColumnSpec, CFileRows::kColumnCount> kColumns{{
    {"Name", Qt::AlignLeft, 200},
    {"Filed", Qt::AlignRight, 35},
    {"Size", Qt::AlignRight, 100},
    {"Date", Qt::AlignLeft, 100},
    {"Storage", Qt::AlignLeft, 100},
    {"State", Qt::AlignLeft, 130},
}};

constexpr int kStorageColumn = 4;

} // namespace

CFilesModel::CFilesModel(const CFileRows& rows, const CFileImages& images, const IViewHost& host,
                         QObject* parent)
    : QAbstractItemModel(parent), m_rows(rows), m_images(images), m_host(host) {}

void CFilesModel::Rebuild(const std::function<void()>& change) {
    beginResetModel();
    change();
    endResetModel();
}

void CFilesModel::SetLargeImages(bool large) {
    if (large == m_bLargeImages) {
        return;
    }
    m_bLargeImages = large;
    if (rowCount() > 0) {
        emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::DecorationRole});
    }
}

QModelIndex CFilesModel::index(int row, int column, const QModelIndex& parent) const {
    if (parent.isValid() || row < 0 || row >= rowCount() || column < 0 ||
        column >= CFileRows::kColumnCount) {
        return {};
    }
    return createIndex(row, column);
}

QModelIndex CFilesModel::parent(const QModelIndex&) const {
    return {};
}

int CFilesModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_rows.RowCount();
}

int CFilesModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : CFileRows::kColumnCount;
}

QVariant CFilesModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        if (role == Qt::ToolTipRole && index.column() != 0) {
            return {};
        }
        return QString::fromStdString(CellText(index.row(), index.column()));
    case Qt::DecorationRole: {
        const QPixmap image =
            m_images.ImageFor(m_rows.CellImage(index.row(), index.column()), m_bLargeImages);
        return image.isNull() ? QVariant() : QVariant(image);
    }
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(kColumns[static_cast<std::size_t>(index.column())].m_alignment |
                                   Qt::AlignVCenter);
    case Qt::ForegroundRole:
        // A file the next HotSync deletes is shown greyed, as a file manager shows a cut file.
        if (m_rows.DeletedEntryAt(index.row()) != nullptr) {
            return QGuiApplication::palette().brush(QPalette::Disabled, QPalette::Text);
        }
        return {};
    default:
        return {};
    }
}

QVariant CFilesModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= CFileRows::kColumnCount) {
        return {};
    }
    const CColumnSpec& spec = kColumns[static_cast<std::size_t>(section)];
    if (role == Qt::DisplayRole) {
        return QString::fromLatin1(spec.m_szHeader);
    }
    if (role == Qt::TextAlignmentRole) {
        return QVariant::fromValue(spec.m_alignment | Qt::AlignVCenter);
    }
    return {};
}

Qt::ItemFlags CFilesModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::ItemIsDropEnabled;
    }
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

std::string CFilesModel::CellText(int row, int column) const {
    // Only the Storage and State columns name the cards; the other cells spare the frame the
    // question.
    if (column != kStorageColumn && column != CFileRows::kStateColumn) {
        return m_rows.CellText(row, column, {}, {});
    }
    return m_rows.CellText(row, column, m_host.Session().CardName(1), m_host.Session().CardName(2));
}

int CFilesModel::ColumnWidth(int column) {
    return kColumns[static_cast<std::size_t>(column)].m_nWidth;
}
