#pragma once

#include <QAbstractTableModel>

class CExtAssocEditor;

// The rows of "Extension Associations": one per association of the registry, in its order,
// each cell's text taken from the editor when it is painted.
class CExtAssocModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit CExtAssocModel(const CExtAssocEditor& editor, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The association list changed (sorted, changed, or the registry reloaded).
    void Refresh();

private:
    const CExtAssocEditor& m_editor;
};
