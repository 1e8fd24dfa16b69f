#pragma once

#include <cstdint>
#include <string>

#include "handheld/hotsync/CConduitConfigRecord.h"
#include "handheld/hotsync/CSyncPropertiesRecord.h"
#include "platform/processes/CDynamicLibrary.h"

// A conduit module as the HotSync Manager loads it: a shared library with six extern "C"
// entry points found by name. The HotSync Manager calls GetConduitName, GetConduitVersion,
// OpenConduit and CfgConduit; GetConduitInfo and ConfigureConduit must be there as well.
class CConduitModule {
public:
    using ProgressFn = void (*)(const char* text);

    // Throws CHotSyncFailure naming the module when it cannot be loaded or lacks an entry point.
    explicit CConduitModule(const std::string& path);

    const std::string& Path() const { return m_strPath; }
    // The conduit's name; the module's file name when it gives none.
    std::string Name() const;
    std::uint32_t Version() const;
    std::int32_t Open(ProgressFn progress, CSyncPropertiesRecord& properties) const;
    std::int32_t Configure(CConduitConfigRecord& record) const;

private:
    using NameFn = std::int32_t (*)(char*, std::uint16_t);
    using VersionFn = std::uint32_t (*)();
    using InfoFn = std::int32_t (*)(std::int32_t, const void*, void*, std::uint32_t*);
    using CfgFn = std::int32_t (*)(std::int32_t, void*, std::uint32_t*);
    using ConfigureFn = std::int32_t (*)(void*);
    using OpenFn = std::int32_t (*)(ProgressFn, void*);

    template <typename Function>
    Function Require(const char* name);

    std::string m_strPath;
    CDynamicLibrary m_library;
    NameFn m_getName = nullptr;
    VersionFn m_getVersion = nullptr;
    CfgFn m_cfg = nullptr;
    OpenFn m_open = nullptr;
};
