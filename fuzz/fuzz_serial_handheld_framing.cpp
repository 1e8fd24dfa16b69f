#include "TransportFuzzing.h"
#include "hotsync/dlp/CSerialHandheldTransport.h"

// The handheld's side of the serial stack: the desktop's CMP init, its requests in PADP
// fragments, its acknowledgements.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    RunHandheldOn<CSerialHandheldTransport>(data, size);
    return 0;
}
