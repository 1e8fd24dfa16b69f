#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "hotsync/syncmgr/SyncManager.h"

// Between a record block of the Sync Manager and the bytes a record codec reads or writes
// (handheld-interface/).

// The record's data as far as its buffer holds it: none without a buffer, else the data size
// cut to the buffer's capacity.
std::span<const std::uint8_t> RecordData(const SyncRecordBlock& record);

// Puts a packed record into the block's buffer, from its start, and sets its data size. The
// record ends in a NUL-terminated text from textOffset on; a record longer than the buffer has
// that text cut to fit, keeping its NUL, and `textCut` is set. False, with nothing written,
// when the buffer has no room beyond the fields before the text.
bool FillRecord(std::vector<std::uint8_t> bytes, std::size_t textOffset, SyncRecordBlock& record,
                bool& textCut);
