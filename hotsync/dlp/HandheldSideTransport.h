#pragma once

#include <chrono>
#include <cstdint>
#include <memory>

#include "hotsync/dlp/CSerialHandheldTransport.h"
#include "hotsync/dlp/IByteStream.h"
#include "hotsync/dlp/ITransport.h"
#include "hotsync/dlp/SessionRecording.h"

// The handheld's side of a connection form over a byte stream (not yet opened), for a simulated
// handheld calling a desktop: it receives requests and sends their responses. In the serial form
// its CMP wakeup offers offeredBaud as its fastest rate.
std::unique_ptr<ITransport>
MakeHandheldSideTransport(EConnectionForm form, IByteStream& stream,
                          std::chrono::milliseconds timeout,
                          std::uint32_t offeredBaud = CSerialHandheldTransport::kMaxBaudRate);
