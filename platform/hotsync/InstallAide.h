#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/files/CDeferredFlush.h"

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

// Copies queued for one user one after another and put in place together (the files of one
// command, one drop): each is written into the queue under a temporary name, which the HotSync
// leaves alone; Flush makes them durable in one go and Publish renames them into place, once the
// caller has saved what refers to them. Copies not published when the batch goes are removed, so
// a batch cut short queues nothing that its caller did not save.
class CInstallQueueBatch {
public:
    explicit CInstallQueueBatch(std::string userName) : m_strUserName(std::move(userName)) {}
    ~CInstallQueueBatch();
    CInstallQueueBatch(const CInstallQueueBatch&) = delete;
    CInstallQueueBatch& operator=(const CInstallQueueBatch&) = delete;

    // QueueFileForInstall's checks, results and reasons; the copy waits for Publish.
    int Queue(const std::string& pcPath, std::string* why = nullptr);
    // Flushes the copies queued since the last Publish; 0, or kInstallAideFailed.
    int Flush();
    // Renames them into place (a file of the same name is replaced) and flushes the queue
    // folder; 0, or kInstallAideFailed when one could not be put in place (it is removed).
    int Publish();

    // Finishes what a Publish cut short by a kill left: a copy under a temporary name whose own
    // name `wasSaved` accepts, and that is not in the queue, takes its place. Other temporary
    // files stay (a converter may be writing one). Costs a look at the queue folder, and calls
    // `wasSaved` only when it holds temporary files.
    void FinishPublishing(const std::function<bool(const std::string& name)>& wasSaved);

private:
    struct SCopy {
        std::string m_strWritten; // under its temporary name
        std::string m_strPlace;
    };

    std::string m_strUserName;
    std::vector<SCopy> m_copies;
    CDeferredFlush m_flush;
};
