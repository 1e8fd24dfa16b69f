#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

class CDeferredFlush;

// Whole-file access for the per-user data files.

// The full path of a data file in a folder; adds the separator when the folder lacks one.
std::string DataFilePath(const std::string& folder, const std::string& fileName);

// The file's bytes, or nothing when it cannot be opened or read.
std::optional<std::vector<std::uint8_t>> ReadDataFile(const std::string& path);
// A store's file: its bytes, or nothing when it does not exist. A file that exists but cannot be
// read throws CArchiveException naming it, as a damaged one does: a store that took it for
// missing would start empty and later save over it.
std::optional<std::vector<std::uint8_t>> ReadStoreFile(const std::string& path);

// Replaces the file crash-safely: the bytes go to a temporary file in the same folder, which is
// flushed to disk and then renamed over the old file. A file that holds these bytes already is
// left alone (nothing is written). Returns false when any step fails; the old file is then left
// as it was. With `deferred`, the flush is left to it, to be made once for many files.
bool WriteDataFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes,
                             CDeferredFlush* deferred = nullptr);
