#pragma once

#include <cstdint>
#include <string>

// The install aide: the queue of PC files that the next HotSync installs into a user's
// handheld RAM. A user's queue is the folder "Install" in the user's folder; queueing copies
// the PC file there under its own file name (a file of the same name is replaced), withdrawing
// removes that copy. Results: 0 for success, a negative value for a failure.

inline constexpr int kInstallAideNoUser = -1;    // no HotSync user of that name
inline constexpr int kInstallAideBadFile = -2;   // the PC file cannot be read, or its name used
inline constexpr int kInstallAideNotQueued = -3; // withdraw: no such file in the queue
inline constexpr int kInstallAideFailed = -4;    // the queue folder cannot be written

// The folder name of a user's queue inside the user's folder.
inline constexpr const char* kInstallQueueFolderName = "Install";

// Queues the PC file for the user with that name; 0 when it is in the queue. On failure `why`,
// when given, says in words what stood in the way (naming the file or folder, with the
// system's reason), for a message to the user.
int QueueFileForInstall(const std::string& userName, const std::string& pcPath,
                        std::string* why = nullptr);
// Takes the PC file (by its file name) out of the user's queue; 0 when it was removed.
int WithdrawFileFromInstall(const std::string& userName, const std::string& pcPath);
// The full path of the user's queue folder, ending in '/'; for the HotSync Manager.
int GetInstallQueueFolder(std::uint32_t userId, std::string& folder);
