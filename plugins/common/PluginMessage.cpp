#include "plugins/common/PluginMessage.h"

#include <dlfcn.h>
#include <link.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/messagebox/CMessageBoxService.h"
#include "platform/processes/CDynamicLibrary.h"
#include "plugins/common/ModuleFolder.h"
#include "plugins/common/PluginMessageBoxModule.h"

namespace {

constexpr const char* kQtWidgetsLibrary = "libQt6Widgets.so.6";

bool AreQtWidgetsLoaded() {
    void* widgets = ::dlopen(kQtWidgetsLibrary, RTLD_LAZY | RTLD_NOLOAD);
    if (widgets == nullptr) {
        return false;
    }
    ::dlclose(widgets);
    return true;
}

// The folders where the dynamic loader looks for the program's own libraries (its RUNPATH
// among them). A load by bare name searches those of the object that calls dlopen, which is not
// the program when a sanitizer's runtime intercepts the call.
std::vector<std::string> ProgramSearchFolders() {
    std::vector<std::string> folders;
    void* program = ::dlopen(nullptr, RTLD_LAZY | RTLD_NOLOAD);
    if (program == nullptr) {
        return folders;
    }
    Dl_serinfo size{};
    if (::dlinfo(program, RTLD_DI_SERINFOSIZE, &size) == 0 && size.dls_size >= sizeof(Dl_serinfo)) {
        auto* info = static_cast<Dl_serinfo*>(std::malloc(size.dls_size));
        if (info != nullptr) {
            *info = size;
            if (::dlinfo(program, RTLD_DI_SERINFO, info) == 0) {
                for (unsigned i = 0; i < info->dls_cnt; ++i) {
                    folders.emplace_back(info->dls_serpath[i].dls_name);
                }
            }
            std::free(info);
        }
    }
    ::dlclose(program);
    return folders;
}

bool LoadFromProgramFolders(CDynamicLibrary& module) {
    for (const std::string& folder : ProgramSearchFolders()) {
        if (module.Load(folder + "/" + kPluginMessageBoxModule)) {
            return true;
        }
    }
    return false;
}

// The Qt box's entry point; none outside a program with the Qt widgets, or without the module.
// The module is beside the plug-in, or (for the plug-ins' code linked into a program) where the
// dynamic loader looks.
PluginMessageBoxFunction QtMessageBox() {
    static CDynamicLibrary module;
    if (!module.IsLoaded() &&
        (!AreQtWidgetsLoaded() ||
         (!module.Load(OwnModuleFolder() + "/" + kPluginMessageBoxModule) &&
          !module.Load(kPluginMessageBoxModule) && !LoadFromProgramFolders(module)))) {
        return nullptr;
    }
    return module.Entry<PluginMessageBoxFunction>(kPluginMessageBoxEntry);
}

} // namespace

void ShowPluginMessage(const std::string& text) {
    if (!IsNonInteractive()) {
        const PluginMessageBoxFunction show = QtMessageBox();
        if (show != nullptr && show(text.data(), text.size()) != 0) {
            return;
        }
    }
    ShowMessageBox(text);
}
