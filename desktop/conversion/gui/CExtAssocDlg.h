#pragma once

#include <QDialog>

#include "desktop/conversion/CExtAssocEditor.h"
#include "desktop/conversion/IConverterPicker.h"

class QTableView;
class CConverterRegistry;
class CExtAssocModel;

// Dialog 141, "Extension Associations": every extension with the installed converter that
// handles it. A header click sorts (CExtAssocEditor::SortBy), a double click or Change picks
// another converter for the row with "File Converters", New installs a converter chosen in
// "Install File Type Converter". The associations are saved to the registry when the dialog
// closes, so that a program that ends abnormally afterwards keeps them.
class CExtAssocDlg : public QDialog, private IConverterPicker {
    Q_OBJECT

public:
    static constexpr int kDialogId = 141;
    static constexpr int kListId = 1026;
    static constexpr int kNewId = 1048;
    static constexpr int kChangeId = 1049;
    // Initial column widths in pixels.
    static constexpr int kExtensionWidth = 75;
    static constexpr int kConverterWidth = 241;

    explicit CExtAssocDlg(CConverterRegistry& registry, QWidget* parent = nullptr);
    ~CExtAssocDlg() override;

    QTableView* List() const { return m_list; }

    void done(int result) override;

private:
    // IConverterPicker: the two dialogs, run modally over this one.
    CConverterPlugin* ChooseInstalled(const std::string& extension) override;
    CConverterPlugin* ChooseToInstall(const std::string& extension) override;

    void OnHeaderClicked(int column);
    void ChangeRow(std::optional<std::size_t> row);
    void OnNew();
    std::optional<std::size_t> SelectedRow() const;
    void SelectRow(std::size_t row);

    CConverterRegistry& m_registry;
    CExtAssocEditor m_editor;
    CExtAssocModel* m_model = nullptr;
    QTableView* m_list = nullptr;
};
