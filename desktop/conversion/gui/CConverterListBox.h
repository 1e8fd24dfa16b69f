#pragma once

#include <cstddef>
#include <optional>

#include <QListWidget>

class CConverterChoiceList;

// List 1012 of "File Converters" and "Install File Type Converter": the lines of a choice list
// in their order, the first one selected.
class CConverterListBox : public QListWidget {
    Q_OBJECT

public:
    static constexpr int kControlId = 1012;

    explicit CConverterListBox(const CConverterChoiceList& choices, QWidget* parent = nullptr);

    // The selected line's number in the choice list; none without a selection.
    std::optional<std::size_t> SelectedLine() const;
};
