// OVPalmDocCvt: a converter plug-in (registry name "PalmDoc") that turns text files into Palm DOC
// documents with Debian's txt2pdbdoc and queues them for the handheld's RAM. It is installed
// when txt2pdbdoc is found; otherwise it is listed as available, saying which package to
// install.
#include <string>

#include "plugin-interface/OVConverterPlugin.h"
#include "plugins/common/PcPathText.h"
#include "plugins/common/PluginIdentity.h"
#include "plugins/common/PluginMessage.h"
#include "plugins/palmdoc/CPalmDocConverter.h"
#include "plugins/palmdoc/CTxt2PdbDoc.h"
#include "plugins/palmdoc/PalmDocFormats.h"

namespace {

const char kInstallHint[] = "Install the Debian package txt2pdbdoc (sudo apt install "
                            "txt2pdbdoc) to convert text files into Palm DOC documents.";

} // namespace

const SPluginIdentity& ThisPlugin() {
    static const SPluginIdentity identity{PalmDoc::kRegistryName, "OVPalmDocCvt.so",
                                          "Palm DOC (txt2pdbdoc)", PalmDoc::Extensions()};
    return identity;
}

extern "C" {

OV_EXPORT int32_t OV_IsModuleInstalled(void) {
    return CTxt2PdbDoc().IsAvailable() ? 1 : 0;
}

OV_EXPORT int32_t OV_GetVendorPurchaseMessage(OV_String* message) {
    OV_StringSet(message, kInstallHint);
    return 1;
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

// Nothing to locate: the converter is there once the package is installed.
OV_EXPORT int32_t OV_SpecialHandleDlg(void) {
    if (CTxt2PdbDoc().IsAvailable()) {
        return 1;
    }
    ShowPluginMessage(kInstallHint);
    return 0;
}

} // extern "C"
