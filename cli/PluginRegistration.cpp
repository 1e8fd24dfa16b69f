#include "cli/PluginRegistration.h"

#include <cstdio>
#include <filesystem>

#include "cli/CommandFailure.h"
#include "platform/processes/CDynamicLibrary.h"
#include "plugin-interface/OVConverterPlugin.h"

namespace {

// Puts the current directory back however the call ends.
class CCurrentFolderScope {
public:
    explicit CCurrentFolderScope(const std::filesystem::path& folder)
        : m_before(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~CCurrentFolderScope() {
        std::error_code ignored;
        std::filesystem::current_path(m_before, ignored);
    }
    CCurrentFolderScope(const CCurrentFolderScope&) = delete;
    CCurrentFolderScope& operator=(const CCurrentFolderScope&) = delete;

private:
    std::filesystem::path m_before;
};

} // namespace

void RunPluginRegistration(const std::string& module, const std::string& entryPoint) {
    std::error_code error;
    const std::filesystem::path path = std::filesystem::canonical(module, error);
    if (error) {
        throw CCommandFailure(module + ": " + error.message());
    }
    CDynamicLibrary library;
    if (!library.Load(path.string())) {
        throw CCommandFailure(module + ": " + library.ErrorText());
    }
    const auto entry = library.Entry<OV_RegisterFn>(entryPoint);
    if (entry == nullptr) {
        throw CCommandFailure(module + ": not a converter plug-in (no " + entryPoint + ")");
    }
    std::int32_t result = 0;
    {
        const CCurrentFolderScope folder(path.parent_path());
        result = entry();
    }
    if (result != 0) {
        throw CCommandFailure(module + ": " + entryPoint + " failed (" + std::to_string(result) +
                              ")");
    }
    std::printf("%s %s: %s succeeded\n",
                entryPoint == "DllRegisterServer" ? "registered" : "unregistered", path.c_str(),
                entryPoint.c_str());
}
