// Checks the file format against an independent implementation: Debian's Palm::PDB (perl).

#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "handheld/pdb/CPalmDatabase.h"
#include "handheld/pdb/PalmDatabaseFile.h"
#include "palm/FourCharCode.h"
#include "tests/handheld/DeviceFixture.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempDir.h"

namespace {

// Prints what Palm::PDB read, one fact a line; record and resource data in hex.
const char kDumpScript[] = R"perl(
use strict; use Palm::PDB; use Palm::Raw;
Palm::PDB::RegisterPRCHandlers("Palm::Raw", ["", ""]);
my $pdb = Palm::PDB->new; $pdb->Load($ARGV[0]) or die "load failed";
my @flags = sort grep { $pdb->{attributes}{$_} && /^[A-Z]/ } keys %{$pdb->{attributes}};
print "name=$pdb->{name}\ntype=$pdb->{type}\ncreator=$pdb->{creator}\n";
print "attributes=@flags\nversion=$pdb->{version}\nmodnum=$pdb->{modnum}\n";
print "appinfo=", unpack("H*", $pdb->{appinfo} // ""), "\n";
print "sort=", unpack("H*", $pdb->{sort} // ""), "\n";
for my $r (@{$pdb->{records} // []}) {
    my @a = sort grep { $r->{attributes}{$_} && /^[A-Z]/ } keys %{$r->{attributes}};
    printf "record id=%d category=%s attributes=%s data=%s\n", $r->{id},
        $r->{category} // "-", "@a", unpack("H*", $r->{data});
}
for my $r (@{$pdb->{resources} // []}) {
    printf "resource type=%s id=%d data=%s\n", $r->{type}, $r->{id}, unpack("H*", $r->{data});
}
)perl";

// Writes a record database and a resource database with Palm::Raw.
const char kWriteScript[] = R"perl(
use strict; use Palm::PDB; use Palm::Raw;
my $pdb = Palm::Raw->new({name => "Perl Records", type => "DATA", creator => "PeRL",
                          version => 4, attributes => {Backup => 1, Hidden => 1}});
$pdb->{appinfo} = "\x01\x02\x03";
my $r = $pdb->append_Record; $r->{id} = 0x123456; $r->{category} = 5; $r->{data} = "hello";
$r = $pdb->append_Record; $r->{id} = 7; $r->{attributes} = {Secret => 1}; $r->{data} = "\x00\xff";
$pdb->Write($ARGV[0]);
my $prc = Palm::Raw->new({name => "Perl App", type => "appl", creator => "PeRA",
                          attributes => {ResDB => 1}});
my $s = $prc->append_Resource; $s->{type} = "code"; $s->{id} = 1; $s->{data} = "abc";
$s = $prc->append_Resource; $s->{type} = "tAIB"; $s->{id} = 1000; $s->{data} = "\x10\x20";
$prc->Write($ARGV[1]);
)perl";

// What the script printed, its warnings included; "perl failed: ..." when it failed.
std::string RunPerl(const CTempDir& dir, const char* script, std::vector<std::string> args) {
    const std::string path = dir.File("script.pl");
    std::ofstream(path) << script;
    args.insert(args.begin(), path);
    const CommandResult run = RunCommand("/usr/bin/perl", args);
    return run.exitCode == 0 ? run.out + run.err : "perl failed: " + run.out + run.err;
}

TEST(PalmPdbInteropTest, PalmPdbReadsRecordDatabasesWeWrite) {
    CTempDir dir;
    CPalmDatabase db;
    db.m_strName = "Our Records";
    db.m_wAttributes = PalmDbAttr::kBackup | PalmDbAttr::kReadOnly | PalmDbAttr::kHidden;
    db.m_wVersion = 2;
    db.m_dwModificationNumber = 9;
    db.m_dwCreationDate = db.m_dwModificationDate = 3'200'000'000u;
    db.m_dwType = PalmCode("DATA");
    db.m_dwCreator = PalmCode("memo");
    db.m_appInfo = {0xAA, 0xBB};
    db.m_sortInfo = {0xCC};
    db.m_records.push_back({PalmRecAttr::kDirty | 2, 0x00ABCD, {'h', 'i'}});
    db.m_records.push_back({PalmRecAttr::kSecret | 1, 0xFFFFFF, {0x00}});
    SavePalmDatabaseFile(dir.File("ours.pdb"), db);

    EXPECT_EQ(RunPerl(dir, kDumpScript, {dir.File("ours.pdb")}),
              "name=Our Records\ntype=DATA\ncreator=memo\n"
              "attributes=Backup Hidden ReadOnly\nversion=2\nmodnum=9\n"
              "appinfo=aabb\nsort=cc\n"
              "record id=43981 category=2 attributes=Dirty data=6869\n"
              "record id=16777215 category=1 attributes=Secret data=00\n");
}

TEST(PalmPdbInteropTest, PalmPdbReadsResourceDatabasesWeWrite) {
    CTempDir dir;
    CPalmDatabase db;
    db.m_strName = "Our App";
    db.m_wAttributes = PalmDbAttr::kResource | PalmDbAttr::kBackup;
    db.m_dwType = PalmCode("appl");
    db.m_dwCreator = PalmCode("OVRQ");
    db.m_resources.push_back({PalmCode("code"), 0, {1, 2, 3}});
    db.m_resources.push_back({PalmCode("tAIB"), 1001, {0xFE}});
    SavePalmDatabaseFile(dir.File("ours.prc"), db);

    EXPECT_EQ(RunPerl(dir, kDumpScript, {dir.File("ours.prc")}),
              "name=Our App\ntype=appl\ncreator=OVRQ\nattributes=Backup ResDB\n"
              "version=0\nmodnum=0\nappinfo=\nsort=\n"
              "resource type=code id=0 data=010203\n"
              "resource type=tAIB id=1001 data=fe\n");
}

TEST(PalmPdbInteropTest, WeReadFilesPalmPdbWrites) {
    CTempDir dir;
    ASSERT_EQ(RunPerl(dir, kWriteScript, {dir.File("perl.pdb"), dir.File("perl.prc")}), "");

    const CPalmDatabase records = LoadPalmDatabaseFile(dir.File("perl.pdb"));
    EXPECT_EQ(records.m_strName, "Perl Records");
    EXPECT_EQ(records.m_dwType, PalmCode("DATA"));
    EXPECT_EQ(records.m_dwCreator, PalmCode("PeRL"));
    EXPECT_EQ(records.m_wVersion, 4);
    EXPECT_EQ(records.m_wAttributes, PalmDbAttr::kBackup | PalmDbAttr::kHidden);
    EXPECT_EQ(records.m_appInfo, (std::vector<std::uint8_t>{1, 2, 3}));
    ASSERT_EQ(records.m_records.size(), 2u);
    EXPECT_EQ(records.m_records[0].m_dwUniqueId, 0x123456u);
    EXPECT_EQ(records.m_records[0].Category(), 5);
    EXPECT_TRUE(records.m_records[0].IsDirty()); // new Palm::PDB records start dirty
    EXPECT_EQ(records.m_records[0].m_data, (std::vector<std::uint8_t>{'h', 'e', 'l', 'l', 'o'}));
    EXPECT_EQ(records.m_records[1].m_dwUniqueId, 7u);
    EXPECT_EQ(records.m_records[1].m_bAttributes, PalmRecAttr::kSecret);
    EXPECT_EQ(records.m_records[1].m_data, (std::vector<std::uint8_t>{0x00, 0xFF}));

    const CPalmDatabase app = LoadPalmDatabaseFile(dir.File("perl.prc"));
    EXPECT_EQ(app.m_strName, "Perl App");
    EXPECT_TRUE(app.IsResourceDatabase());
    ASSERT_EQ(app.m_resources.size(), 2u);
    EXPECT_EQ(app.m_resources[0].m_dwType, PalmCode("code"));
    EXPECT_EQ(app.m_resources[0].m_data, (std::vector<std::uint8_t>{'a', 'b', 'c'}));
    EXPECT_EQ(app.m_resources[1].m_wId, 1000);
    EXPECT_EQ(app.m_resources[1].m_data, (std::vector<std::uint8_t>{0x10, 0x20}));
}

TEST(PalmPdbInteropTest, PalmPdbReadsEveryStockDatabase) {
    CDeviceFixture fixture;
    std::vector<std::string> args;
    std::string expected;
    for (const CRamDatabaseInfo& info : fixture.Device().Ram().List()) {
        args.push_back(info.m_strHostPath);
        expected += info.m_strName + "\n";
    }
    const char script[] = R"perl(
use strict; use Palm::PDB; use Palm::Raw;
Palm::PDB::RegisterPRCHandlers("Palm::Raw", ["", ""]);
for my $file (@ARGV) { my $pdb = Palm::PDB->new; $pdb->Load($file) or die; print "$pdb->{name}\n"; }
)perl";
    EXPECT_EQ(RunPerl(fixture.Dir(), script, args), expected);
}

} // namespace
