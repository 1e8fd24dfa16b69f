/*
 * Loads a conduit's shared library and forwards calls to its entry points. The constructor
 * resolves them all, so a constructed object can be called without further checks, and the
 * function pointers stay usable while the library member keeps the module loaded.
 */
#include "hotsync/manager/CConduitModule.h"

#include <filesystem>

#include "hotsync/manager/CHotSyncFailure.h"

CConduitModule::CConduitModule(const std::string& path) : m_strPath(path) {
    if (!m_library.Load(path)) {
        throw CHotSyncFailure("cannot load the conduit " + path + ": " + m_library.ErrorText());
    }
    m_getName = Require(kGetConduitNameEntry);
    m_getVersion = Require(kGetConduitVersionEntry);
    // The pointer is dropped: the call is made only for its exception when the entry is absent.
    Require(kGetConduitInfoEntry);
    m_cfg = Require(kCfgConduitEntry);
    Require(kConfigureConduitEntry);
    m_open = Require(kOpenConduitEntry);
}

template <typename Function>
Function* CConduitModule::Require(ConduitEntry<Function> entry) {
    const auto function = m_library.Entry<Function*>(entry.name);
    if (function == nullptr) {
        throw CHotSyncFailure("the conduit " + m_strPath + " has no entry point " + entry.name);
    }
    return function;
}

std::string CConduitModule::Name() const {
    char name[256] = {};
    const std::int32_t result = m_getName(name, sizeof name);
    // The conduit may have filled all 256 bytes, so the last one is forced to zero before the
    // buffer is read as text.
    name[sizeof name - 1] = '\0';
    if (result != 0 || name[0] == '\0') {
        return std::filesystem::path(m_strPath).filename().string();
    }
    return name;
}

std::uint32_t CConduitModule::Version() const {
    return m_getVersion();
}

std::int32_t CConduitModule::Open(ConduitProgressFn progress,
                                  CSyncPropertiesRecord& properties) const {
    return m_open(progress, properties.Data());
}

std::int32_t CConduitModule::Configure(CConduitConfigRecord& record) const {
    // CfgConduit takes the size by pointer; whatever it leaves there is not looked at.
    std::uint32_t size = ConfigRecordLayout::kSize;
    return m_cfg(kCfgKindDefault, record.Data(), &size);
}
