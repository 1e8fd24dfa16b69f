#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "handheld-interface/CFolderRecord.h"
#include "handheld/pdb/CPalmDatabase.h"
#include "handheld/stores/HandheldStores.h"

// The handheld's folder tree as the application keeps it in FolderDB. Reading leaves the
// records as they are (the desktop may have written them); a change made on the handheld
// relinks the whole chain (depth-first, siblings by name as bytes) and marks every record whose
// contents changed as modified, and a removed folder's record as deleted.
class CHandheldFolders {
public:
    // Loads FolderDB, or starts an empty one. Throws CPalmFileError.
    explicit CHandheldFolders(const IRamDatabases& ram);
    void Save();

    // The folders in chain order (as stored; records that cannot be read are left out).
    std::vector<CFolderRecord> Folders() const;
    bool Exists(std::uint32_t folderId) const;

    // Throws CAppRefusal for an empty name, an unknown parent or a sibling of the same name.
    std::uint32_t Create(const std::string& name, std::uint32_t parentId);
    void Rename(std::uint32_t folderId, const std::string& name);
    // Removes the folder and its subfolders; answers the ids removed.
    std::vector<std::uint32_t> Remove(std::uint32_t folderId);

private:
    struct CNode {
        std::uint32_t m_dwRecordId = 0; // 0 for a folder without a record yet
        CFolderRecord m_folder;
    };

    std::vector<CNode> LiveNodes() const;
    CNode* FindNode(std::uint32_t folderId);
    void CheckName(const std::string& name, std::uint32_t parentId, std::uint32_t selfId) const;
    std::uint32_t NewFolderId() const;
    void Relink();

    const IRamDatabases& m_ram;
    CPalmDatabase m_db;
    std::vector<CNode> m_nodes;
    bool m_bChanged = false;
};
