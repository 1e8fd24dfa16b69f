#include "conduit/module/OVSyncExports.h"

#include <dlfcn.h>
#include <string>

#include "conduit/module/CConduitEntryPoints.h"
#include "conduit/module/CPlatformDesktopWindows.h"
#ifdef ORVANE_CONDUIT_GUI
#include "conduit/gui/CQtConduitDialogs.h"
#endif
#ifdef ORVANE_HAVE_SYNCMGR
#include "conduit/module/CSyncManagerLibrary.h"
#endif

namespace {

#ifdef ORVANE_CONDUIT_GUI
// The folder this module was loaded from, where its help file lives.
std::string ModuleFolder() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&GetConduitVersion), &info) == 0 ||
        info.dli_fname == nullptr) {
        return ".";
    }
    const std::string path = info.dli_fname;
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}
#endif

// The services of the module: the Sync Manager library the HotSync Manager loaded, the Qt
// dialogs (dialogs that cancel in a build without the GUI) and the platform's window list.
const CConduitEntryPoints& EntryPoints() {
#ifdef ORVANE_HAVE_SYNCMGR
    static CSyncManagerLibrary syncManager;
    static ISyncManager* const manager = &syncManager;
#else
    static ISyncManager* const manager = nullptr;
#endif
#ifdef ORVANE_CONDUIT_GUI
    static CQtConduitDialogs dialogs(ModuleFolder());
#else
    static CCancellingDialogs dialogs;
#endif
    static CPlatformDesktopWindows windows;
    static const CConduitEntryPoints entryPoints({manager, &dialogs, &windows});
    return entryPoints;
}

} // namespace

extern "C" {

std::int32_t GetConduitName(char* name, std::uint16_t capacity) {
    return EntryPoints().GetConduitName(name, capacity);
}

std::uint32_t GetConduitVersion() {
    return EntryPoints().GetConduitVersion();
}

std::int32_t GetConduitInfo(std::int32_t infoType, const void* input, void* output,
                            std::uint32_t* outputSize) {
    return EntryPoints().GetConduitInfo(infoType, input, output, outputSize);
}

std::int32_t CfgConduit(std::int32_t cfgKind, void* cfgRecord, std::uint32_t* cfgSize) {
    return EntryPoints().CfgConduit(cfgKind, cfgRecord, cfgSize);
}

std::int32_t ConfigureConduit(void* prefRecord) {
    return EntryPoints().ConfigureConduit(prefRecord);
}

std::int32_t OpenConduit(ConduitProgressFn progress, void* syncProperties) {
    return EntryPoints().OpenConduit(reinterpret_cast<const void*>(progress), syncProperties);
}

} // extern "C"
