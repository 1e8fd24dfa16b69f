#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/registry/CRegistryKey.h"

// A converter plug-in's own key, Software\Orvane\Converters\NAME, and the values it keeps there:
// "FilePath" (written by self-registration) and the plug-in's settings. Every call reads the
// registry afresh, so a plug-in keeps no state between calls.
class CPluginKey {
public:
    static constexpr std::size_t kMaxCurrentFolderLength = 1024;

    explicit CPluginKey(std::string registryName);

    const std::string& Path() const { return m_strPath; }

    // The string value; nothing when the key or the value is missing, the value is no string,
    // or it is longer than maxLength bytes.
    std::optional<std::string> Text(const std::string& name,
                                    std::size_t maxLength = CRegistryKey::kMaxStringLength) const;
    std::string Text(const std::string& name, const std::string& fallback) const;
    // The 32-bit value, or the fallback when it is missing or no number.
    std::uint32_t Number(const std::string& name, std::uint32_t fallback) const;
    // Writes a string on the key when it exists; NotFound when it does not.
    ERegResult WriteText(const std::string& name, const std::string& value) const;

    // DllRegisterServer: creates the key and writes "FilePath" as the current folder (at most
    // kMaxCurrentFolderLength bytes), "/" and the module's file name. 0 on success, else 1.
    std::int32_t RegisterModule(const std::string& moduleFileName) const;

private:
    std::string m_strPath;
};
