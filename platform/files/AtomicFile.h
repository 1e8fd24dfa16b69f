#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/files/TemporaryFiles.h"

// Whole-file helpers for the platform's own text files (registry, HotSync users list) and for
// files copied into the HotSync root folder.

// The whole file as bytes. Returns false when the file does not exist; throws std::system_error
// naming the file when it exists but cannot be read.
bool ReadWholeFile(const std::string& path, std::string& bytes);

// Replaces the file so that a reader sees either the old or the new content, never a part: the
// bytes go to a temporary file in the same folder (TemporaryFiles.h), which is flushed to disk
// and renamed over the old file. A new file is created with `newFileMode` less the umask, as
// open() creates files: 0600 keeps the user's data private, 0666 makes a file as cp would. An
// existing file keeps its mode. Throws std::system_error naming the file on failure; the old
// file is then left as it was.
void ReplaceFileAtomically(const std::string& path, std::string_view bytes,
                           unsigned newFileMode = 0600);

// ReplaceFileAtomically without flushing the file and its folder to disk, as cp writes: for many
// files written in one go, where a flush each would cost many times the copy. A reader still
// never sees part of a file, but after a power cut the file may be old or missing.
void ReplaceFileUnflushed(const std::string& path, std::string_view bytes,
                          unsigned newFileMode = 0600);

// The first half of ReplaceFileUnflushed, for a caller that puts many files in place together: the
// bytes in a new temporary file beside `path` (TemporaryFiles.h), with the mode the replacement
// would get. Answers the temporary file's path; the caller renames it over `path` or removes it.
// Throws std::system_error naming the file; nothing is then left behind.
std::string WriteReplacementOf(const std::string& path, std::string_view bytes,
                               unsigned newFileMode = 0600);

// Renames the file over `target`. Throws std::system_error naming the target.
void RenameOver(const std::string& from, const std::string& target);

// Flushes everything written to the file system that holds the folder (syncfs) in one go: for many
// files written unflushed, one flush in place of one or two per file. Throws std::system_error
// naming the folder.
void FlushFileSystemOf(const std::string& folder);

// The flushes to disk (fsync, syncfs) this process made through these helpers and
// CDeferredFlush: the work a test counts.
std::uint64_t FileFlushesMade();

// Saves a file that the user named (an export): the name is followed as open() follows it, and
// only a regular file is replaced. A symlink leads to its target; a regular file there, or a
// missing one, is replaced as ReplaceFileAtomically does (an existing file keeps its mode); a
// FIFO, a character device such as /dev/null or anything else that is not a regular file is
// opened and written through, never replaced (a FIFO waits for its reader, as a shell's > does).
// Throws std::system_error naming the file on failure.
void SaveUserFile(const std::string& path, std::string_view bytes, unsigned newFileMode);

// Whether the file exists and holds exactly these bytes. Compares the size first, so a file
// of another size is not read.
bool FileHoldsBytes(const std::string& path, std::string_view bytes);

// ReplaceFileAtomically, unless the file holds these bytes already: then nothing is written
// (no temporary file, no flush, no rename) and false is returned.
bool ReplaceFileIfChanged(const std::string& path, std::string_view bytes,
                          unsigned newFileMode = 0600);

// The mode of files made as cp makes them (device databases, card files, queued installs):
// what the umask leaves of 0666.
inline constexpr unsigned kSharedFileMode = 0666;
