#include "plugins/common/CPluginKey.h"

#include <unistd.h>

namespace {

constexpr const char* kConvertersKey = "Software\\Orvane\\Converters";

} // namespace

CPluginKey::CPluginKey(std::string registryName)
    : m_strPath(std::string(kConvertersKey) + "\\" + std::move(registryName)) {}

std::optional<std::string> CPluginKey::Text(const std::string& name, std::size_t maxLength) const {
    CRegistryKey key;
    std::string value;
    if (key.Open(m_strPath) != ERegResult::Success ||
        key.ReadString(name, value, maxLength) != ERegResult::Success) {
        return std::nullopt;
    }
    return value;
}

std::string CPluginKey::Text(const std::string& name, const std::string& fallback) const {
    return Text(name).value_or(fallback);
}

std::uint32_t CPluginKey::Number(const std::string& name, std::uint32_t fallback) const {
    CRegistryKey key;
    std::uint32_t value = fallback;
    if (key.Open(m_strPath) != ERegResult::Success ||
        key.ReadDword(name, value) != ERegResult::Success) {
        return fallback;
    }
    return value;
}

ERegResult CPluginKey::WriteText(const std::string& name, const std::string& value) const {
    CRegistryKey key;
    const ERegResult opened = key.Open(m_strPath);
    return opened == ERegResult::Success ? key.WriteString(name, value) : opened;
}

std::int32_t CPluginKey::RegisterModule(const std::string& moduleFileName) const {
    char folder[kMaxCurrentFolderLength + 1];
    if (::getcwd(folder, sizeof folder) == nullptr) {
        return 1;
    }
    CRegistryKey key;
    if (key.Create(m_strPath) != ERegResult::Success ||
        key.WriteString("FilePath", std::string(folder) + "/" + moduleFileName) !=
            ERegResult::Success) {
        return 1;
    }
    return 0;
}
