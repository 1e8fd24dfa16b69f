#include "plugins/dtg/CDocsToGoSetup.h"

#include <string>

#include "plugins/common/PluginMessage.h"
#include "plugins/dtg/CDocsToGoSettings.h"
#include "plugins/dtg/DocsToGoFormats.h"
#include "plugins/dtg/IDocsToGoSetupDialogs.h"

std::int32_t CDocsToGoSetup::Run() {
    if (!m_dialogs.ShowStep1(m_settings.VendorAddress())) {
        return 0;
    }
    std::string located;
    m_dialogs.RunLocate(m_settings.LocateFolder(), [&located](const std::string& path) {
        if (!NamesDocsToGoProgram(path)) {
            located.clear();
            ShowPluginMessage(
                "DocsToGo.exe was not selected!\n\nPlease click the <Locate> button to try again.");
            return false;
        }
        located = path;
        ShowPluginMessage("You found DocsToGo.exe! Click OK to complete installation.");
        return true;
    });
    if (located.empty()) {
        return 0;
    }
    const ERegResult written = m_settings.Key().WriteText(DocsToGo::kPathValue, located);
    if (written == ERegResult::NotFound) {
        return 0; // the plug-in was never registered: nothing to store it in
    }
    if (written != ERegResult::Success) {
        ShowPluginMessage("Failed to add registry key. Plug-In not installed.");
        return 0;
    }
    return 1;
}
