#include <cstddef>
#include <cstdint>

#include "hotsync/dlp/CDlpProtocolError.h"
#include "hotsync/dlp/DlpMessageDecoder.h"

// Any bytes as a DLP response (the first byte picks the call): decoded with every argument by
// name, or refused with a protocol error.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const SDecodedDlp decoded = DecodeDlpMessage({data, size}, true);
        decoded.Problems();
        DecodeDlpMessage({data, size}, false);
    } catch (const CDlpProtocolError&) {
    }
    return 0;
}
