#include "plugins/common/PluginMessage.h"

#include <dlfcn.h>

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

// The Qt box's entry point; none outside a program with the Qt widgets, or without the module.
// The module is beside the plug-in, or (for the plug-ins' code linked into a program) where the
// dynamic loader looks.
PluginMessageBoxFunction QtMessageBox() {
    static CDynamicLibrary module;
    if (!module.IsLoaded() && (!AreQtWidgetsLoaded() ||
                               (!module.Load(OwnModuleFolder() + "/" + kPluginMessageBoxModule) &&
                                !module.Load(kPluginMessageBoxModule)))) {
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
