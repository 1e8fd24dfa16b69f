// The entry points that every converter plug-in of this project answers alike, from its
// identity (ThisPlugin()). Compiled into each module, since a static library would leave them
// out: nothing in the module calls them.
#include "plugin-interface/OVConverterPlugin.h"
#include "plugins/common/CPluginKey.h"
#include "plugins/common/PluginIdentity.h"

extern "C" {

OV_EXPORT int32_t OV_GetModuleInfo(OV_String* info) {
    OV_StringSet(info, ThisPlugin().m_pszModuleInfo);
    return 1;
}

OV_EXPORT int32_t OV_GetExtensions(OV_StringList* extensions, OV_CodeList* creators,
                                   OV_CodeList* types) {
    ThisPlugin().m_extensions.Append(extensions, creators, types);
    return 1;
}

// None of the converters can place its output on a card.
OV_EXPORT int32_t OV_IsExpInstallSupported(void) {
    return 0;
}

// The desktop program opens the linked PC file itself.
OV_EXPORT int32_t OV_OpenPCFile(const char* /*pcPath*/) {
    return 0;
}

OV_EXPORT int32_t DllRegisterServer(void) {
    return CPluginKey(ThisPlugin().m_pszRegistryName)
        .RegisterModule(ThisPlugin().m_pszModuleFileName);
}

// The key stays; an uninstaller removes it.
OV_EXPORT int32_t DllUnregisterServer(void) {
    return 0;
}

} // extern "C"
