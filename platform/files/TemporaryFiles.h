#pragma once

#include <cstddef>
#include <string>

// The one rule for the names of the temporary files this system's writer makes (the crash-safe
// replacement of a file in AtomicFile.h), and the clean-ups that remove what a killed writer
// left. The name is hidden and carries a mark of our own, so that it cannot be taken for a
// user's file: a card or a backup folder may hold any name, such as "report.doc.backup".
//
//   .NAME.ovtmp.SUFFIX   the temporary file of NAME in the same folder
//   .ovtmp.SUFFIX        the same, for a NAME too long to leave room for the rest
//
// SUFFIX is six ASCII letters or digits, drawn at random.

// Length of the random part of a temporary file's name.
inline constexpr std::size_t kTemporarySuffixLength = 6;
// What every temporary name holds just before its suffix.
inline constexpr char kTemporaryMark[] = ".ovtmp.";

// The temporary file of `path` with the given suffix: FOLDER/.NAME.ovtmp.SUFFIX, or
// FOLDER/.ovtmp.SUFFIX when that would pass the longest file name (255 bytes).
std::string TemporaryPathFor(const std::string& path, const std::string& suffix);
// TemporaryPathFor with a new random suffix.
std::string NewTemporaryPathFor(const std::string& path);

// Whether a file name is that of a temporary file: a write in progress, or one that a killed
// process left.
bool IsTemporaryFileName(const std::string& name);
// The name of the file that a temporary file would replace (NAME of .NAME.ovtmp.SUFFIX); empty
// for the short form and for a name that is no temporary one.
std::string ReplacedFileName(const std::string& temporaryName);

// The clean-ups. Call them only while holding the lock that every writer of those files holds,
// so that no write in progress loses its file. Each returns how many files went.
//
// The temporary files of the one file `path` (.NAME.ovtmp.SUFFIX beside it).
std::size_t RemoveStaleTemporaryFilesOf(const std::string& path);
// Every temporary file in the folder.
std::size_t RemoveStaleTemporaryFiles(const std::string& folder);
// Every temporary file in the folder and the folders below it (links are not followed).
std::size_t RemoveStaleTemporaryFilesBelow(const std::string& folder);
