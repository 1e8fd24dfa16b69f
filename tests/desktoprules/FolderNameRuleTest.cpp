// The names a folder may take: those the handheld can keep.
#include <string>

#include <gtest/gtest.h>

#include "catalog/CFolderTree.h"
#include "desktop/views/CFolderNameRule.h"
#include "tests/support/PaneDataFixture.h"

namespace {

using FolderNameRuleTest = CPaneDataFixture;

TEST_F(FolderNameRuleTest, RefusesWhatTheHandheldCannotKeep) {
    struct SCase {
        std::string strName;
        // The parent is the folder whose children the name must differ from, with 0 for the top
        // level. The next field is the folder being renamed, which is left out of the comparison;
        // 0 there means a new folder.
        std::uint32_t dwParent;
        std::uint32_t dwFolder;
        std::string strRefusal; // empty: taken
    };
    const CFolderTree& tree = *FolderTree();
    // The last two cases sit on either side of the limit: kMaxNameBytes bytes are taken and one
    // more is refused. The limit counts bytes, not characters, and the comparison of siblings is
    // exact, so case matters.
    const SCase cases[] = {
        {"Reports", m_work, m_archive, "There is already a folder named \"Reports\" here."},
        {"Work", 0, 0, "There is already a folder named \"Work\" here."}, // a new top-level one
        {"Work", 0, m_work, ""},                                          // its own name
        {"reports", m_work, m_archive, ""},                               // bytes differ
        {"Reports", 0, m_games, ""},                                      // not a sibling
        {"a/b", 0, m_games, ""},                                          // a name, no path
        {"Caf\xC3\xA9", 0, m_games, ""},
        {"Tab\there", 0, m_games, "control characters"},
        {"Two\nlines", 0, m_games, "control characters"},
        {"Del\x7F", 0, m_games, "control characters"},
        {std::string(CFolderNameRule::kMaxNameBytes, 'x'), 0, m_games, ""},
        {std::string(CFolderNameRule::kMaxNameBytes + 1, 'x'), 0, m_games, "at most 8191 bytes"},
    };
    for (const SCase& test : cases) {
        // Cut to 20 characters, since one of the names is longer than 8191 bytes and would flood a
        // failure report.
        SCOPED_TRACE(test.strName.substr(0, 20));
        const auto refusal =
            CFolderNameRule::Refusal(test.strName, tree, test.dwParent, test.dwFolder);
        if (test.strRefusal.empty()) {
            // The text after << is evaluated only when the check fails, which is when there is a
            // refusal to read.
            EXPECT_FALSE(refusal) << *refusal;
        } else {
            ASSERT_TRUE(refusal);
            EXPECT_NE(refusal->find(test.strRefusal), std::string::npos) << *refusal;
        }
    }
}

TEST_F(FolderNameRuleTest, NewFolderNamesAreNumberedPastTheTakenOnes) {
    CFolderTree& tree = *FolderTree();
    EXPECT_EQ(CFolderNameRule::NewFolderName(tree, 0), "New Folder");
    tree.CreateFolder(0, "New Folder");
    tree.CreateFolder(0, "New Folder 2");
    // Numbering starts at 2, with the plain name as the first. Both are taken, so the next is 3;
    // under another parent nothing is taken and the plain name is free again.
    EXPECT_EQ(CFolderNameRule::NewFolderName(tree, 0), "New Folder 3");
    EXPECT_EQ(CFolderNameRule::NewFolderName(tree, m_work), "New Folder");
}

} // namespace
