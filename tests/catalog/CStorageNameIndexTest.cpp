#include "catalog/CStorageNameIndex.h"

#include <gtest/gtest.h>

#include "catalog/CFileCatalog.h"
#include "palm/FourCharCode.h"
#include "tests/support/TempDir.h"

namespace {

// The index answers as the catalog's own IsFileInCatalog, before and after entries move.
TEST(CStorageNameIndexTest, AnswersAsTheCatalogDoes) {
    CTempDir dir;
    CFileCatalog catalog(dir.Path());
    struct SFile {
        const char* name;
        std::uint16_t storage;
        const char* path;
    };
    const SFile files[] = {
        {"Notes", 0, ""},
        {"Chess", 0, ""},
        {"Atlas.pdb", 1, "/PALM/Launcher/ATLAS.PDB"},
        {"Report.doc", 2, "C:\\docs\\Report.doc"},
        {"Game", 0, "/home/ann/Game.prc"},
    };
    std::vector<CFileEntry*> entries;
    for (const SFile& file : files) {
        auto entry = std::make_unique<CFileEntry>();
        entry->m_strName = file.name;
        entry->m_wStorage = file.storage;
        entry->m_strPath = file.path;
        entries.push_back(catalog.InsertIntoFolder(std::move(entry)));
    }
    struct SQuery {
        const char* name;
        std::uint32_t type;
        int source;
        int target;
    };
    const SQuery queries[] = {
        {"notes", 0, 1, 0},          {"NOTES.pdb", 0, 1, 0},
        {"Notes", 0, 0, 1},          {"Atlas", PalmCode("DATA"), 0, 1},
        {"atlas.pdb", 0, 2, 1},      {"Atlas", PalmCode("appl"), 0, 1},
        {"/x/report.doc", 0, -1, 2}, {"C:\\pc\\Report.pdb", 0, -1, 0},
        {"Chess", 0, 2, 0},          {"Chess", PalmCode("appl"), 0, 2},
        {"Game", 0, 1, 0},           {"", 0, 1, 0},
        {"Notes", 0, 1, 5},
    };
    const auto expectSame = [&](const char* when) {
        CStorageNameIndex index(catalog);
        for (const SQuery& query : queries) {
            EXPECT_EQ(index.IsFileInCatalog(query.name, query.type, query.source, query.target),
                      catalog.IsFileInCatalog(query.name, query.type, query.source, query.target))
                << when << ": " << query.name << " to " << query.target;
        }
    };
    expectSame("as loaded");

    // Moves kept in step by NoteMoved give what a fresh index (and the catalog) give, also
    // for a pending install that takes another name with its new place.
    CStorageNameIndex kept(catalog);
    struct SMove {
        std::size_t which;
        std::uint16_t to;
        const char* name; // afterwards; null: unchanged
    };
    const SMove moves[] = {{2, 0, nullptr}, {1, 2, nullptr}, {3, 1, nullptr}, {4, 1, "Game.prc"}};
    for (const SMove& move : moves) {
        const CFileEntry before = *entries[move.which];
        entries[move.which]->m_wStorage = move.to;
        if (move.name != nullptr) {
            entries[move.which]->m_strName = move.name;
        }
        kept.NoteMoved(before, *entries[move.which]);
    }
    expectSame("after the moves");
    for (const SQuery& query : queries) {
        EXPECT_EQ(kept.IsFileInCatalog(query.name, query.type, query.source, query.target),
                  catalog.IsFileInCatalog(query.name, query.type, query.source, query.target))
            << "kept: " << query.name << " to " << query.target;
    }
}

} // namespace
