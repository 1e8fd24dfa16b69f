#pragma once

#include <cstdint>

class CDocsToGoSettings;
class IDocsToGoSetupDialogs;

// OV_SpecialHandleDlg of the Documents To Go plug-in: the step 1 dialog, then the locate dialog
// until the user picks the converter program (or cancels), then the path is stored as
// "DocsToGoPath" in the plug-in's key.
class CDocsToGoSetup {
public:
    CDocsToGoSetup(const CDocsToGoSettings& settings, IDocsToGoSetupDialogs& dialogs)
        : m_settings(settings), m_dialogs(dialogs) {}

    // 1 when the converter path was stored, else 0.
    std::int32_t Run();

private:
    const CDocsToGoSettings& m_settings;
    IDocsToGoSetupDialogs& m_dialogs;
};
