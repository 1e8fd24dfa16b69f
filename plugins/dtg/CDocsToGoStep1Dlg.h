#pragma once

#include <QDialog>

#include <string>

// Dialog 2001, "DocsToGo Installation - Step 1": where to obtain Documents To Go, "&Next"
// (default, accepts) and "&Cancel".
class CDocsToGoStep1Dlg : public QDialog {
public:
    CDocsToGoStep1Dlg(const std::string& vendorAddress, QWidget* parent);
};
