// A damaged converter plug-in, as far as its caller can tell: its registration entry points
// crash the process that calls them.
#include <cstdlib>

#include "plugin-interface/OVConverterPlugin.h"

extern "C" {

OV_EXPORT int32_t DllRegisterServer(void) {
    std::abort();
}

OV_EXPORT int32_t DllUnregisterServer(void) {
    std::abort();
}

} // extern "C"
