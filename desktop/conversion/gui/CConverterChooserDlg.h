#pragma once

#include <string>

#include <QDialog>

#include "desktop/conversion/CConverterChoiceList.h"

class CConverterListBox;
class CConverterPlugin;
class CConverterRegistry;

// Dialog 140, "File Converters": picks an installed converter for one extension (any
// installed converter for an empty one). OK, or a double click in the list, needs a selected
// line; the dialog then ends with Accepted and Chosen() is that line's plug-in.
class CConverterChooserDlg : public QDialog {
    Q_OBJECT

public:
    static constexpr int kDialogId = 140;

    CConverterChooserDlg(const CConverterRegistry& registry, const std::string& extension,
                         QWidget* parent = nullptr);

    // The plug-in chosen; none until the dialog ended with OK.
    CConverterPlugin* Chosen() const { return m_pChosen; }
    CConverterListBox* List() const { return m_list; }

private:
    void OnOk();

    CConverterChoiceList m_choices;
    CConverterListBox* m_list = nullptr;
    CConverterPlugin* m_pChosen = nullptr;
};
