// Reads arbitrary bytes as files.dat, then exercises the catalog built from them.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "catalog/Archive.h"
#include "catalog/CFileCatalog.h"
#include "catalog/EntryFlags.h"
#include "catalog/FilesDatFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CFileCatalog catalog("/nonexistent/");
    try {
        ReadFilesDat({data, size}, "files.dat", [&](std::unique_ptr<CFileEntry> entry) {
            if ((entry->m_dwFlags & OV_ENTRY_DELETED) != 0) {
                catalog.MarkDeleted(catalog.InsertIntoFolder(std::move(entry)));
            } else {
                catalog.InsertIntoFolder(std::move(entry));
            }
        });
    } catch (const CArchiveException&) {
        return 0;
    }
    for (int kind = 0; kind <= 11; ++kind) {
        CListFilter filter;
        filter.m_nKind = kind;
        filter.m_nStorage = kind % 4;
        filter.m_bShowHidden = kind % 2;
        catalog.ResetListing();
        if (!filter.ListsFolderGroup()) {
            catalog.BuildFilteredList(filter);
        }
        const int rows = catalog.CountVisible(filter);
        for (int row = 0; row < rows; ++row) {
            catalog.GetVisibleAt(filter, row);
        }
        catalog.SortVisible(filter, kind % 2, kind % 5);
    }
    if (CFileEntry* first = catalog.GetFirst()) {
        catalog.IsFileInCatalog(first->m_strPath, first->m_dwType, 0, 1);
        catalog.MoveToFolder(first->m_dwFolderId + 1, first);
    }
    return 0;
}
