#include "platform/ipc/CLockedFile.h"

#include <cerrno>
#include <sys/stat.h>
#include <system_error>

#include "platform/files/AtomicFile.h"
#include "platform/ipc/CLockFile.h"

namespace {

void MakeFolders(const std::string& folder) {
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            throw std::system_error(errno, std::generic_category(), "cannot create " + part);
        }
        if (slash == std::string::npos) {
            return;
        }
    }
}

} // namespace

CLockedFile::CLockedFile(std::string path) : m_path(std::move(path)) {}

bool CLockedFile::Read(std::string& text) const {
    return ReadWholeFile(m_path, text);
}

void CLockedFile::Update(const Change& change) {
    const auto slash = m_path.rfind('/');
    if (slash != std::string::npos && slash > 0) {
        MakeFolders(m_path.substr(0, slash));
    }
    CLockFile writers(m_path + ".lock");
    writers.Lock(CLockFile::EMode::Exclusive);
    // Under the lock no other writer is part-way: a temporary file is one a killed writer left.
    RemoveStaleTemporaryFilesOf(m_path);
    std::string text;
    Read(text);
    if (change(text)) {
        ReplaceFileAtomically(m_path, text);
    }
}
