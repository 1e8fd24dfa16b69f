#include "TransportFuzzing.h"
#include "hotsync/dlp/CNetSyncTransport.h"

// NetSync framing: the opening exchange, then 6-byte-header packets.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    RunDesktopOn<CNetSyncTransport>(data, size);
    return 0;
}
