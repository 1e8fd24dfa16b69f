#include "platform/hotsync/InstallAide.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "platform/files/AtomicFile.h"
#include "platform/files/FolderFiles.h"
#include "platform/hotsync/CHotSyncUserList.h"
#include "platform/hotsync/HotSyncUserData.h"

namespace {

std::string QueueFolderIn(const std::string& userFolder) {
    return userFolder + kInstallQueueFolderName + "/";
}

// The queue folder of the named user; a negative result when there is no such user.
int QueueFolderOf(const std::string& userName, std::string& folder) {
    std::string userFolder;
    if (GetHotSyncUserFolderPathByName(userName, userFolder) != 0) {
        return kInstallAideNoUser;
    }
    folder = QueueFolderIn(userFolder);
    return 0;
}

// The file name of the PC path, when it can name a file in the queue folder.
bool QueuedFileName(const std::string& pcPath, std::string& name) {
    name = pcPath.substr(pcPath.rfind('/') + 1);
    return CHotSyncUserList::IsSafeFileName(name);
}

bool IsRegularFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace

int GetInstallQueueFolder(std::uint32_t userId, std::string& folder) {
    std::string userFolder;
    const int result = GetHotSyncUserFolderPath(userId, userFolder);
    if (result == 0) {
        folder = QueueFolderIn(userFolder);
    }
    return result;
}

int QueueFileForInstall(const std::string& userName, const std::string& pcPath, std::string* why) {
    CInstallQueueBatch batch(userName);
    if (const int queued = batch.Queue(pcPath, why); queued != 0) {
        return queued;
    }
    if (batch.Flush() != 0 || batch.Publish() != 0) {
        if (why != nullptr) {
            *why = "the install queue of \"" + userName + "\" cannot be written";
        }
        return kInstallAideFailed;
    }
    return 0;
}

CInstallQueueBatch::~CInstallQueueBatch() {
    for (const SCopy& copy : m_copies) {
        ::unlink(copy.m_strWritten.c_str());
    }
}

int CInstallQueueBatch::Queue(const std::string& pcPath, std::string* why) {
    const auto fail = [why](int result, const std::string& reason) {
        if (why != nullptr) {
            *why = reason;
        }
        return result;
    };
    std::string folder;
    std::string name;
    std::string bytes;
    if (QueueFolderOf(m_strUserName, folder) != 0) {
        return fail(kInstallAideNoUser, "there is no HotSync user \"" + m_strUserName + "\"");
    }
    if (!QueuedFileName(pcPath, name)) {
        return fail(kInstallAideBadFile, "the install queue cannot keep a file whose name holds "
                                         "a control character");
    }
    try {
        if (!IsRegularFile(pcPath)) {
            return fail(kInstallAideBadFile, pcPath + " is not a regular file");
        }
        if (!ReadWholeFile(pcPath, bytes)) {
            return fail(kInstallAideBadFile, pcPath + " is gone");
        }
    } catch (const std::system_error& error) {
        return fail(kInstallAideBadFile, error.what());
    }
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        return fail(kInstallAideFailed,
                    "cannot make the install queue " + folder + ": " + std::strerror(errno));
    }
    try {
        const std::string place = folder + name;
        m_copies.push_back({WriteReplacementOf(place, bytes, kSharedFileMode), place});
        m_flush.Note(place);
        return 0;
    } catch (const std::system_error& error) {
        return fail(kInstallAideFailed, error.what());
    }
}

int CInstallQueueBatch::Flush() {
    try {
        m_flush.Flush();
        return 0;
    } catch (const std::system_error&) {
        return kInstallAideFailed;
    }
}

int CInstallQueueBatch::Publish() {
    int result = 0;
    for (const SCopy& copy : m_copies) {
        try {
            RenameOver(copy.m_strWritten, copy.m_strPlace);
            m_flush.Note(copy.m_strPlace);
        } catch (const std::system_error&) {
            ::unlink(copy.m_strWritten.c_str());
            result = kInstallAideFailed;
        }
    }
    m_copies.clear();
    return Flush() != 0 ? kInstallAideFailed : result;
}

void CInstallQueueBatch::FinishPublishing(
    const std::function<bool(const std::string& name)>& wasSaved) {
    std::string folder;
    if (QueueFolderOf(m_strUserName, folder) != 0) {
        return;
    }
    for (const std::string& written : FileNamesIn(folder)) {
        // A name too long for the long form has none to go back to.
        const std::string name = ReplacedFileName(written);
        if (!name.empty() && !IsRegularFile(folder + name) && wasSaved(name)) {
            try {
                RenameOver(folder + written, folder + name);
                m_flush.Note(folder + name);
            } catch (const std::system_error&) {
            }
        }
    }
    Flush();
}

int WithdrawFileFromInstall(const std::string& userName, const std::string& pcPath) {
    std::string folder;
    std::string name;
    if (QueueFolderOf(userName, folder) != 0) {
        return kInstallAideNoUser;
    }
    if (!QueuedFileName(pcPath, name)) {
        return kInstallAideBadFile;
    }
    if (::unlink((folder + name).c_str()) != 0) {
        return errno == ENOENT ? kInstallAideNotQueued : kInstallAideFailed;
    }
    return 0;
}
