#pragma once

#include <string>
#include <vector>

#include <QDialog>

#include "desktop/install/IInstallDialogs.h"

class QListWidget;

// Dialog 1055, "Select Destination Memory": where a PC file is installed, from the lines given
// ("RAM", then the cards). The line of the preselected memory (RAM when no line has it) is
// selected at first and the list has the focus, so Up, Down and Enter choose; OK or a double
// click on a line ends it with Accepted, Chosen() being the selected line's memory number (0
// with none selected).
class CSelectMemoryDlg : public QDialog {
    Q_OBJECT

public:
    static constexpr int kDialogId = 1055;
    static constexpr int kPathFieldId = 1014;
    static constexpr int kListId = 1005;

    // Room for the title bar's icon and buttons beside the caption.
    static constexpr int kTitleBarControlsWidth = 160;

    CSelectMemoryDlg(const std::vector<SMemoryLine>& lines, const std::string& path,
                     int preselected, QWidget* parent = nullptr);

    int Chosen() const { return m_nChosen; }
    QListWidget* List() const { return m_list; }

private:
    void OnOk();

    std::vector<SMemoryLine> m_lines;
    QListWidget* m_list = nullptr;
    int m_nChosen = 0;
};
