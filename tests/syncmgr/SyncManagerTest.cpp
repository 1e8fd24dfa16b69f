/*
 * Runs the Sync Manager calls against a simulated handheld in memory and checks three things: the
 * result codes, what ends up in the device's stores, and what the HotSync log says. The calls take
 * no session argument, so all of them work on one shared session, which must be open first and can
 * be open only once. Most tests get it by constructing a CSyncSessionFixture; those about a
 * failing connection put their own ITransport in front of BeginSyncSession. Databases are written
 * through handles, and the tests look at the device itself before and after closing to see when
 * the data arrives.
 */
#include <cstdio>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <string>

#include "handheld-interface/CFileRequestBlock.h"
#include "handheld/app/COrvaneCatalog.h"
#include "handheld/device/CStockContent.h"
#include "handheld/dlpserver/CSimulatedHandheld.h"
#include "hotsync/dlp/CDlpProtocolError.h"
#include "hotsync/dlp/ITransport.h"
#include "hotsync/syncmgr/SyncManager.h"
#include "hotsync/syncmgr/SyncSession.h"
#include "palm/CPalmFileError.h"
#include "palm/FourCharCode.h"
#include "tests/syncmgr/SyncSessionFixture.h"

namespace {

// The name is cut to the size of the block's field and always terminated, so a test that needs an
// unterminated name has to fill the field itself.
SyncCreateDbBlock CreateBlock(const char* name) {
    SyncCreateDbBlock block;
    block.creator = PalmCode("TEST");
    block.type = PalmCode("DATA");
    std::snprintf(block.name, sizeof block.name, "%s", name);
    return block;
}

// Needs an open session. It uses EXPECT because ASSERT cannot be used in a function that returns a
// value; after a failed create the test therefore runs on with whatever handle the block holds.
// The database is left open for the caller.
std::uint8_t Create(const char* name) {
    SyncCreateDbBlock block = CreateBlock(name);
    EXPECT_EQ(SmCreateDatabase(&block), kSyncOk);
    return block.dbHandle;
}

TEST(SyncManagerTest, EveryCallAnswersNotConnectedOutsideASession) {
    std::uint32_t handle = 0;
    std::uint8_t db = 0;
    SyncRecordBlock record;
    SyncRemoteCallBlock remote;
    SyncFoundDb found;
    SyncCreateDbBlock create = CreateBlock("X");
    const std::function<SyncResult()> calls[] = {
        [&] { return SmRegisterConduit(&handle); },
        [&] { return SmOpenDatabase("MemoDB", 0, &db, 0xE0); },
        [&] { return SmCreateDatabase(&create); },
        [&] { return SmCloseDatabase(1); },
        [&] { return SmReadRecordByIndex(&record); },
        [&] { return SmWriteRecord(&record); },
        [&] { return SyncCallRemoteModule(&remote); },
        [&] { return SyncFindDbByTypeCreator(0xC0, 0x80, 0, 0, &found); },
    };
    // No fixture exists here, so no session is open. The missing connection has to be reported
    // ahead of other errors: closing a handle that is not open gives kSyncErrBadArgument inside a
    // session, but kSyncErrNotConnected here.
    for (const auto& call : calls) {
        EXPECT_EQ(call(), kSyncErrNotConnected);
    }
    LogAddEntry("nowhere to go", kLogActivityText, 1); // harmless
}

// A handheld that does not answer, as one gone quiet at the start of a HotSync.
class CSilentHandheld : public ITransport {
public:
    void Open() override {}
    void Send(std::span<const std::uint8_t>) override {}
    std::vector<std::uint8_t> Receive() override { throw CDlpTimeout("no answer"); }
};

TEST(SyncManagerTest, SessionOpensOnceAndOnlyWithAHandheldThatAnswers) {
    CTempDir dir;
    CSilentHandheld silent;
    // The timeout thrown by Receive must come out of BeginSyncSession as a CDlpProtocolError and
    // leave no half-open session behind, or the fixture below could not start its own.
    EXPECT_THROW(BeginSyncSession(silent, dir.File("log")), CDlpProtocolError);
    EXPECT_FALSE(IsSyncSessionOpen());
    CSyncSessionFixture fixture;
    EXPECT_TRUE(IsSyncSessionOpen());
    // A second start is refused although its transport works, and the exception is a logic_error
    // because the mistake is the caller's and not the connection's.
    EXPECT_THROW(BeginSyncSession(fixture.Handheld().DesktopTransport(), dir.File("log")),
                 std::logic_error);
}

// The in-memory connection to a handheld that stops answering after a number of requests.
class CBreakingHandheld : public ITransport {
public:
    // The inner transport is held by reference and must outlive this object. The count is of
    // answers let through, not of requests sent.
    CBreakingHandheld(ITransport& inner, int answers) : m_inner(inner), m_answers(answers) {}

