#pragma once

#include <string>

#include <QDialog>

#include "desktop/conversion/CConverterChoiceList.h"

class CConverterListBox;
class CConverterPlugin;
class CConverterRegistry;

// Dialog 1056, "Install File Type Converter": picks a converter that is listed but not
// installed and lists the extension (any such converter for an empty one). Next needs a
// selected line and ends the dialog with Accepted, Chosen() being that line's plug-in;
// Properties shows the selected plug-in's "Plug-in Info" and stays open. A double click in the
// list does nothing.
class CInstallConverterDlg : public QDialog {
    Q_OBJECT

public:
    static constexpr int kDialogId = 1056;
    static constexpr int kPropertiesId = 1050;

    CInstallConverterDlg(const CConverterRegistry& registry, const std::string& extension,
                         QWidget* parent = nullptr);

    // The plug-in chosen; none until the dialog ended with Next.
    CConverterPlugin* Chosen() const { return m_pChosen; }
    CConverterListBox* List() const { return m_list; }

private:
    // The selected line's plug-in; none, after telling the user, without a selected line.
    CConverterPlugin* SelectedPlugin() const;
    void OnNext();
    void OnProperties();

    CConverterChoiceList m_choices;
    CConverterListBox* m_list = nullptr;
    CConverterPlugin* m_pChosen = nullptr;
};
