#include "desktop/conversion/gui/CConverterListBox.h"

#include "desktop/conversion/CConverterChoiceList.h"
#include "palm/DisplayText.h"

CConverterListBox::CConverterListBox(const CConverterChoiceList& choices, QWidget* parent)
    : QListWidget(parent) {
    setObjectName(QStringLiteral("control%1").arg(kControlId));
    setSelectionMode(QAbstractItemView::SingleSelection);
    for (const CConverterChoiceList::CLine& line : choices.Lines()) {
        addItem(QString::fromStdString(DisplayText(line.m_strText)));
    }
    if (count() > 0) {
        setCurrentRow(0);
    }
}

std::optional<std::size_t> CConverterListBox::SelectedLine() const {
    const QList<QListWidgetItem*> selected = selectedItems();
    if (selected.isEmpty()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(row(selected.front()));
}
