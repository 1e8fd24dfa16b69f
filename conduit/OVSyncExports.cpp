#include "conduit/OVSyncExports.h"

#include "conduit/CConduitEntryPoints.h"
#ifdef ORVANE_HAVE_SYNCMGR
#include "conduit/CSyncManagerLibrary.h"
#endif

namespace {

// The services of the module: the Sync Manager library the HotSync Manager loaded, and dialogs
// that cancel until a GUI backend is bound.
const CConduitEntryPoints& EntryPoints() {
#ifdef ORVANE_HAVE_SYNCMGR
    static CSyncManagerLibrary syncManager;
    static ISyncManager* const manager = &syncManager;
#else
    static ISyncManager* const manager = nullptr;
#endif
    static CCancellingDialogs dialogs;
    static const CConduitEntryPoints entryPoints({manager, &dialogs, nullptr});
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
