#pragma once

#include <functional>
#include <string>

#include "platform/LockFile.h"
#include "platform/RegistryTree.h"

// $XDG_CONFIG_HOME/orvane/registry.reg, the current user's registry.
std::string RegistryFilePath();

// Access to one registry file shared by several processes. Readers take no lock: writers
// replace the file atomically, so a reader sees the state before or after a write, never a
// part. Writers serialise on an flock of FILE.lock beside it and re-read the file under that
// lock, so no write of another process is lost.
class CRegistryFile {
public:
    // Returns true when the change altered the tree and the file must be written.
    using Change = std::function<bool(CRegistryTree& tree)>;

    explicit CRegistryFile(std::string path);

    const std::string& Path() const { return m_path; }

    // The file's keys; an empty tree when the file is missing. Throws CRegistryFormatError for
    // a malformed file and std::system_error when it cannot be read.
    CRegistryTree Load() const;
    // Loads the file under the writers' lock, applies the change and writes the result when
    // the change asks for it. Throws as Load does, and std::system_error when the file cannot
    // be written; a malformed file is left untouched.
    void Update(const Change& change);

private:
    std::string m_path;
};
