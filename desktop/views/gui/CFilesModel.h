#pragma once

#include <functional>
#include <string>

#include <QAbstractItemModel>

class CFileImages;
class CFileRows;
class IViewHost;

// The file list's rows as a flat Qt model of five columns. It stores nothing per row: each
// cell is asked of the rows object when a presentation paints it.
class CFilesModel : public QAbstractItemModel {
    Q_OBJECT

public:
    CFilesModel(const CFileRows& rows, const CFileImages& images, const IViewHost& host,
                QObject* parent = nullptr);

    // Runs a change of the rows between the model's reset notifications.
    void Rebuild(const std::function<void()>& change);
    // The large icon map is used in the large icons presentation only.
    void SetLargeImages(bool large);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    static int ColumnWidth(int column);

private:
    std::string CellText(int row, int column) const;

    const CFileRows& m_rows;
    const CFileImages& m_images;
    const IViewHost& m_host;
    bool m_bLargeImages = false;
};
