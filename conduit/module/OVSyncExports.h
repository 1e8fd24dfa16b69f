#pragma once

#include "hotsync/syncmgr/ConduitInterface.h"

// The conduit module OVSync as the HotSync Manager sees it: the six entry points declared in
// ConduitInterface.h, and nothing else visible. What OVSync answers:
//
//   GetConduitName      copies "Orvane"; -1 when nothing fits.
//   GetConduitVersion   0x0102.
//   GetConduitInfo      the name, the default action 0x10000000, the class library version 0.
//   CfgConduit          the "Change HotSync Action" dialog with the conduit's options on the
//                       configuration record; writes the new action and preference kind into
//                       it.
//   ConfigureConduit    the same dialog without options, on the preference record; -1 when
//                       cancelled.
//   OpenConduit         one HotSync on the sync properties record; the progress callback must
//                       not be null but is never called.
