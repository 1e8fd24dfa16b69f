// A hostile converter plug-in. Tests copy it to a file named ACTION-ENTRY.so, and the copy
// misbehaves in that entry point ("load": while the library is loaded, in its constructor):
//
//   crash   ends the process with SIGABRT (a plain crash, under the sanitizers too)
//   hang    never returns
//   exit    ends the process with _exit(0), as if it had finished
//   many    OV_GetExtensions lists 100,000 extensions
//
// Any other name, or another entry point, behaves: one extension "hst", installed, and
// DllRegisterServer registers the library under its file name without the extension. Every
// call (and the load) appends "ENTRY PID" to the file PATH.log beside the library, so a test can
// tell which process asked what, and find the process of a hanging call.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/registry/CRegistryKey.h"
#include "plugin-interface/OVConverterPlugin.h"

namespace {

std::string OwnPath() {
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&OwnPath), &info) == 0 || info.dli_fname == nullptr) {
        return {};
    }
    return info.dli_fname;
}

// Records the call, then does what the file name asks of this entry point.
void Enter(const std::string& entry) {
    const std::string path = OwnPath();
    if (std::FILE* log = std::fopen((path + ".log").c_str(), "a")) {
        std::fprintf(log, "%s %d\n", entry.c_str(), static_cast<int>(::getpid()));
        std::fclose(log);
    }
    const std::string name = std::filesystem::path(path).stem().string();
    const std::size_t dash = name.find('-');
    if (dash == std::string::npos || name.substr(dash + 1) != entry) {
        return;
    }
    const std::string action = name.substr(0, dash);
    if (action == "crash") {
        std::abort();
    } else if (action == "hang") {
        for (;;) {
            ::pause();
        }
    } else if (action == "exit") {
        ::_exit(0);
    }
}

bool Asked(const std::string& action, const std::string& entry) {
    const std::string name = std::filesystem::path(OwnPath()).stem().string();
    return name == action + "-" + entry;
}

[[maybe_unused]] const bool kLoaded = (Enter("load"), true);

} // namespace

extern "C" {

OV_EXPORT int32_t OV_IsModuleInstalled(void) {
    Enter("OV_IsModuleInstalled");
    return 1;
}

OV_EXPORT int32_t OV_GetVendorPurchaseMessage(OV_String* message) {
    Enter("OV_GetVendorPurchaseMessage");
    OV_StringSet(message, "Hostile.");
    return 1;
}

OV_EXPORT int32_t OV_GetModuleInfo(OV_String* info) {
    Enter("OV_GetModuleInfo");
    OV_StringSet(info, "Hostile Converter");
    return 1;
}

OV_EXPORT int32_t OV_GetExtensions(OV_StringList* extensions, OV_CodeList* creators,
                                   OV_CodeList* types) {
    Enter("OV_GetExtensions");
    const int count = Asked("many", "OV_GetExtensions") ? 100000 : 1;
    for (int i = 0; i < count; ++i) {
        OV_StringListAdd(extensions, ("h" + std::to_string(i)).c_str());
        OV_CodeListAdd(creators, OV_PALM_CODE('H', 's', 't', 'C'));
        OV_CodeListAdd(types, OV_PALM_CODE('H', 's', 't', 'T'));
    }
    return 1;
}

OV_EXPORT int32_t OV_IsExpInstallSupported(void) {
    Enter("OV_IsExpInstallSupported");
    return 0;
}

OV_EXPORT int32_t OV_ConvertFile(const char*, const char*, int32_t, OV_String*) {
    Enter("OV_ConvertFile");
    return 1;
}

OV_EXPORT int32_t OV_OpenPCFile(const char*) {
    Enter("OV_OpenPCFile");
    return 0;
}

OV_EXPORT int32_t OV_SpecialHandleDlg(void) {
    Enter("OV_SpecialHandleDlg");
    return 0;
}

OV_EXPORT int32_t DllRegisterServer(void) {
    Enter("DllRegisterServer");
    const std::string path = OwnPath();
    CRegistryKey key;
    const std::string name = std::filesystem::path(path).stem().string();
    return key.Create("Software\\Orvane\\Converters\\" + name) == ERegResult::Success &&
                   key.WriteString("FilePath", path) == ERegResult::Success
               ? 0
               : 1;
}

OV_EXPORT int32_t DllUnregisterServer(void) {
    Enter("DllUnregisterServer");
    return 0;
}

} // extern "C"
