#pragma once

#include <cstdint>

#include "conduit/engine/ISyncManager.h"
#include "conduit/module/IDesktopWindows.h"
#include "conduit/settings/IConduitDialogs.h"

class CConduitCfgRecord;

// What the six exports do, with the services they reach given from outside: the module binds
// them to the Sync Manager library and the platform, tests to fakes. Questions go to the
// platform's message box service. Results are the HotSync
// Manager's conduit error values (ConduitResults.h). No exception leaves these functions. The
// object keeps no state between calls.
struct ConduitServices {
    ISyncManager* syncManager = nullptr; // none: OpenConduit has no handheld and fails
    IConduitDialogs* dialogs = nullptr;
    IDesktopWindows* windows = nullptr; // none: no window is closed
};

class CConduitEntryPoints {
public:
    static constexpr std::uint32_t kVersion = 0x0102;
    static constexpr const char* kName = "Orvane";
    static constexpr const char* kDesktopWindowTitle = "Orvane Pro - Desktop";
    static constexpr std::uint32_t kDefaultAction = 0x10000000;

    static constexpr std::int32_t kInfoName = 0;
    static constexpr std::int32_t kInfoDefaultAction = 1;
    static constexpr std::int32_t kInfoLibraryVersion = 2;

    explicit CConduitEntryPoints(const ConduitServices& services) : m_services(services) {}

    std::int32_t GetConduitName(char* name, std::uint16_t capacity) const;
    std::uint32_t GetConduitVersion() const { return kVersion; }
    std::int32_t GetConduitInfo(std::int32_t infoType, const void* input, void* output,
                                std::uint32_t* outputSize) const;
    std::int32_t CfgConduit(std::int32_t cfgKind, void* cfgRecord, std::uint32_t* cfgSize) const;
    std::int32_t ConfigureConduit(void* prefRecord) const;
    std::int32_t OpenConduit(const void* progressCallback, const void* syncProperties) const;

private:
    std::int32_t ShowCfgDialog(const CConduitCfgRecord& record) const;

    ConduitServices m_services;
};

// Copies the conduit's name into the buffer, at most capacity - 1 characters and a NUL; answers
// the number of characters copied (0 when nothing fits).
std::size_t LoadConduitName(char* buffer, std::size_t capacity);
