#include "TransportFuzzing.h"
#include "hotsync/dlp/CSerialTransport.h"

// The serial stack: SLP packets, PADP fragments and acknowledgements, the CMP opening.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    RunDesktopOn<CSerialTransport>(data, size);
    return 0;
}
