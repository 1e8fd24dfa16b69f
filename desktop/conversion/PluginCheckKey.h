#pragma once

#include <cstdint>
#include <string>

#include "platform/registry/CRegistryTree.h"

// What the kept answers of a converter plug-in module depend on: the module's file, and the
// settings a plug-in may read.

// A file as its metadata shows it; any change of its content, or a file put in its place,
// changes one of the fields. `type` is 0 for a path that names nothing.
struct SModuleIdentity {
    std::uint32_t type = 0; // st_mode & S_IFMT
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0;
    std::int64_t changedNs = 0;

    bool operator==(const SModuleIdentity&) const = default;
    bool Exists() const { return type != 0; }
    bool IsRegularFile() const;
};

// The identity of the file the path names (through symbolic links). Nothing is opened, so a
// FIFO or a device is safe to ask about.
SModuleIdentity ModuleIdentity(const std::string& path);

// A digest of the registry without the desktop program's own keys (Software\Orvane\Assoc and
// Software\Orvane\User, which change as the user works and which no plug-in reads): a plug-in's
// answers may depend on its own key and on the keys of the converter programs.
std::string SettingsFingerprint(const CRegistryTree& registry);
