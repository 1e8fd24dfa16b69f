#pragma once

#include <cstddef>
#include <optional>
#include <string>

class CConverterRegistry;
class IConverterPicker;

// The rules of "Extension Associations": the registry's associations as table rows, sorting by
// a column, changing a row's converter and installing a converter. Every change is made on
// the registry's association list; Save writes it to the registry.
class CExtAssocEditor {
public:
    // Both must outlive the editor.
    CExtAssocEditor(CConverterRegistry& registry, IConverterPicker& picker);

    std::size_t RowCount() const;
    // Column 0: the association's extension; column 1: its converter's module info. Empty for
    // a row or column that does not exist.
    std::string CellText(std::size_t row, int column) const;

    // Flips the sort direction, one flag for both columns, then sorts the rows by the column:
    // the first sort is ascending, the next descending, whichever column is chosen.
    void SortBy(int column);

    // Asks for an installed converter of the row's extension and gives it to the row. Without
    // a row the user is told to select one. True when the row was changed.
    bool Change(std::optional<std::size_t> row);
    // Asks for a converter to install and installs it; true when it was installed, and the
    // registry, reloaded, may hold new default associations (rows are then new).
    bool AddConverter();

    // Writes the associations to the registry.
    void Save();

private:
    CConverterRegistry& m_registry;
    IConverterPicker& m_picker;
    int m_nSortOrder = 0;
};
