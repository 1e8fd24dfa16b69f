#pragma once

#include <QMainWindow>

#include <memory>
#include <string>

#include "converters/docstogo/CDocsToGoConversion.h"
#include "platform/windows/CWindowRegistration.h"

class QListWidget;

// The Documents To Go stand-in's main window: a list of what it converted. It is known to
// other programs as a top-level window of class "DocsToGo"; a data message hands it a file to
// convert (the words user name and PC path, see CommandLineWords.h) and is answered with what
// went wrong (empty when the file was converted and queued); the close message ends it.
class CDocsToGoWindow : public QMainWindow {
public:
    explicit CDocsToGoWindow(std::string defaultUser);
    ~CDocsToGoWindow() override;

    // Converts the file for the user (the default user when empty) and lists the outcome.
    CDocsToGoConversion::SOutcome ConvertFile(const std::string& pcPath,
                                              const std::string& userName);

private:
    std::string TakeData(const std::string& data);

    std::string m_strDefaultUser;
    QListWidget* m_pLog;
    std::unique_ptr<CWindowRegistration> m_registration;
};
