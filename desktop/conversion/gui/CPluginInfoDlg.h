#pragma once

#include <QDialog>

class QComboBox;
class QPlainTextEdit;
class CConverterPlugin;

// Dialog 142, "Plug-in Info": the extensions a converter handles, sorted, and its vendor's
// message on how to obtain the outside converter.
class CPluginInfoDlg : public QDialog {
    Q_OBJECT

public:
    static constexpr int kDialogId = 142;
    static constexpr int kExtensionsId = 1037;
    static constexpr int kInformationId = 1038;

    explicit CPluginInfoDlg(const CConverterPlugin& plugin, QWidget* parent = nullptr);

    QComboBox* Extensions() const { return m_extensions; }
    QPlainTextEdit* Information() const { return m_information; }

private:
    QComboBox* m_extensions = nullptr;
    QPlainTextEdit* m_information = nullptr;
};
