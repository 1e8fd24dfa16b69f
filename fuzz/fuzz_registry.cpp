#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/registry/RegistryText.h"

// The registry file reader on arbitrary bytes: it either fails with CRegistryFormatError or
// gives a tree whose written form reads back to the same text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const CRegistryTree tree = ParseRegistryText(text, "registry.reg");
        const std::string written = FormatRegistryText(tree);
        if (FormatRegistryText(ParseRegistryText(written, "registry.reg")) != written) {
            std::abort();
        }
    } catch (const CRegistryFormatError&) {
    }
    return 0;
}
