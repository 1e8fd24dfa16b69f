#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/COVDeskConfig.h"
#include "conduit/engine/CSyncDatabase.h"
#include "conduit/engine/CSyncProperties.h"
#include "conduit/engine/ISyncManager.h"
#include "conduit/engine/ISyncStage.h"
#include "conduit/settings/CHotSyncConfig.h"

// The record engine of the sync stages: mirrors one handheld database against one desktop store
// of TObject record by record. Everything that depends on the record layout or on the store is
// left to the record hooks each stage implements; the passes below drive them.
//
// The records' layouts are the codecs of handheld-interface/, which the handheld application
// shares; the stages map their fields to the desktop's objects with the helpers below, which
// also turn the handheld's texts into the desktop's.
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
    // Text from the handheld fits a scratch of this many bytes, NUL included.
    static constexpr std::size_t kTextScratchSize = 8192;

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
    // the record is then skipped (Decode tells and logs that).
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

    // For Unpack: the record decoded by its codec, TRecord::Unpack; nothing when the record is
    // shorter than its layout or a text in it has no end, which is logged (the record is then
    // skipped).
    template <class TRecord>
    std::optional<TRecord> Decode(const SyncRecordBlock& record) const;
    // For Unpack: a text of the record as the desktop keeps it, every LF turned into CR LF,
    // cut to fit the text scratch (which is logged).
    std::string DesktopText(std::string_view text, const SyncRecordBlock& record) const;
    // The same for a text carried byte for byte: a card path, whose bytes name a file.
    std::string DesktopBytes(std::string_view text, const SyncRecordBlock& record) const;
    // For Pack: the packed record into the record block (FillRecord: its last field, a text
    // from textOffset on, is cut to fit the buffer). Logs a text cut to fit, here or already by
    // the codec (nameCut); a buffer without room answers kSyncErrGeneric.
    SyncResult PutRecord(std::vector<std::uint8_t> bytes, std::size_t textOffset, bool nameCut,
                         SyncRecordBlock& record, const std::string& what) const;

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
    void LogTextCut(const SyncRecordBlock& record) const;

    ISyncManager& m_manager;
    CSyncProperties m_properties;
    CSyncDatabase m_database;
    std::unique_ptr<CHotSyncConfig> m_config;
    std::unique_ptr<COVDeskConfig> m_deskConfig;
    // Order of the two passes of FastSync: true applies the handheld's changes first.
    bool m_bHandheldFirst = true;
};
