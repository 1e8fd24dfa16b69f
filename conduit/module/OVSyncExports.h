#pragma once

#include <cstdint>

// The conduit module OVSync as the HotSync Manager sees it: six functions found by name with
// dlsym. Every result is 0 for success or one of the HotSync Manager's conduit error values;
// none keeps state between calls, and none lets an exception out.
//
//   GetConduitName      copies "Orvane" (NUL-terminated, at most capacity bytes with the NUL);
//                       -1 when nothing fits.
//   GetConduitVersion   0x0102.
//   GetConduitInfo      0 name (input: the 80-byte name request), 1 default action, 2 class
//                       library version; outputSize points at the output's capacity in bytes.
//   CfgConduit          the "Change HotSync Action" dialog with the conduit's options on the
//                       352-byte configuration record; writes the new action and preference
//                       kind into it.
//   ConfigureConduit    the same dialog without options, on the older preference record (the
//                       kind at byte 516, the action at byte 520); -1 when cancelled.
//   OpenConduit         one HotSync on the 1,198-byte sync properties record; the progress
//                       callback must not be null but is never called.
#define OVSYNC_EXPORT __attribute__((visibility("default")))

using ConduitProgressFn = void (*)(const char* text);

extern "C" {

OVSYNC_EXPORT std::int32_t GetConduitName(char* name, std::uint16_t capacity);
OVSYNC_EXPORT std::uint32_t GetConduitVersion();
OVSYNC_EXPORT std::int32_t GetConduitInfo(std::int32_t infoType, const void* input, void* output,
                                          std::uint32_t* outputSize);
OVSYNC_EXPORT std::int32_t CfgConduit(std::int32_t cfgKind, void* cfgRecord,
                                      std::uint32_t* cfgSize);
OVSYNC_EXPORT std::int32_t ConfigureConduit(void* prefRecord);
OVSYNC_EXPORT std::int32_t OpenConduit(ConduitProgressFn progress, void* syncProperties);

} // extern "C"
