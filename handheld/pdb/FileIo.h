#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class CDeferredFlush;

// Whole-file access for the device folder. Failures throw CPalmFileError naming the file.

// Files larger than this are refused rather than read into memory.
constexpr std::uint64_t kMaxFileBytes = 256ull * 1024 * 1024;

std::vector<std::uint8_t> ReadFileBytes(const std::string& path);

// Replaces the file crash-safely: a temporary file in the same folder is written, flushed and
// renamed over the old one, which stays intact when any step fails. With `deferred`, the flush
// is left to it, to be made once for many files.
void WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes,
                         CDeferredFlush* deferred = nullptr);
// The same, except that a file holding these bytes already is left alone.
void WriteFileIfChanged(const std::string& path, std::span<const std::uint8_t> bytes,
                        CDeferredFlush* deferred = nullptr);
