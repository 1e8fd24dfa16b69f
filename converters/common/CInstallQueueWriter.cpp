#include "converters/common/CInstallQueueWriter.h"

#include <cstdlib>
#include <filesystem>

#include "handheld/pdb/PalmDatabaseFile.h"
#include "palm/CPalmFileError.h"
#include "platform/hotsync/InstallAide.h"

namespace fs = std::filesystem;

std::string CInstallQueueWriter::QueueFileName(const std::string& databaseName) {
    std::string name = databaseName.empty() ? std::string("Untitled") : databaseName;
    for (char& c : name) {
        if (c == '/' || static_cast<unsigned char>(c) < 0x20) {
            c = '_';
        }
    }
    if (name.front() == '.') {
        name.front() = '_';
    }
    return name + ".pdb";
}

std::string CInstallQueueWriter::Queue(const CPalmDatabase& db, const std::string& userName) {
    std::string scratch = (fs::temp_directory_path() / "ovconverter-XXXXXX").string();
    if (::mkdtemp(scratch.data()) == nullptr) {
        return "cannot make a temporary folder";
    }
    std::string problem;
    const std::string path = (fs::path(scratch) / QueueFileName(db.m_strName)).string();
    try {
        SavePalmDatabaseFile(path, db);
        QueueFileForInstall(userName, path, &problem);
    } catch (const CPalmFileError& error) {
        problem = error.what();
    }
    std::error_code ignored;
    fs::remove_all(scratch, ignored);
    return problem;
}
