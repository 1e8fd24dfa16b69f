#include "desktop/conversion/CFileDialogFolder.h"

#include <filesystem>
#include <system_error>

#include "platform/registry/CRegistryKey.h"

std::optional<std::string> CFileDialogFolder::Folder() const {
    CRegistryKey registry;
    std::string folder;
    if (registry.Open(kKey) != ERegResult::Success ||
        registry.ReadString(kValue, folder) != ERegResult::Success) {
        return std::nullopt;
    }
    std::error_code error;
    if (folder.empty() || !std::filesystem::is_directory(folder, error)) {
        return std::nullopt;
    }
    return folder;
}

void CFileDialogFolder::Remember(const std::string& chosenPath) {
    const std::string folder = std::filesystem::path(chosenPath).parent_path().string();
    if (folder.empty()) {
        return;
    }
    // A folder that cannot be remembered costs the next dialog its start, nothing more.
    CRegistryKey registry;
    if (registry.Create(kKey) == ERegResult::Success) {
        registry.WriteString(kValue, folder);
    }
}
