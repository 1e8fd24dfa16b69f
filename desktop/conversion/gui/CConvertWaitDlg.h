#pragma once

#include <QDialog>

#include "desktop/conversion/IConvertWaitBox.h"

class QLabel;

// Dialog 147, the box shown while a plug-in converts a file: a centred popup without a title
// bar, 173 by 59 dialog units, with "Please Wait ..." and the file and converter lines. The
// wait cursor is shown while it is open. Modeless: the program handles no input meanwhile,
// because the conversion holds the user-interface thread.
class CConvertWaitDlg : public QDialog, public IConvertWaitBox {
    Q_OBJECT

public:
    static constexpr int kDialogId = 147;
    static constexpr int kFileLineId = 1044;
    static constexpr int kConverterLineId = 1045;

    explicit CConvertWaitDlg(QWidget* parent = nullptr);
    ~CConvertWaitDlg() override;

    // Shows the box centred on its parent (or the screen) and paints it before returning.
    void Open(const std::string& fileName, const std::string& converter) override;
    void Close() override;

    QLabel* FileLine() const { return m_fileLine; }
    QLabel* ConverterLine() const { return m_converterLine; }

private:
    QLabel* m_fileLine = nullptr;
    QLabel* m_converterLine = nullptr;
    bool m_bCursorShown = false;
};
