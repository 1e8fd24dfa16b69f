#include "handheld/hotsync/CConduitModule.h"

#include <filesystem>

#include "handheld/hotsync/CHotSyncFailure.h"

CConduitModule::CConduitModule(const std::string& path) : m_strPath(path) {
    if (!m_library.Load(path)) {
        throw CHotSyncFailure("cannot load the conduit " + path + ": " + m_library.ErrorText());
    }
    m_getName = Require<NameFn>("GetConduitName");
    m_getVersion = Require<VersionFn>("GetConduitVersion");
    Require<InfoFn>("GetConduitInfo");
    m_cfg = Require<CfgFn>("CfgConduit");
    Require<ConfigureFn>("ConfigureConduit");
    m_open = Require<OpenFn>("OpenConduit");
}

template <typename Function>
Function CConduitModule::Require(const char* name) {
    const auto function = m_library.Entry<Function>(name);
    if (function == nullptr) {
        throw CHotSyncFailure("the conduit " + m_strPath + " has no entry point " + name);
    }
    return function;
}

std::string CConduitModule::Name() const {
    char name[256] = {};
    const std::int32_t result = m_getName(name, sizeof name);
    name[sizeof name - 1] = '\0';
    if (result != 0 || name[0] == '\0') {
        return std::filesystem::path(m_strPath).filename().string();
    }
    return name;
}

std::uint32_t CConduitModule::Version() const {
    return m_getVersion();
}

std::int32_t CConduitModule::Open(ProgressFn progress, CSyncPropertiesRecord& properties) const {
    return m_open(progress, properties.Data());
}

std::int32_t CConduitModule::Configure(CConduitConfigRecord& record) const {
    std::uint32_t size = CConduitConfigRecord::kSize;
    return m_cfg(0, record.Data(), &size);
}
