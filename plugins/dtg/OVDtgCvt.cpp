// OVDtgCvt: the converter plug-in for Documents To Go (registry name "DocsToGo"). It installs
// word-processor, text, spreadsheet, CSV and slide files by handing them to the Documents To
// Go program, DocsToGo.exe, which converts them and queues the result for the next HotSync.
// The plug-in keeps no state; every call reads its key afresh (CDocsToGoSettings).
#include <string>

#include "plugin-interface/OVConverterPlugin.h"
#include "plugins/common/PcPathText.h"
#include "plugins/common/PluginIdentity.h"
#include "plugins/dtg/CDocsToGoLauncher.h"
#include "plugins/dtg/CDocsToGoSettings.h"
#include "plugins/dtg/CDocsToGoSetup.h"
#include "plugins/dtg/CQtDocsToGoSetupDialogs.h"
#include "plugins/dtg/CQtFileChooser.h"
#include "plugins/dtg/DocsToGoFormats.h"

const SPluginIdentity& ThisPlugin() {
    static const SPluginIdentity identity{DocsToGo::kRegistryName, "OVDtgCvt.so", "Documents To Go",
                                          DocsToGo::Extensions()};
    return identity;
}

extern "C" {

OV_EXPORT int32_t OV_IsModuleInstalled(void) {
    return CDocsToGoSettings().ConverterPath().empty() ? 0 : 1;
}

OV_EXPORT int32_t OV_GetVendorPurchaseMessage(OV_String* message) {
    const std::string text = "Please visit " + CDocsToGoSettings().VendorAddress() +
                             " to obtain a version of DocsToGo to install.";
    OV_StringSet(message, text.c_str());
    return 1;
}

// The PC path goes to the program on its command line, the user in its environment; the
// installed name stays empty, so the catalog names the file after the PC path.
OV_EXPORT int32_t OV_ConvertFile(const char* pcPath, const char* userName, int32_t /*destination*/,
                                 OV_String* /*installedName*/) {
    const std::string path = pcPath != nullptr ? pcPath : "";
    if (!ExtensionAfterLastDot(path)) {
        return 0;
    }
    const CDocsToGoSettings settings;
    return CDocsToGoLauncher(settings).Convert(path, userName != nullptr ? userName : "") ? 1 : 0;
}

OV_EXPORT int32_t OV_SpecialHandleDlg(void) {
    const CDocsToGoSettings settings;
    CQtFileChooser chooser;
    CQtDocsToGoSetupDialogs dialogs(chooser);
    return CDocsToGoSetup(settings, dialogs).Run();
}

} // extern "C"
