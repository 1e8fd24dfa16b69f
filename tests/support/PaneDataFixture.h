#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/messagebox/CScriptedMessageBox.h"
#include "tests/support/TempDir.h"

class CFileEntry;

// A user data folder with a small folder tree and catalog, open process-wide, for the tests of
// the two panes and their rules:
//   Games (Chess, hidden application)
//   Work  (Zeta 2048 bytes application in RAM, alpha 1023 bytes document on card 1,
//          Mid 5000 bytes database in RAM)
//     Archive
//     Reports (Report 100 bytes, card 2)
//   Unassigned: Loose, 0 bytes, application in RAM
// The open tree and catalog are released when the test ends, unless something released them
// before.
class CPaneDataFixture : public testing::Test {
protected:
    CPaneDataFixture();
    ~CPaneDataFixture() override;

    CFileEntry* AddEntry(std::uint32_t folderId, const std::string& name, std::uint32_t size,
                         const std::string& type, std::uint16_t storage = 0,
                         std::uint16_t attributes = 0);
    // The entry of the catalog with that name.
    CFileEntry* Entry(const std::string& name) const;

    CTempDir m_dir;
    // Every box shown; questions are answered No unless a test queues a Yes.
    std::shared_ptr<CScriptedMessageBox> m_messages = std::make_shared<CScriptedMessageBox>();
    std::uint32_t m_games = 0;
    std::uint32_t m_work = 0;
    std::uint32_t m_archive = 0;
    std::uint32_t m_reports = 0;
};
