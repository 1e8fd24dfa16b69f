// OVQOCvt: the converter plug-in for Cutting Edge Software's QuickOffice (registry name
// "QuickOffice"). It converts word-processor, text and spreadsheet files through QuickOffice's
// automation object "QuicksheetPC.Session", which queues the handheld document for the next
// HotSync. Every call connects anew and releases what it obtained before it returns.
#include <string>

#include "plugin-interface/OVConverterPlugin.h"
#include "plugins/common/PluginIdentity.h"
#include "plugins/common/PluginMessage.h"
#include "plugins/qo/CQuickOfficeConverter.h"
#include "plugins/qo/CQuickOfficeSettings.h"
#include "plugins/qo/QuickOfficeFormats.h"

const SPluginIdentity& ThisPlugin() {
    static const SPluginIdentity identity{QuickOffice::kRegistryName, "OVQOCvt.so",
                                          "QuickOffice by Cutting Edge Software",
                                          QuickOffice::Extensions()};
    return identity;
}

extern "C" {

OV_EXPORT int32_t OV_IsModuleInstalled(void) {
    return CQuickOfficeConverter(CQuickOfficeSettings().Bounds()).IsInstalled() ? 1 : 0;
}

OV_EXPORT int32_t OV_GetVendorPurchaseMessage(OV_String* message) {
    const std::string text = "Please visit Cutting Edge Software @ " +
                             CQuickOfficeSettings().VendorAddress() +
                             " for more info on how to obtain QuickOffice";
    OV_StringSet(message, text.c_str());
    return 1;
}

// The destination is not used: QuickOffice always installs into RAM.
OV_EXPORT int32_t OV_ConvertFile(const char* pcPath, const char* userName, int32_t /*destination*/,
                                 OV_String* installedName) {
    std::string outputName;
    if (!CQuickOfficeConverter(CQuickOfficeSettings().Bounds())
             .Convert(pcPath != nullptr ? pcPath : "", userName != nullptr ? userName : "",
                      outputName)) {
        return 0;
    }
    OV_StringSet(installedName, outputName.c_str());
    return 1;
}

OV_EXPORT int32_t OV_SpecialHandleDlg(void) {
    ShowPluginMessage("No special handling available for QuickOffice Plug-In");
    return 0;
}

} // extern "C"
