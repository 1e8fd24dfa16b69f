/*
 * Picks the conduit modules to load: given paths are returned unchecked and in their order,
 * otherwise the first default candidate that exists is the sole result.
 */
#include "hotsync/manager/ConduitLocations.h"

#include <filesystem>
#include <system_error>

#include "hotsync/manager/CHotSyncFailure.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kDefaultConduit = "OVSync.so";

} // namespace

std::vector<std::string> ConduitModulePaths(const std::vector<std::string>& given) {
    if (!given.empty()) {
        return given;
    }
    std::error_code ec;
    // This Linux link leads to the running program, so the search does not depend on the working
    // directory. When it cannot be read, only the built path is left to try.
    const fs::path programFolder = fs::read_symlink("/proc/self/exe", ec).parent_path();
    if (!ec) {
        for (const fs::path& candidate :
             {programFolder / kDefaultConduit,
              programFolder / ORVANE_INSTALLED_MODULE_DIR / kDefaultConduit}) {
            if (fs::exists(candidate, ec)) {
                return {candidate.lexically_normal().string()};
            }
        }
    }
    const std::string built = ORVANE_BUILT_CONDUIT_PATH;
    if (!built.empty() && fs::exists(built, ec)) {
        return {built};
    }
    throw CHotSyncFailure(std::string("no conduit: ") + kDefaultConduit +
                          " is neither beside the hotsync command, nor installed, nor built; give "
                          "--conduit");
}
