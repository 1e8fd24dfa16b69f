#pragma once

#include <string>
#include <string_view>

// Whole-file helpers for the platform's own text files (registry, HotSync users list) and for
// files copied into the HotSync root folder.

// The whole file as bytes. Returns false when the file does not exist; throws std::system_error
// naming the file when it exists but cannot be read.
bool ReadWholeFile(const std::string& path, std::string& bytes);

// Replaces the file so that a reader sees either the old or the new content, never a part: the
// bytes go to a temporary file in the same folder, which is flushed to disk and renamed over the
// old file. A new file gets `newFileMode`; an existing one keeps its mode. Throws
// std::system_error naming the file on failure; the old file is then left as it was.
void ReplaceFileAtomically(const std::string& path, std::string_view bytes,
                           unsigned newFileMode = 0600);

// Whether the file exists and holds exactly these bytes. Compares the size first, so a file
// of another size is not read.
bool FileHoldsBytes(const std::string& path, std::string_view bytes);

// ReplaceFileAtomically, unless the file holds these bytes already: then nothing is written
// (no temporary file, no flush, no rename) and false is returned.
bool ReplaceFileIfChanged(const std::string& path, std::string_view bytes,
                          unsigned newFileMode = 0600);
