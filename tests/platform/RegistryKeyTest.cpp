/*
 * Exercises registry keys together with the text file that backs them. Every test starts with its
 * own temporary home and a key that is not yet open, then drives that key through creating,
 * reading, writing, enumerating and deleting while comparing result codes. Where it matters that a
 * change really reached the file, a test opens a second key on the same path, reads the file's raw
 * bytes, or, in the last test, writes from two forked processes.
 */
#include "platform/registry/CRegistryKey.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/TempDir.h"

namespace {

class RegistryKeyTest : public ::testing::Test {
protected:
    std::string FileText() const {
        const auto bytes = ReadBytes(RegistryFilePath());
        return {bytes.begin(), bytes.end()};
    }

    // Declared before the key so that it is built first and destroyed last; the key must not
    // outlive the home its file lies in.
    CTempHome m_home;
    CRegistryKey m_key;
};

TEST_F(RegistryKeyTest, ValuesAreTypedAndNamesIgnoreCase) {
    ASSERT_EQ(m_key.Create("Software\\Orvane\\User"), ERegResult::Success);
    EXPECT_EQ(m_key.WriteString("CurrentUser", "John"), ERegResult::Success);
    EXPECT_EQ(m_key.WriteDword("CurrentUserID", 0x2a), ERegResult::Success);

    // A separate object sees the writes while m_key is still open, so values are stored when
    // written and not when the key is closed.
    CRegistryKey other;
    ASSERT_EQ(other.Open("SOFTWARE\\orvane\\user"), ERegResult::Success);
    std::string name = "unchanged";
    std::uint32_t id = 7;
    EXPECT_EQ(other.ReadString("currentuser", name), ERegResult::Success);
    EXPECT_EQ(name, "John");
    EXPECT_EQ(other.ReadDword("CURRENTUSERID", id), ERegResult::Success);
    EXPECT_EQ(id, 0x2au);

    // Set back to values that differ from the stored ones, so that a failing read which touched
    // its output would show.
    name = "unchanged";
    id = 7;
    EXPECT_EQ(other.ReadString("CurrentUserID", name), ERegResult::WrongType);
    EXPECT_EQ(other.ReadDword("CurrentUser", id), ERegResult::WrongType);
    EXPECT_EQ(other.ReadString("Missing", name), ERegResult::NotFound);
    EXPECT_EQ(name, "unchanged");
    EXPECT_EQ(id, 7u);

    // Writing under another case keeps the name's first spelling.
    EXPECT_EQ(other.WriteString("CURRENTUSER", "Ann"), ERegResult::Success);
    EXPECT_NE(FileText().find("\"CurrentUser\"=\"Ann\""), std::string::npos) << FileText();
    // The section header has the spelling passed to Create, not the one the second key was opened
    // with.
    EXPECT_NE(FileText().find("[HKEY_CURRENT_USER\\Software\\Orvane\\User]"), std::string::npos);
}

TEST_F(RegistryKeyTest, StringsLongerThanTheReaderAllowsAreRefused) {
    ASSERT_EQ(m_key.Create("Software\\Orvane"), ERegResult::Success);
    // 260 characters is the default reading limit and 261 is one over. Both writes succeed, since
    // the limit belongs to ReadString.
    ASSERT_EQ(m_key.WriteString("Exact", std::string(260, 'x')), ERegResult::Success);
    ASSERT_EQ(m_key.WriteString("Long", std::string(261, 'x')), ERegResult::Success);
    std::string value;
    EXPECT_EQ(m_key.ReadString("Exact", value), ERegResult::Success);
    EXPECT_EQ(m_key.ReadString("Long", value), ERegResult::MoreData);
    // The third argument raises the limit for this one call, so the value refused above now reads.
    EXPECT_EQ(m_key.ReadString("Long", value, 261), ERegResult::Success);
    // A line feed is refused on writing, because the file holds one value per line.
    EXPECT_EQ(m_key.WriteString("Lines", "a\nb"), ERegResult::InvalidData);
}

TEST_F(RegistryKeyTest, SubkeysEnumerateAlphabeticallyWithoutRegardToCase) {
    for (const char* name : {"beta", "Alpha", "gamma", "Delta"}) {
        ASSERT_EQ(m_key.Create(std::string("Software\\Orvane\\Converters\\") + name),
                  ERegResult::Success);
    }
    // Create leaves the key open on what it created, here the last subkey; enumeration needs the
    // parent to be open.
    ASSERT_EQ(m_key.Open("Software\\Orvane\\Converters"), ERegResult::Success);
    std::vector<std::string> names;
    std::string name;
    for (std::size_t i = 0; m_key.EnumSubkey(i, name) == ERegResult::Success; ++i) {
        names.push_back(name);
    }
    // Plain byte order would give Alpha, Delta, beta, gamma, as capitals sort before small
    // letters.
    EXPECT_EQ(names, (std::vector<std::string>{"Alpha", "beta", "Delta", "gamma"}));
    EXPECT_EQ(m_key.EnumSubkey(4, name), ERegResult::NoMoreItems);
}

TEST_F(RegistryKeyTest, DeletingAKeyTakesItsSubkeysAndOpenHandlesNotice) {
    // The missing parents are created along the way, which is why doc can be opened below without
    // a Create of its own.
    ASSERT_EQ(m_key.Create("Software\\Orvane\\Assoc\\doc\\Deeper"), ERegResult::Success);
    CRegistryKey doc;
    ASSERT_EQ(doc.Open("Software\\Orvane\\Assoc\\doc"), ERegResult::Success);
    // The path counts from the root, although m_key itself is open on Deeper, inside the tree
    // being deleted.
    EXPECT_EQ(m_key.DeleteKey("software\\orvane\\assoc"), ERegResult::Success);
    EXPECT_FALSE(m_key.KeyExists("Software\\Orvane\\Assoc\\doc\\Deeper"));
    EXPECT_TRUE(m_key.KeyExists("Software\\Orvane"));
    // The handle was opened before the deletion. Writing through it must fail and not bring the
    // key back.
    EXPECT_EQ(doc.WriteString("Converter", "DocsToGo"), ERegResult::NotFound);
    EXPECT_EQ(m_key.DeleteKey("Software\\Orvane\\Assoc"), ERegResult::NotFound);
    EXPECT_EQ(m_key.DeleteKey(""), ERegResult::InvalidName);
    EXPECT_EQ(m_key.Open("Software\\Orvane\\Assoc"), ERegResult::NotFound);
}

TEST_F(RegistryKeyTest, ValueOperationsNeedAnOpenKeyAndValidNames) {
    std::string text;
    EXPECT_EQ(m_key.ReadString("x", text), ERegResult::NotOpen);
    EXPECT_EQ(m_key.WriteDword("x", 1), ERegResult::NotOpen);
    // After C++ unescaping the path holds two backslashes in a row, thus an empty part between
    // them.
    EXPECT_EQ(m_key.Create("Software\\\\Orvane"), ERegResult::InvalidName);
    EXPECT_EQ(m_key.Create("Software\\Or\nvane"), ERegResult::InvalidName);
    ASSERT_EQ(m_key.Create("Software"), ERegResult::Success);
    EXPECT_EQ(m_key.DeleteValue("x"), ERegResult::NotFound);
    ASSERT_EQ(m_key.WriteDword("x", 1), ERegResult::Success);
    EXPECT_EQ(m_key.DeleteValue("X"), ERegResult::Success);
    m_key.Close();
    // The value is gone already, so NotOpen instead of NotFound shows that the open state is
    // tested before the name is looked up.
    EXPECT_EQ(m_key.DeleteValue("x"), ERegResult::NotOpen);
}

TEST_F(RegistryKeyTest, AMalformedFileIsReportedAndNeverOverwritten) {
    ASSERT_EQ(m_key.Create("Software\\Orvane"), ERegResult::Success);
    const std::string damaged = "REGEDIT4\n[HKEY_CURRENT_USER\\Software]\n\"a\"=dword:zz\n";
    // Replaces the file beneath a key that stays open; the next call has to read it again to
    // notice.
    WriteBytes(RegistryFilePath(), {damaged.begin(), damaged.end()});

    EXPECT_EQ(m_key.WriteString("b", "c"), ERegResult::FileMalformed);
    // rfind with position 0 matches at the start alone. The line is 3 because the bad number zz
    // stands in the third line of the text.
    EXPECT_EQ(m_key.LastErrorText().rfind(RegistryFilePath() + ":3: ", 0), 0u)
        << m_key.LastErrorText();
    EXPECT_EQ(m_key.Create("Software\\Other"), ERegResult::FileMalformed);
    EXPECT_EQ(m_key.DeleteKey("Software"), ERegResult::FileMalformed);
    // KeyExists has no result code to give, so an unreadable file comes out as false.
    EXPECT_FALSE(m_key.KeyExists("Software"));
    EXPECT_EQ(FileText(), damaged);
}

TEST_F(RegistryKeyTest, TwoProcessesWritingAtOnceLoseNothing) {
    constexpr int kValuesPerProcess = 1000;
    ASSERT_EQ(m_key.Create("Software\\Orvane\\Race"), ERegResult::Success);
    pid_t children[2];
    for (int process = 0; process < 2; ++process) {
        children[process] = ::fork();
        ASSERT_GE(children[process], 0);
        if (children[process] == 0) {
            // The child opens a key of its own, and leaves by _exit so that the fixture's cleanup
            // and the remaining tests run in the parent alone.
            CRegistryKey key;
            bool ok = key.Open("Software\\Orvane\\Race") == ERegResult::Success;
            for (int i = 0; ok && i < kValuesPerProcess; ++i) {
                const std::string name = "P" + std::to_string(process) + "V" + std::to_string(i);
                ok = key.WriteDword(name, static_cast<std::uint32_t>(i)) == ERegResult::Success;
            }
            ::_exit(ok ? 0 : 1);
        }
    }
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // A child exits with 0 only if its Open and all its writes succeeded.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    std::vector<SRegistryValue> values;
    ASSERT_EQ(m_key.ListValues(values), ERegResult::Success);
    // The names P0V0 to P1V999 are all different, so 2 * 1000 values must remain. A writer that
    // saved over the other's change would leave fewer.
    EXPECT_EQ(values.size(), 2u * kValuesPerProcess);
    std::uint32_t last = 0;
    EXPECT_EQ(m_key.ReadDword("P1V999", last), ERegResult::Success);
    EXPECT_EQ(last, 999u);
}

} // namespace
