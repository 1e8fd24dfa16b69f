#include "desktop/properties/CFileProperties.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "catalog/CFileEntry.h"
#include "catalog/CIconList.h"
#include "catalog/EntryFlags.h"
#include "catalog/EntryText.h"
#include "catalog/IconFileName.h"
#include "desktop/conversion/CPcLinkMap.h"
#include "palm/FourCharCode.h"
#include "platform/messagebox/CMessageBoxService.h"
#include "platform/messagebox/CScriptedMessageBox.h"
#include "tests/catalog/BmpFixture.h"
#include "tests/support/TempDir.h"

namespace {

constexpr std::uint16_t kHidden = 0x0100;
constexpr std::uint16_t kReadOnly = 0x0002;
// Noon of 2 January 1971 as the handheld keeps it: the same date in every time zone.
constexpr std::uint32_t kJan2nd1971Noon = kPalmEpochOffset + 86400u * 366u + 43200u;

CFileEntry Entry(const std::string& name, const char (&type)[5], const char (&creator)[5],
                 std::uint16_t storage = 0, std::uint16_t attributes = 0) {
    CFileEntry entry;
    entry.m_strName = name;
    entry.m_dwType = PalmCode(type);
    entry.m_dwCreator = PalmCode(creator);
    entry.m_wStorage = storage;
    entry.m_wAttributes = attributes;
    entry.m_dwSize = 2048;
    entry.m_dwDate = kJan2nd1971Noon;
    return entry;
}

struct SFieldsCase {
    const char* what;
    CFileEntry entry;
    const char* type;
    const char* creator;
    const char* location;
    bool hidden;
    bool system;
};

TEST(FilePropertiesTest, FieldsFollowTheirTextRules) {
    const SFieldsCase cases[] = {
        {"RAM application", Entry("Memo Pad", "appl", "memo"), "appl", "memo", "RAM", false, false},
        {"card 1 file", Entry("a.txt", "TEXt", "REAd", 1), "TEXt", "REAd", "Card1", false, false},
        {"card 2 file", Entry("b.pdb", "DATA", "abcd", 2), "DATA", "abcd", "Card2", false, false},
        {"any other storage", Entry("c", "DATA", "abcd", 7), "DATA", "abcd", "Card2", false, false},
        {"hidden database", Entry("Secret", "DATA", "scrt", 0, kHidden), "DATA", "scrt", "RAM",
         true, false},
        {"shared library", Entry("NetLib", "libr", "netl"), "libr", "netl", "RAM", false, true},
        {"ROM database", Entry("Rom", "DATA", "rom ", 0, kReadOnly), "DATA", "rom ", "RAM", false,
         true},
        {"a NUL byte ends the code", Entry("Odd", "ab\0d", "\0xyz"), "ab", "", "RAM", false, false},
    };
    for (const SFieldsCase& c : cases) {
        SCOPED_TRACE(c.what);
        const CFileProperties properties(c.entry, nullptr);
        EXPECT_EQ(properties.Name(), c.entry.m_strName);
        EXPECT_EQ(properties.Type(), c.type);
        EXPECT_EQ(properties.Creator(), c.creator);
        EXPECT_EQ(properties.Location(), c.location);
        EXPECT_EQ(properties.Size(), "2048 bytes");
        EXPECT_EQ(properties.Date(), "01/02/71");
        EXPECT_EQ(properties.LinkedFile(), "None");
        EXPECT_EQ(properties.IsHidden(), c.hidden);
        EXPECT_EQ(properties.IsSystem(), c.system);
    }
}

// A pending install has no date until the HotSync brings the handheld's; its 0 is no 1970 date.
TEST(FilePropertiesTest, APendingInstallShowsNoDate) {
    CFileEntry entry = Entry("Game", "appl", "game");
    entry.m_dwDate = 0;
    entry.m_dwFlags = OV_ENTRY_NEW | OV_ENTRY_TO_RAM;
    EXPECT_EQ(CFileProperties(entry, nullptr).Date(), "");
}

TEST(FilePropertiesTest, AnEmptyFileShowsZeroBytesWhereTheListShowsOneKilobyte) {
    CFileEntry entry = Entry("Empty", "DATA", "abcd");
    entry.m_dwSize = 0;
    EXPECT_EQ(CFileProperties(entry, nullptr).Size(), "0 bytes");
    EXPECT_EQ(SizeText(entry.m_dwSize), "1 KB");
}

class FilePropertiesLinkTest : public testing::Test {
protected:
    FilePropertiesLinkTest() { CMessageBoxService::Instance().InstallBackend(m_messages); }
    ~FilePropertiesLinkTest() override { CMessageBoxService::Instance().InstallBackend(nullptr); }

    CTempDir m_dir;
    std::shared_ptr<CScriptedMessageBox> m_messages = std::make_shared<CScriptedMessageBox>();
};

TEST_F(FilePropertiesLinkTest, DeleteLinkRemovesTheNamesLinkAndSavesIt) {
    const CFileEntry entry = Entry("Report", "TEXt", "REAd");
    {
        CPcLinkMap links(m_dir.Path());
        links.SetLink("Report", "/home/jane/Report.txt");
        links.SetLink("report", "/home/jane/other.txt");
        CFileProperties properties(entry, &links);
        EXPECT_TRUE(properties.HasLink());
        EXPECT_EQ(properties.LinkedFile(), "/home/jane/Report.txt");
        properties.DeleteLink(links);
        EXPECT_FALSE(properties.HasLink());
        EXPECT_EQ(properties.LinkedFile(), "None");
    }
    // Saved at once: another reading of pcmap.dat finds only the other name's link.
    CPcLinkMap reread(m_dir.Path());
    std::string path;
    EXPECT_FALSE(reread.Lookup("Report", path));
    EXPECT_TRUE(reread.Lookup("report", path));

    // An entry without a link keeps showing none.
    CFileProperties unlinked(entry, &reread);
    unlinked.DeleteLink(reread);
    EXPECT_EQ(unlinked.LinkedFile(), "None");
    EXPECT_TRUE(m_messages->Texts().empty());
}

TEST_F(FilePropertiesLinkTest, TheLargeIconComesFromTheIconList) {
    {
        CIconList icons(m_dir.Path());
        icons.Add(PalmCode("memo"), "Memo Pad");
        icons.Add(PalmCode("gone"), "Gone");
        ASSERT_TRUE(icons.Save());
    }
    WriteBytes(*IconBitmapPath(m_dir.Path(), "Memo Pad", kIconLarge), OneColourBmp(32, 0xC00000));
    const std::optional<CDib> icon = CFileProperties::LargeIcon(m_dir.Path(), PalmCode("memo"));
    ASSERT_TRUE(icon.has_value());
    EXPECT_EQ(icon->Width(), 32);
    EXPECT_EQ(icon->PixelAt(5, 5) & 0xFFFFFF, 0xC00000u);
    // An item without its bitmap file gives an empty image; a creator without an item none.
    const std::optional<CDib> missing = CFileProperties::LargeIcon(m_dir.Path(), PalmCode("gone"));
    ASSERT_TRUE(missing.has_value());
    EXPECT_TRUE(missing->IsEmpty());
    EXPECT_FALSE(CFileProperties::LargeIcon(m_dir.Path(), PalmCode("none")).has_value());
    // The process's icon list is not opened for it.
    EXPECT_EQ(IconList(), nullptr);

    WriteBytes(m_dir.File("iconList.dat"), {0x05, 'i'}); // damaged: no icon at all
    EXPECT_FALSE(CFileProperties::LargeIcon(m_dir.Path(), PalmCode("memo")).has_value());
}

} // namespace
