#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/ipc/CLockedFile.h"
#include "platform/registry/CRegistryTree.h"

// $XDG_CONFIG_HOME/orvane/registry.reg, the current user's registry.
std::string RegistryFilePath();

// Why the current user's registry file cannot be read: "FILE:LINE: what is wrong" for a
// malformed file, the system's reason for one that cannot be opened; nothing when it can.
std::optional<std::string> RegistryReadProblem();

// One registry file shared by several processes, read and written whole through CLockedFile:
// no write of another process is lost and a reader never sees a half-written file.
class CRegistryFile {
public:
    // Returns true when the change altered the tree and the file must be written.
    using Change = std::function<bool(CRegistryTree& tree)>;

    explicit CRegistryFile(std::string path) : m_file(std::move(path)) {}

    const std::string& Path() const { return m_file.Path(); }

    // The file's keys; an empty tree when the file is missing. Throws CRegistryFormatError for
    // a malformed file and std::system_error when it cannot be read.
    CRegistryTree Load() const;
    // Loads the file under the writers' lock, applies the change and writes the result when
    // the change asks for it. Throws as Load does, and std::system_error when the file cannot
    // be written; a malformed file is left untouched.
    void Update(const Change& change);

private:
    CLockedFile m_file;
};
