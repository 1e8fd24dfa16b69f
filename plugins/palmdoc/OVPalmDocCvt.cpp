// OVPalmDocCvt: a converter plug-in (registry name "PalmDoc") that turns text files into Palm DOC
// documents with Debian's txt2pdbdoc and queues them for the handheld's RAM. It is installed
// when txt2pdbdoc is found; otherwise it is listed as available, saying which package to
// install.
#include <string>

#include "plugin-interface/OVConverterPlugin.h"
#include "plugins/common/CPluginKey.h"
#include "plugins/common/PcPathText.h"
#include "plugins/common/PluginMessage.h"
#include "plugins/palmdoc/CPalmDocConverter.h"
#include "plugins/palmdoc/CTxt2PdbDoc.h"
#include "plugins/palmdoc/PalmDocFormats.h"

namespace {

const char kInstallHint[] = "Install the Debian package txt2pdbdoc (sudo apt install "
                            "txt2pdbdoc) to convert text files into Palm DOC documents.";

} // namespace

extern "C" {

OV_EXPORT int32_t OV_IsModuleInstalled(void) {
    return CTxt2PdbDoc().IsAvailable() ? 1 : 0;
}

OV_EXPORT int32_t OV_GetVendorPurchaseMessage(OV_String* message) {
    OV_StringSet(message, kInstallHint);
    return 1;
}

OV_EXPORT int32_t OV_GetModuleInfo(OV_String* info) {
    OV_StringSet(info, "Palm DOC (txt2pdbdoc)");
    return 1;
}

OV_EXPORT int32_t OV_GetExtensions(OV_StringList* extensions, OV_CodeList* creators,
                                   OV_CodeList* types) {
    PalmDoc::Extensions().Append(extensions, creators, types);
    return 1;
}

OV_EXPORT int32_t OV_IsExpInstallSupported(void) {
    return 0;
}

// The installed name is the document's title, so the catalog and the handheld agree on it.
OV_EXPORT int32_t OV_ConvertFile(const char* pcPath, const char* userName, int32_t /*destination*/,
                                 OV_String* installedName) {
    const std::string path = pcPath != nullptr ? pcPath : "";
    if (!ExtensionAfterLastDot(path) || !CTxt2PdbDoc().IsAvailable()) {
        return 0;
    }
    std::string title;
    if (!CPalmDocConverter().Convert(path, userName != nullptr ? userName : "", title)) {
        return 0;
    }
    OV_StringSet(installedName, title.c_str());
    return 1;
}

OV_EXPORT int32_t OV_OpenPCFile(const char* /*pcPath*/) {
    return 0;
}

// Nothing to locate: the converter is there once the package is installed.
OV_EXPORT int32_t OV_SpecialHandleDlg(void) {
    if (CTxt2PdbDoc().IsAvailable()) {
        return 1;
    }
    ShowPluginMessage(kInstallHint);
    return 0;
}

OV_EXPORT int32_t DllRegisterServer(void) {
    return CPluginKey(PalmDoc::kRegistryName).RegisterModule("OVPalmDocCvt.so");
}

OV_EXPORT int32_t DllUnregisterServer(void) {
    return 0;
}

} // extern "C"
