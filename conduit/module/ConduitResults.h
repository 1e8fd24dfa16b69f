#pragma once

#include <cstdint>

#include "handheld/syncmgr/SyncManager.h"

// Results of the conduit: 0 success, Sync Manager results passed through unchanged, and the
// HotSync Manager's conduit error values for the exports, which the HotSync Manager expects to
// receive exactly.
inline constexpr std::int32_t kConduitOk = 0;
inline constexpr std::int32_t kConduitErrGeneric = 0x4001;
inline constexpr std::int32_t kConduitErrNotFound = 0x4003;

inline constexpr std::int32_t kCondErrInfoTypeUnknown = 0x1070;
inline constexpr std::int32_t kCondErrNoOutputBuffer = 0x1071;
inline constexpr std::int32_t kCondErrWrongOutputSize = 0x1073;
inline constexpr std::int32_t kCondErrNoInput = 0x1074;
inline constexpr std::int32_t kCondErrBadInput = 0x1075;
inline constexpr std::int32_t kCondErrNameNotLoaded = 0x1076;
inline constexpr std::int32_t kCondErrNoSizePointer = 0x1077;
inline constexpr std::int32_t kCondErrNoCfgSizePointer = 0x1078;
inline constexpr std::int32_t kCondErrCfgKindUnknown = 0x1079;
inline constexpr std::int32_t kCondErrCfgWrongSize = 0x107A;
inline constexpr std::int32_t kCondErrCfgWrongVersion = 0x107B;

// Activity code of the conduit's completion entry in the HotSync log.
inline constexpr int kConduitLogActivity = kLogActivityConduitFinished;
