#include "plugins/common/ModuleFolder.h"

#include <dlfcn.h>

#include <filesystem>

std::string OwnModuleFolder() {
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&OwnModuleFolder), &info) == 0 ||
        info.dli_fname == nullptr) {
        return {};
    }
    std::error_code error;
    const std::filesystem::path path = std::filesystem::weakly_canonical(info.dli_fname, error);
    return (error ? std::filesystem::path(info.dli_fname) : path).parent_path().string();
}
