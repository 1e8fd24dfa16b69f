#pragma once

#include "hotsync/dlp/CDlpProtocolError.h"

// A USB device could not be reached or refused a transfer: not found, access denied, gone from
// the bus, a request it stalls. A protocol error to the layers above: the connection is over.
class CUsbError : public CDlpProtocolError {
public:
    using CDlpProtocolError::CDlpProtocolError;
};
