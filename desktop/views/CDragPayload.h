#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CFileCatalog;
class CFileEntry;

// The two private drag payloads: entries dragged from the file list (a 16-bit count, then one
// reference per entry) and a folder dragged in the tree (its 32-bit id). Both carry the id of
// the process that made them: the entry references point into that process's catalog, so any
// other process's payload is refused.
class CDragPayload {
public:
    static constexpr const char* kFilesMimeType = "application/x-orvane-file-entries";
    static constexpr const char* kFolderMimeType = "application/x-orvane-folder";

    static std::string EncodeFiles(const std::vector<CFileEntry*>& entries);
    // The entries, in payload order, each one checked to be a filed entry of the catalog;
    // none for a payload of another process or one that does not parse.
    static std::optional<std::vector<CFileEntry*>> DecodeFiles(const std::string& bytes,
                                                               CFileCatalog& catalog);

    static std::string EncodeFolder(std::uint32_t folderId);
    static std::optional<std::uint32_t> DecodeFolder(const std::string& bytes);
};
