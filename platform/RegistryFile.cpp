#include "platform/RegistryFile.h"

#include <cerrno>
#include <sys/stat.h>
#include <system_error>

#include "platform/AtomicFile.h"
#include "platform/RegistryText.h"
#include "platform/XdgPaths.h"

namespace {

// Creates the folder and its missing parents (mode 0700, the registry is private).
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

std::string RegistryFilePath() {
    return OrvaneConfigFolder() + "/registry.reg";
}

CRegistryFile::CRegistryFile(std::string path) : m_path(std::move(path)) {}

CRegistryTree CRegistryFile::Load() const {
    std::string text;
    if (!ReadWholeFile(m_path, text)) {
        return {};
    }
    return ParseRegistryText(text, m_path);
}

void CRegistryFile::Update(const Change& change) {
    const auto slash = m_path.rfind('/');
    if (slash != std::string::npos && slash > 0) {
        MakeFolders(m_path.substr(0, slash));
    }
    CLockFile writers(m_path + ".lock");
    writers.Lock(CLockFile::EMode::Exclusive);
    CRegistryTree tree = Load();
    if (change(tree)) {
        ReplaceFileAtomically(m_path, FormatRegistryText(tree));
    }
}
