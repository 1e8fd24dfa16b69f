/*
 * Chooses the handheld's transport by connection form: Serial gets the serial one, every other
 * form the NetSync one, which is not given offeredBaud.
 */
#include "hotsync/dlp/HandheldSideTransport.h"

#include "hotsync/dlp/CNetSyncHandheldTransport.h"
#include "hotsync/dlp/CSerialHandheldTransport.h"

std::unique_ptr<ITransport> MakeHandheldSideTransport(EConnectionForm form, IByteStream& stream,
                                                      std::chrono::milliseconds timeout,
                                                      std::uint32_t offeredBaud) {
    if (form == EConnectionForm::Serial) {
        return std::make_unique<CSerialHandheldTransport>(stream, timeout, offeredBaud);
    }
    return std::make_unique<CNetSyncHandheldTransport>(stream, timeout);
}