    void Open() override {}
    void Send(std::span<const std::uint8_t> message) override { m_inner.Send(message); }
    std::vector<std::uint8_t> Receive() override {
        // The count is compared before it is lowered: starting at 2, the first two calls see 2 and
        // 1 and pass, the third sees 0 and throws. It keeps falling below zero, so the connection
        // never recovers.
        if (m_answers-- <= 0) {
            throw CDlpTimeout("the handheld did not answer within 30000 ms");
        }
        return m_inner.Receive();
    }

private:
    ITransport& m_inner;
    int m_answers;
};

TEST(SyncManagerTest, AConnectionThatBreaksOffFailsEveryLaterCallAndIsToldOnce) {
    CTempDir dir;
    const CHandheldDevice device = CHandheldDevice::Create(dir.File("device"), CDeviceSettings());
    CStockContent(3'300'000'000u).Fill(device);
    // The simulated handheld opens the same folder that was just filled, so it serves the stock
    // databases.
    CSimulatedHandheld handheld(CHandheldDevice::Open(device.Folder()));
    CBreakingHandheld breaking(handheld.DesktopTransport(), 2); // ReadSysInfo, one OpenDB
    BeginSyncSession(breaking, dir.File("HotSync.log"));
    std::uint8_t memos = 0;
    ASSERT_EQ(SmOpenDatabase("MemoDB", 0, &memos, 0xE0), kSyncOk);
    std::uint8_t other = 0;
    // This request needs the third answer, which never comes. The call turns the timeout into a
    // result code instead of letting the exception reach the conduit, and logs it under the
    // database's name.
    EXPECT_EQ(SmOpenDatabase("ToDoDB", 0, &other, 0xE0), kSyncErrNotConnected);
    // The close cannot reach the handheld and fails, yet the handle is given up all the same,
    // which the next call shows.
    EXPECT_EQ(SmCloseDatabase(memos), kSyncErrNotConnected);
    EXPECT_EQ(SmPurgeAllRecords(memos), kSyncErrBadArgument); // closed for the conduit
    // The break is reported once in the list of problems, however many calls failed after it.
    // EndSyncSession then returns false because the session did not end properly.
    EXPECT_EQ(FinishSyncSession(),
              std::vector<std::string>{"the connection to the handheld broke off: the handheld "
                                       "did not answer within 30000 ms"});
    EXPECT_FALSE(EndSyncSession());
    const auto log = ReadBytes(dir.File("HotSync.log"));
    // The whole log is compared, so the failed close and the failed end must not add lines of
    // their own.
    EXPECT_EQ(std::string(log.begin(), log.end()),
              "ToDoDB: the handheld did not answer within 30000 ms\n");
}

TEST(SyncManagerTest, RegisterGivesHandlesThatUnregisterOnce) {
    CSyncSessionFixture fixture;
    std::uint32_t first = 0;
    std::uint32_t second = 0;
    ASSERT_EQ(SmRegisterConduit(&first), kSyncOk);
    ASSERT_EQ(SmRegisterConduit(&second), kSyncOk);
    EXPECT_NE(first, second);
    EXPECT_EQ(SmRegisterConduit(nullptr), kSyncErrBadArgument);
    EXPECT_EQ(SmUnregisterConduit(first), kSyncOk);
    EXPECT_EQ(SmUnregisterConduit(first), kSyncErrBadArgument);
}

TEST(SyncManagerTest, OpenAnswersByWhatTheDeviceHolds) {
    CSyncSessionFixture fixture;
    std::uint8_t handle = 0;
    EXPECT_EQ(SmOpenDatabase("NoSuchDB", 0, &handle, 0xE0), kSyncErrNotFound);
    // The name exists on card 0 only; the card number is part of the lookup.
    EXPECT_EQ(SmOpenDatabase("MemoDB", 1, &handle, 0xE0), kSyncErrNotFound);
    EXPECT_EQ(SmOpenDatabase("MemoDB", 0, nullptr, 0xE0), kSyncErrBadArgument);
    EXPECT_EQ(SmOpenDatabase(nullptr, 0, &handle, 0xE0), kSyncErrBadArgument);
    ASSERT_EQ(SmOpenDatabase("MemoDB", 0, &handle, 0xE0), kSyncOk);
    std::uint8_t again = 0;
    // A database that is already open cannot be opened a second time, even in the same session.
    EXPECT_EQ(SmOpenDatabase("MemoDB", 0, &again, 0xE0), kSyncErrInUse);
    EXPECT_EQ(SmCloseDatabase(handle), kSyncOk);
    EXPECT_EQ(SmCloseDatabase(handle), kSyncErrBadArgument);
    EXPECT_EQ(SmCloseDatabase(0), kSyncErrBadArgument);
}

TEST(SyncManagerTest, WritesCreateRecordsAndReachTheDeviceWhenClosed) {
    CSyncSessionFixture fixture;
    const std::uint8_t handle = Create("Desk Notes");
    EXPECT_TRUE(fixture.OnDevice("Desk Notes").m_records.empty()); // made at once, empty

    // An id of 0 asks for a new record, and the id given to it comes back through the same
    // variable.
    std::uint32_t first = 0;
    std::uint32_t second = 0;
    ASSERT_EQ(fixture.Write(handle, first, "one"), kSyncOk);
    ASSERT_EQ(fixture.Write(handle, second, "two"), kSyncOk);
    EXPECT_NE(first, 0u);
    EXPECT_NE(first, second);
    // A nonzero id that exists replaces that record in place, so the database still holds two
    // records afterwards.
    std::uint32_t same = first;
    ASSERT_EQ(fixture.Write(handle, same, "one, changed"), kSyncOk);
    EXPECT_EQ(same, first);
    EXPECT_TRUE(fixture.OnDevice("Desk Notes").m_records.empty()); // not closed yet

    // Reading through the open handle already shows the changed text, although the device's file
    // is still empty.
    SyncRecordBlock block = fixture.Block(handle);
    block.recordIndex = 0;
    ASSERT_EQ(SmReadRecordByIndex(&block), kSyncOk);
    EXPECT_EQ(block.recordId, first);
    EXPECT_EQ(fixture.BufferText(block), "one, changed");
    // With two records the valid indexes are 0 and 1, so 2 is the first one past the end.
    block.recordIndex = 2;
    EXPECT_EQ(SmReadRecordByIndex(&block), kSyncErrNotFound);

    ASSERT_EQ(SmCloseDatabase(handle), kSyncOk);
    const CPalmDatabase saved = fixture.OnDevice("Desk Notes");
    ASSERT_EQ(saved.m_records.size(), 2u);
    EXPECT_EQ(saved.m_records[1].m_dwUniqueId, second);
    EXPECT_EQ(saved.m_records[1].m_bAttributes, 0); // the conduit's zeroed block
    EXPECT_EQ(saved.m_dwCreator, PalmCode("TEST"));
}

TEST(SyncManagerTest, WriteRefusesWhatDoesNotFitOrMayNotChange) {
    CSyncSessionFixture fixture;
    const std::uint8_t handle = Create("Desk Notes");
    SyncRecordBlock block = fixture.Block(handle);
    block.dataSize = block.bufferCapacity + 1u;
    EXPECT_EQ(SmWriteRecord(&block), kSyncErrBadArgument);
    block.dataSize = 1;
    // Record ids on the handheld are 24 bits wide: the largest is 0xFFFFFF, and this is one more.
    // The data size is valid again, so the id alone is at fault.
    block.recordId = 0x1000000;
    EXPECT_EQ(SmWriteRecord(&block), kSyncErrBadArgument);
    block.dbHandle = 77;
    EXPECT_EQ(SmWriteRecord(&block), kSyncErrBadArgument);
    EXPECT_EQ(SmWriteRecord(nullptr), kSyncErrBadArgument);

    std::uint8_t readOnly = 0;
    ASSERT_EQ(SmOpenDatabase("MemoDB", 0, &readOnly, kSyncModeRead), kSyncOk);
    std::uint32_t id = 0;
    EXPECT_EQ(fixture.Write(readOnly, id, "x"), kSyncErrReadOnly);

    // Saved straight into the device's RAM store, because the attribute under test belongs to the
    // database and not to the mode of opening. Such a database can be opened for reading only, and
    // the handle then refuses changes.
    CPalmDatabase rom;
    rom.m_strName = "ROM Records";
    rom.m_wAttributes = PalmDbAttr::kReadOnly;
    rom.AddRecord({1}, 0);
    fixture.Device().Ram().Save(rom);
    std::uint8_t romHandle = 0;
    EXPECT_EQ(SmOpenDatabase("ROM Records", 0, &romHandle, 0xE0), kSyncErrReadOnly);
    ASSERT_EQ(SmOpenDatabase("ROM Records", 0, &romHandle, kSyncModeRead), kSyncOk);
    EXPECT_EQ(SmPurgeAllRecords(romHandle), kSyncErrReadOnly);

    // An application is a database of resources, not records, so the record calls refuse its
    // handle even though opening it works.
    const std::uint8_t resources = fixture.Open("Puzzle");
    SyncRecordBlock resource = fixture.Block(resources);
    EXPECT_EQ(SmReadRecordByIndex(&resource), kSyncErrBadArgument);
}

TEST(SyncManagerTest, ReadNextModifiedGoesThroughChangedAndDeletedRecords) {
    CSyncSessionFixture fixture;
    // Four records: index 0 and 2 are unchanged, 1 is dirty and in category 3, and 3 is deleted.
    // The reading must return 1 and 3 and skip the others.
    CPalmDatabase db;
    db.m_strName = "Changes";
    db.AddRecord({'a'}, 0);
    // The low four bits of the attribute byte hold the category, so the dirty flag combined with 3
    // reads back as modified, category 3.
    const std::uint32_t dirty = db.AddRecord({'b'}, PalmRecAttr::kDirty | 3).m_dwUniqueId;
    db.AddRecord({'c'}, 0);
    const std::uint32_t gone = db.AddRecord({}, PalmRecAttr::kDeleted).m_dwUniqueId;
    fixture.Device().Ram().Save(db);

    const std::uint8_t handle = fixture.Open("Changes");
    SyncRecordBlock block = fixture.Block(handle);
    // With no room for even one byte the call fails, but the reading must not move on, or a
    // conduit that retries with a larger buffer would miss the record.
    block.bufferCapacity = 0;
    EXPECT_EQ(SmReadNextModifiedRecord(&block), kSyncErrBufferTooSmall);
    block = fixture.Block(handle);
    ASSERT_EQ(SmReadNextModifiedRecord(&block), kSyncOk); // the same record again
    EXPECT_EQ(block.recordId, dirty);
    EXPECT_EQ(block.recordIndex, 1);
    EXPECT_EQ(block.attributes, kSyncRecordModified);
    EXPECT_EQ(block.category, 3);
    EXPECT_EQ(fixture.BufferText(block), "b");
    ASSERT_EQ(SmReadNextModifiedRecord(&block), kSyncOk);
    EXPECT_EQ(block.recordId, gone);
    EXPECT_EQ(block.attributes, kSyncRecordDeleted);
    EXPECT_EQ(SmReadNextModifiedRecord(&block), kSyncErrNotFound);

    // End-of-pass housekeeping leaves nothing marked, on the device too.
    SmResetSyncFlags(handle);
    // Removes the deleted record, which takes the four records down to the three counted below.
    SmPurgeDeletedRecords(handle);
    block = fixture.Block(handle);
    EXPECT_EQ(SmReadNextModifiedRecord(&block), kSyncErrNotFound);
    ASSERT_EQ(SmCloseDatabase(handle), kSyncOk);
    const CPalmDatabase saved = fixture.OnDevice("Changes");
    ASSERT_EQ(saved.m_records.size(), 3u);
    for (const CPalmRecord& record : saved.m_records) {
        EXPECT_FALSE(record.IsDirty() || record.IsDeleted());
    }
    // Clearing the dirty flag must leave the category bits in the same byte alone.
    EXPECT_EQ(saved.m_records[1].Category(), 3);
}

TEST(SyncManagerTest, DeleteRecordKeepsTheModifiedReadingInStep) {
    CSyncSessionFixture fixture;
    CPalmDatabase db;
    db.m_strName = "Changes";
    const std::uint32_t first = db.AddRecord({'a'}, PalmRecAttr::kDirty).m_dwUniqueId;
    const std::uint32_t second = db.AddRecord({'b'}, PalmRecAttr::kDirty).m_dwUniqueId;
    fixture.Device().Ram().Save(db);
    const std::uint8_t handle = fixture.Open("Changes");
    SyncRecordBlock block = fixture.Block(handle);
    ASSERT_EQ(SmReadNextModifiedRecord(&block), kSyncOk);
    // Deleting happens in the middle of a reading. If the records close up and the position stayed
    // at 1, the second record, now at index 0, would be skipped.
    EXPECT_EQ(SmDeleteRecord(&block), kSyncOk); // the record just read
    EXPECT_EQ(SmDeleteRecord(&block), kSyncErrNotFound);
    ASSERT_EQ(SmReadNextModifiedRecord(&block), kSyncOk);
    EXPECT_EQ(block.recordId, second);
    EXPECT_NE(block.recordId, first);

    EXPECT_EQ(SmPurgeAllRecords(handle), kSyncOk);
    block.recordIndex = 0;
    EXPECT_EQ(SmReadRecordByIndex(&block), kSyncErrNotFound);
}

TEST(SyncManagerTest, CreateAndDeleteDatabases) {
    CSyncSessionFixture fixture;
    SyncCreateDbBlock taken = CreateBlock("MemoDB");
    EXPECT_EQ(SmCreateDatabase(&taken), kSyncErrExists);
    SyncCreateDbBlock unnamed = CreateBlock("");
    EXPECT_EQ(SmCreateDatabase(&unnamed), kSyncErrBadArgument);
    SyncCreateDbBlock tooLong = CreateBlock("");
    // The array is full without a terminator, so the call has to look for the end of the name
    // within the array's size and refuse when there is none.
    std::memset(tooLong.name, 'x', sizeof tooLong.name); // no terminator
    EXPECT_EQ(SmCreateDatabase(&tooLong), kSyncErrBadArgument);

    const std::uint8_t handle = Create("Scratch");
    EXPECT_EQ(SmDeleteDatabase("Scratch", 0), kSyncErrInUse);
    ASSERT_EQ(SmCloseDatabase(handle), kSyncOk);
    EXPECT_EQ(SmDeleteDatabase("Scratch", 0), kSyncOk);
    EXPECT_FALSE(fixture.Device().Ram().Find("Scratch"));
    EXPECT_EQ(SmDeleteDatabase("Scratch", 0), kSyncErrNotFound);
    // Unlike Scratch, this RAM database is protected; the refusal must also leave it in place, as
    // the next line checks.
    EXPECT_EQ(SmDeleteDatabase("System", 0), kSyncErrReadOnly);
    EXPECT_TRUE(fixture.Device().Ram().Find("System"));
}

TEST(SyncManagerTest, FindByTypeAndCreatorInRamAndRom) {
    CSyncSessionFixture fixture;
    // Joins the names of all matches in the order found, each followed by ";" for card 0 or "?"
    // for another card. A creator of 0 matches every creator.
    const auto names = [](std::uint8_t options, std::uint32_t creator) {
        std::string all;
        SyncFoundDb found;
        // The first call starts a new search and later ones, with flags 0, continue it. The state
        // between calls is kept by the Sync Manager, and the first result other than kSyncOk ends
        // the loop.
        for (std::uint8_t flags = kSyncFindNewSearch;
             SyncFindDbByTypeCreator(options, flags, PalmCode("appl"), creator, &found) == kSyncOk;
             flags = 0) {
            all += std::string(found.name) + (found.card == 0 ? ";" : "?");
        }
        return all;
    };
    EXPECT_EQ(names(kSyncFindRam, 0), "Doc Reader;Orvane;Puzzle;Sheet Pro;");
    EXPECT_EQ(names(kSyncFindRom, 0), "Address;Calculator;Date Book;Memo Pad;Preferences;");
    EXPECT_EQ(names(kSyncFindRam | kSyncFindRom, PalmCode("OVRQ")), "Orvane;");
    SyncFoundDb found;
    EXPECT_EQ(SyncFindDbByTypeCreator(0xC0, 0x80, PalmCode("none"), 0, &found), kSyncErrNotFound);
    // Continuing without the new-search flag gives nothing here, since the search before it has
    // already run out.
    EXPECT_EQ(SyncFindDbByTypeCreator(0xC0, 0, PalmCode("appl"), 0, &found), kSyncErrNotFound);
    EXPECT_EQ(SyncFindDbByTypeCreator(0xC0, 0x80, 0, 0, nullptr), kSyncErrBadArgument);
}

TEST(SyncManagerTest, RemoteCallsSeeWhatIsOpenAndIsSeenAfterwards) {
    CSyncSessionFixture fixture;
    ASSERT_EQ(fixture.Remote(60000), kSyncOk);
    // A memo written but not closed must be in the file the application scans.
    const std::uint8_t memos = fixture.Open("MemoDB");
    std::uint32_t id = 0;
    ASSERT_EQ(fixture.Write(memos, id, "A fifth memo"), kSyncOk);
    const std::uint8_t catalog = fixture.Open("OrvaneDB");
    // The remote call must first bring the device's file up to date with the memo still pending in
    // the open database, or the application would count only the four stock memos and not five.
    ASSERT_EQ(fixture.Remote(60000), kSyncOk);
    const auto memoId = COrvaneCatalog(fixture.Device().Ram()).FindFile(0, "MemoDB");
    ASSERT_TRUE(memoId);
    EXPECT_EQ(COrvaneCatalog(fixture.Device().Ram()).Get(*memoId)->m_dwAux, 5u);

    // The delete request goes byte for byte; the open OrvaneDB shows its effect.
    CFileRequestBlock request;
    request.m_dwDeviceId = *memoId;
    SmCloseDatabase(memos);
    ASSERT_EQ(fixture.Remote(60005, request.Build()), kSyncOk);
    EXPECT_FALSE(fixture.Device().Ram().Find("MemoDB"));
    // The catalog was opened before the delete request, so its handle must pick up what the
    // application changed on the device meanwhile.
    SyncRecordBlock block = fixture.Block(catalog);
    bool sawDeleted = false;
    while (SmReadNextModifiedRecord(&block) == kSyncOk) {
        // Once true the flag stays true, so records read after the deleted one cannot reset it.
        sawDeleted = sawDeleted ||
                     (block.recordId == *memoId && (block.attributes & kSyncRecordDeleted) != 0);
    }
    EXPECT_TRUE(sawDeleted);

    EXPECT_EQ(fixture.Remote(60005, {1, 2, 3}), kSyncErrGeneric); // malformed block
    EXPECT_NE(fixture.LogText().find("Remote call 60005"), std::string::npos);
    SyncRemoteCallBlock other;
    other.creator = PalmCode("none"); // no such application on the handheld
    other.type = PalmCode("appl");
    EXPECT_EQ(SyncCallRemoteModule(&other), kSyncErrNotFound);
    other.creator = PalmCode("OVRQ");
    // The creator is now a real application, but a parameter size of 4 is claimed while no
    // parameter data was set on the block.
    other.paramSize = 4;
    EXPECT_EQ(SyncCallRemoteModule(&other), kSyncErrBadArgument);
}

// A RAM database the application cannot read is left out of OrvaneDB (the file stays), and
// the HotSync log names it, whatever way it is damaged.
TEST(SyncManagerTest, ADamagedRamDatabaseIsNamedInTheHotSyncLog) {
    // An empty file; 40 bytes, which is shorter than the 78-byte header of a Palm database; and a
    // full header whose fields are all ones, so that its record count of 65535 has no records
    // behind it.
    const std::vector<std::vector<std::uint8_t>> damaged = {
        {}, std::vector<std::uint8_t>(40, 0xEE), std::vector<std::uint8_t>(78, 0xFF)};
    for (const auto& bytes : damaged) {
        // A new fixture for each case gives a fresh device and log, so an entry from an earlier
        // case cannot satisfy the check.
        CSyncSessionFixture fixture;
        const std::string path = fixture.Device().Ram().Folder() + "/Broken.pdb";
        WriteBytes(path, bytes);
        ASSERT_EQ(fixture.Remote(60000), kSyncOk);
        EXPECT_NE(
            fixture.LogText().find("Damaged database left out of the file catalog: " + path + ": "),
            std::string::npos)
            << fixture.LogText();
        EXPECT_EQ(ReadBytes(path), bytes);
    }
}

TEST(SyncManagerTest, EndingTheSessionWritesBackWhatIsStillOpen) {
    std::optional<CSyncSessionFixture> fixture(std::in_place);
    const std::uint8_t handle = Create("Left Open");
    std::uint32_t id = 0;
    ASSERT_EQ(fixture->Write(handle, id, "kept"), kSyncOk);
    // Ends the session while the handle is still open. The fixture stays alive, so the device can
    // be inspected afterwards.
    EXPECT_TRUE(EndSyncSession());
    EXPECT_EQ(fixture->OnDevice("Left Open").m_records.size(), 1u);
}

TEST(SyncManagerTest, LogEntriesAreLinesWithTheirActivity) {
    CSyncSessionFixture fixture;
    LogAddEntry("Plain", kLogActivityText, 0);
    LogAddEntry("Orvane", kLogActivitySyncDone, 0);
    LogAddEntry("Orvane", kLogActivitySyncFailed, 0);
    LogAddEntry("Orvane", 20, 0); // the completion entry of the conduit, whatever its result
    LogAddEntry("Other", 99, 0);  // a code no conduit uses
    LogAddEntry("first\r\nsecond", kLogActivityText, 0);
    LogAddEntry("stamped", kLogActivityText, 1);
    const std::string text = fixture.LogText();
    // Everything before the multi-line entry is compared exactly. Plain text gets no decoration,
    // known outcomes get their wording, and an unknown activity is shown by its number.
    EXPECT_EQ(text.substr(0, text.rfind("first")),
              "Plain\nOK Orvane\nFailed Orvane\nOrvane finished\nOther (activity 99)\n");
    // The carriage return and line feed pair becomes a single line break.
    EXPECT_NE(text.find("first\nsecond\n"), std::string::npos);
    // Skips the 7 characters of "second" and its line break. What is left is 19 characters of date
    // and time, a space and the 8 of "stamped" with its line break, 28 in all.
    const std::string last = text.substr(text.find("second\n") + 7);
    // "YYYY-MM-DD HH:MM:SS stamped"
    ASSERT_EQ(last.size(), 28u) << last;
    // The time differs on each run, so only the shape is checked: a dash after the year and a
    // colon after the hour.
    EXPECT_EQ(last.substr(4, 1) + last.substr(13, 1), "-:");
    EXPECT_EQ(last.substr(20), "stamped\n");

    // The handheld's own log gets the conduits' outcomes, in one entry at the end.
    EndSyncSession();
    // The plain text entries are missing from this one. It is sent as the session ends, so the
    // server has to be asked after EndSyncSession.
    EXPECT_EQ(fixture.Handheld().Server().SyncLog(),
              std::vector<std::string>{
                  "OK Orvane\nFailed Orvane\nOrvane finished\nOther (activity 99)\n"});
    EXPECT_TRUE(fixture.Handheld().Server().SyncEnded());
}

} // namespace
