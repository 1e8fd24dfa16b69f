#pragma once

#include <cstdint>
#include <string>

#include "hotsync/manager/CConduitConfigRecord.h"
#include "hotsync/manager/CSyncPropertiesRecord.h"
#include "hotsync/syncmgr/ConduitInterface.h"
#include "platform/processes/CDynamicLibrary.h"

// A conduit module as the HotSync Manager loads it: a shared library with the six extern "C"
// entry points of ConduitInterface.h. The HotSync Manager calls GetConduitName,
// GetConduitVersion, OpenConduit and CfgConduit; GetConduitInfo and ConfigureConduit must be
// there as well.
class CConduitModule {
public:
    // Throws CHotSyncFailure naming the module when it cannot be loaded or lacks an entry point.
    explicit CConduitModule(const std::string& path);

    const std::string& Path() const { return m_strPath; }
    // The conduit's name; the module's file name when it gives none.
    std::string Name() const;
    std::uint32_t Version() const;
    std::int32_t Open(ConduitProgressFn progress, CSyncPropertiesRecord& properties) const;
    std::int32_t Configure(CConduitConfigRecord& record) const;

private:
    template <typename Function>
    Function* Require(ConduitEntry<Function> entry);

    std::string m_strPath;
    CDynamicLibrary m_library;
    GetConduitNameFunction* m_getName = nullptr;
    GetConduitVersionFunction* m_getVersion = nullptr;
    CfgConduitFunction* m_cfg = nullptr;
    OpenConduitFunction* m_open = nullptr;
};
