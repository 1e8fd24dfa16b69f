#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "catalog/COVDeskConfig.h"
#include "conduit/engine/CRecordReader.h"
#include "conduit/engine/CRecordWriter.h"
#include "conduit/engine/CSyncDatabase.h"
#include "conduit/engine/CSyncProperties.h"
#include "conduit/engine/ISyncManager.h"
#include "conduit/engine/ISyncStage.h"
#include "conduit/settings/CHotSyncConfig.h"

// The record engine of the sync stages: mirrors one handheld database against one desktop store
// of TObject record by record. Everything that depends on the record layout or on the store is
// left to the record hooks each stage implements; the passes below drive them.
//
// Desktop objects carry a flag word (FlagWord) of which the engine reads the low three bits:
// 1 new on the PC, 2 changed on the PC, 4 deleted on the PC.
//
// Each stage instantiates the template for its object type with CSyncStageDefinitions.h.
template <class TObject>
class CSyncStage : public ISyncStage {
public:
    ~CSyncStage() override = default;

    // Prepare (its result ignored), then the handler of the sync action: 0 FastSync,
    // 1 SlowSync, 2 HandheldOverwrites, 3 DesktopOverwrites, 6 answers 0, any other -1; then
    // WriteBack. A desktop store that could not be written, or a handheld database or request
    // that could not write the handheld, fails the stage even when the handler answered 0:
    // the HotSync must not report data as saved that is not.
    SyncResult Run() override;

    static constexpr std::uint32_t kPcNew = 1;
    static constexpr std::uint32_t kPcChanged = 2;
    static constexpr std::uint32_t kPcDeleted = 4;
    static constexpr SyncResult kUnknownAction = static_cast<SyncResult>(-1);

protected:
    // Loads ovhsc.dat and ovdskc.dat of the user data folder; a damaged one throws
    // CArchiveException and the stage is not made.
    CSyncStage(ISyncManager& manager, const CSyncProperties& properties);

    // Record hooks.
    virtual SyncResult Prepare() = 0;
    virtual SyncResult AddFromHandheld(TObject& scratch) = 0;
    virtual SyncResult ChangeFromHandheld(TObject& scratch) = 0;
    virtual SyncResult DeleteFromHandheld(TObject& scratch) = 0;
    // Fills the scratch from a record; false when the record is shorter than its layout, and
    // the record is then skipped (RecordFits tells and logs that).
    virtual bool Unpack(const SyncRecordBlock& record, TObject& scratch) = 0;
    virtual SyncResult Pack(TObject& object, SyncRecordBlock& record) = 0;
    virtual std::unique_ptr<TObject> NewScratch() = 0;
    virtual TObject* First() = 0;
    virtual TObject* Next() = 0;
    virtual SyncResult SetRecordId(TObject& object, std::uint32_t recordId) = 0;
    virtual std::uint32_t GetRecordId(const TObject& object) = 0;
    virtual std::uint32_t& FlagWord(TObject& object) = 0;

    // Writes back the desktop store the stage worked on; the store is released then. Answers
    // 0, or the failure of StoreWritten.
    virtual SyncResult WriteBack() { return kSyncOk; }
    // For WriteBack: 0 when the store's file was saved; otherwise logs the file that could not
    // be saved (in the sync log and on standard error, as the sync log may be on the same full
    // disk) and answers kSyncErrGeneric.
    SyncResult StoreWritten(bool saved, const std::string& path) const;
    // Whether a request of the stage to the handheld application could not write the handheld.
    // When one made in Prepare could not, the sync-action handler is not run.
    virtual bool RequestWriteFailed() const { return false; }

    // Sync-action handlers.
    virtual SyncResult FastSync();
    virtual SyncResult SlowSync();
    virtual SyncResult HandheldOverwrites();
    virtual SyncResult DesktopOverwrites();

    // The passes.
    SyncResult PassDesktopChanges();
    SyncResult PassHandheldChanges();
    SyncResult ReadAllFromHandheld();
    SyncResult WriteAllToHandheld();
    // Hands every record of the handheld database to take, unpacked into a scratch, leaving
    // the marks alone; stops at take's first non-zero answer, which is the result.
    using RecordTaker = std::function<SyncResult(TObject&)>;
    SyncResult ForEachHandheldRecord(const RecordTaker& take);
    // Whether the handheld database has a record marked modified or deleted; false also when
    // it cannot be opened.
    bool HandheldHasChanges();

    SyncResult AddRecord(TObject& object);
    SyncResult ChangeRecord(TObject& object);
    SyncResult DeleteRecord(TObject& object);

    // For Unpack: whether the reader stayed inside the record; logs a short record (which is
    // then rejected) and a text cut to fit the text scratch.
    bool RecordFits(const CRecordReader& reader, const SyncRecordBlock& record) const;
    // The sync-log line of a record shorter than its layout, which is skipped.
    void LogShortRecord(const SyncRecordBlock& record) const;
    // For Pack: logs a name or text cut to fit its field; an overflowed record answers
    // kSyncErrGeneric.
    SyncResult PackResult(const CRecordWriter& writer, const std::string& what) const;

    std::int32_t Action() const { return m_properties.Action(); }
    std::string Folder() const { return m_properties.Folder(); }
    CSyncDatabase& Database() { return m_database; }
    ISyncManager& Manager() { return m_manager; }
    CHotSyncConfig& Config() { return *m_config; }
    COVDeskConfig& DeskConfig() { return *m_deskConfig; }
    void SetHandheldFirst(bool handheldFirst) { m_bHandheldFirst = handheldFirst; }

    // The last HotSync did not finish: compare every record, not only the marked ones.
    bool CompareAll() const { return m_properties.CompareAll(); }

private:
    SyncResult RunAction();
    // The loop of ReadAllFromHandheld and ForEachHandheldRecord, on the open database.
    SyncResult ReadEveryRecord(const RecordTaker& take);
    // "<database>: record <id in hex>", the head of a record's sync-log lines.
    std::string RecordPlace(const SyncRecordBlock& record) const;

    ISyncManager& m_manager;
    CSyncProperties m_properties;
    CSyncDatabase m_database;
    std::unique_ptr<CHotSyncConfig> m_config;
    std::unique_ptr<COVDeskConfig> m_deskConfig;
    // Order of the two passes of FastSync: true applies the handheld's changes first.
    bool m_bHandheldFirst = true;
};
