#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

class CFolderTree;

// Which names a folder may take: the names the handheld application can keep. It stores a
// folder's name as NUL-terminated text in the folder's FolderDB record and refuses a folder
// whose sibling has the same name (compared as bytes), so neither may be made here. The
// conduit reads a record's text into a scratch of 8192 bytes with its NUL, so a longer name
// would not come back whole. An empty name is not refused here: the tree keeps the old one.
class CFolderNameRule {
public:
    static constexpr std::size_t kMaxNameBytes = 8191;

    // The message that refuses the name for the folder (0 for one not made yet) under the
    // parent (0 for the top level); none when the folder may take it.
    static std::optional<std::string> Refusal(const std::string& name, const CFolderTree& tree,
                                              std::uint32_t parentId, std::uint32_t folderId);
    // The name of a new folder under the parent: "New Folder", or "New Folder 2", "New Folder
    // 3", ... when a sibling already has it.
    static std::string NewFolderName(const CFolderTree& tree, std::uint32_t parentId);
};
