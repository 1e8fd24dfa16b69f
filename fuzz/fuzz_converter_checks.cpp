#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "desktop/conversion/CPluginCheckCache.h"

// The reader of the kept checks of the converter plug-ins (and with it the verdict lines the
// plug-in host reports) on arbitrary bytes: it either refuses the text or gives checks whose
// written form reads back to the same checks.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<CKeptChecks> checks = ParseKeptChecks(text);
    if (!checks) {
        return 0;
    }
    const std::string written = FormatKeptChecks(*checks);
    const std::optional<CKeptChecks> again = ParseKeptChecks(written);
    if (!again || FormatKeptChecks(*again) != written) {
        std::abort();
    }
    return 0;
}
