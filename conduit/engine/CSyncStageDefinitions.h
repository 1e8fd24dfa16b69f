#pragma once

// The member definitions of CSyncStage, for the stage that instantiates the template for its
// object type (template class CSyncStage<CFileEntry>; in the stage's source), so that the engine
// needs to know none of the stages' types.

#include "conduit/engine/CSyncStage.h"

#include <cstdio>
#include <utility>
#include <vector>

#include "conduit/engine/CSyncRecord.h"
#include "conduit/engine/RecordBuffer.h"
#include "conduit/engine/SyncLog.h"
#include "hotsync/syncmgr/ConduitInterface.h"
#include "palm/CPalmFileError.h"
#include "palm/LineEnds.h"

namespace SyncStageDetail {

inline SyncResult FinalNotFoundIsOk(SyncResult result) {
    return result == kSyncErrNotFound ? kSyncOk : result;
}

inline std::string RecordIdText(std::uint32_t recordId) {
    char text[16];
    std::snprintf(text, sizeof text, "%08X", recordId);
    return text;
}

} // namespace SyncStageDetail

template <class TObject>
CSyncStage<TObject>::CSyncStage(ISyncManager& manager, const CSyncProperties& properties)
    : m_manager(manager), m_properties(properties), m_database(manager, m_properties),
      m_config(std::make_unique<CHotSyncConfig>(m_properties.Folder())),
      m_deskConfig(std::make_unique<COVDeskConfig>(m_properties.Folder())) {}

template <class TObject>
SyncResult CSyncStage<TObject>::Run() {
    Prepare();
    // A request that could not write the handheld stays queued: no pass may take its entry
    // for done. The stage fails, and the next HotSync compares every record.
    const SyncResult result = RequestWriteFailed() ? kSyncErrDevice : RunAction();
    const SyncResult written = WriteBack();
    const bool handheldFailed = m_database.WriteFailed() || RequestWriteFailed();
    if (handheldFailed) {
        SyncLogLine(m_database.Name() + ": the handheld could not be written");
    }
    if (result != kSyncOk) {
        return result;
    }
    if (written != kSyncOk) {
        return written;
    }
    return handheldFailed ? kSyncErrDevice : kSyncOk;
}

template <class TObject>
SyncResult CSyncStage<TObject>::StoreWritten(bool saved, const std::string& path) const {
    if (saved) {
        return kSyncOk;
    }
    const std::string line = path + " could not be saved";
    SyncLogLine(line);
    std::fprintf(stderr, "orvane: %s\n", line.c_str());
    return kSyncErrGeneric;
}

template <class TObject>
SyncResult CSyncStage<TObject>::RunAction() {
    switch (Action()) {
    case kSyncActionSynchronize:
        return FastSync();
    case kSyncActionSlowSync:
        return SlowSync();
    case kSyncActionHandheldOverwrites:
        return HandheldOverwrites();
    case kSyncActionDesktopOverwrites:
        return DesktopOverwrites();
    case kSyncActionDoNothing:
        return kSyncOk;
    default:
        return kUnknownAction;
    }
}

template <class TObject>
SyncResult CSyncStage<TObject>::FastSync() {
    if (m_bHandheldFirst) {
        PassHandheldChanges();
        PassDesktopChanges();
    } else {
        PassDesktopChanges();
        PassHandheldChanges();
    }
    return kSyncOk;
}

template <class TObject>
SyncResult CSyncStage<TObject>::SlowSync() {
    return HandheldOverwrites();
}

template <class TObject>
SyncResult CSyncStage<TObject>::HandheldOverwrites() {
    return ReadAllFromHandheld();
}

template <class TObject>
SyncResult CSyncStage<TObject>::DesktopOverwrites() {
    return WriteAllToHandheld();
}

template <class TObject>
SyncResult CSyncStage<TObject>::AddRecord(TObject& object) {
    CSyncRecord record(m_database.Handle());
    SyncResult result = Pack(object, record.Block());
    if (result != kSyncOk) {
        return result;
    }
    record.Block().recordId = 0;
    result = m_manager.WriteRecord(&record.Block());
    if (result != kSyncOk) {
        return result;
    }
    return SetRecordId(object, record.Block().recordId);
}

template <class TObject>
SyncResult CSyncStage<TObject>::ChangeRecord(TObject& object) {
    CSyncRecord record(m_database.Handle());
    const SyncResult result = Pack(object, record.Block());
    if (result != kSyncOk) {
        return result;
    }
    record.Block().recordId = GetRecordId(object);
    return m_manager.WriteRecord(&record.Block());
}

template <class TObject>
SyncResult CSyncStage<TObject>::DeleteRecord(TObject& object) {
    CSyncRecord record(m_database.Handle());
    record.Block().recordId = GetRecordId(object);
    return m_manager.DeleteRecord(&record.Block());
}

template <class TObject>
SyncResult CSyncStage<TObject>::PassDesktopChanges() {
    SyncResult result = m_database.Open();
    if (result != kSyncOk) {
        return result;
    }
    std::vector<std::pair<std::uint32_t*, std::uint32_t>> cleared;
    for (TObject* object = First(); object != nullptr && result == kSyncOk; object = Next()) {
        std::uint32_t& flags = FlagWord(*object);
        if ((flags & (kPcNew | kPcChanged)) != 0) {
            cleared.emplace_back(&flags, flags);
        }
        if ((flags & kPcNew) != 0) {
            result = AddRecord(*object);
            flags = 0;
        } else if ((flags & kPcChanged) != 0) {
            result = ChangeRecord(*object);
            flags = 0;
        } else if ((flags & kPcDeleted) != 0) {
            result = DeleteRecord(*object);
        }
    }
    if (!m_database.Close()) {
        // The records never reached the handheld: the changes stay queued for the next HotSync.
        for (const auto& [flags, before] : cleared) {
            *flags = before;
        }
    }
    return result;
}

template <class TObject>
SyncResult CSyncStage<TObject>::PassHandheldChanges() {
    std::unique_ptr<TObject> scratch = NewScratch();
    SyncResult result = m_database.Open();
    if (result != kSyncOk) {
        return result;
    }
    const std::uint8_t handle = m_database.Handle();
    {
        CSyncRecord record(handle);
        SyncRecordBlock& block = record.Block();
        while ((result = m_manager.ReadNextModifiedRecord(&block)) == kSyncOk) {
            if ((block.attributes & kSyncRecordModified) != 0) {
                if (Unpack(block, *scratch)) {
                    result = ChangeFromHandheld(*scratch);
                }
            } else if ((block.attributes & kSyncRecordDeleted) != 0) {
                SetRecordId(*scratch, block.recordId);
                result = DeleteFromHandheld(*scratch);
            }
            if (result != kSyncOk) {
                break;
            }
        }
        result = SyncStageDetail::FinalNotFoundIsOk(result);
        // Records a failed read left untaken keep their marks for the next HotSync.
        if (result == kSyncOk) {
            m_manager.ResetSyncFlags(handle);
        }
        scratch.reset();
    }
    if (result == kSyncOk) {
        m_manager.PurgeDeletedRecords(handle);
    }
    m_database.Close();
    return result;
}

template <class TObject>
SyncResult CSyncStage<TObject>::ReadEveryRecord(const RecordTaker& take) {
    std::unique_ptr<TObject> scratch = NewScratch();
    CSyncRecord record(m_database.Handle());
    SyncRecordBlock& block = record.Block();
    SyncResult result = kSyncOk;
    for (std::uint16_t index = 0;; ++index) {
        block.recordIndex = index;
        block.dataSize = 0;
        result = m_manager.ReadRecordByIndex(&block);
        // A record deleted on the handheld and not yet purged stands for no object.
        const bool deletedOnly = (block.attributes & kSyncRecordDeleted) != 0 &&
                                 (block.attributes & kSyncRecordModified) == 0;
        if (result == kSyncOk && !deletedOnly && Unpack(block, *scratch)) {
            result = take(*scratch);
        }
        if (result != kSyncOk || index == 0xFFFF) {
            break;
        }
    }
    return SyncStageDetail::FinalNotFoundIsOk(result);
}

template <class TObject>
SyncResult CSyncStage<TObject>::ReadAllFromHandheld() {
    SyncResult result = m_database.Open();
    if (result != kSyncOk) {
        return result;
    }
    const std::uint8_t handle = m_database.Handle();
    m_manager.ResetSyncFlags(handle);
    result = ReadEveryRecord([this](TObject& scratch) { return AddFromHandheld(scratch); });
    m_manager.PurgeDeletedRecords(handle);
    m_database.Close();
    return result;
}

template <class TObject>
SyncResult CSyncStage<TObject>::ForEachHandheldRecord(const RecordTaker& take) {
    SyncResult result = m_database.Open();
    if (result != kSyncOk) {
        return result;
    }
    result = ReadEveryRecord(take);
    m_database.Close();
    return result;
}

template <class TObject>
SyncResult CSyncStage<TObject>::WriteAllToHandheld() {
    SyncResult result = m_database.Open();
    if (result != kSyncOk) {
        return result;
    }
    result = m_manager.PurgeAllRecords(m_database.Handle());
    for (TObject* object = First(); object != nullptr && result == kSyncOk; object = Next()) {
        result = AddRecord(*object);
    }
    m_database.Close();
    return result;
}

template <class TObject>
bool CSyncStage<TObject>::HandheldHasChanges() {
    if (m_database.Open() != kSyncOk) {
        return false;
    }
    bool changes = false;
    {
        CSyncRecord record(m_database.Handle());
        changes = m_manager.ReadNextModifiedRecord(&record.Block()) != kSyncErrNotFound;
    }
    m_database.Close();
    return changes;
}

template <class TObject>
template <class TRecord>
std::optional<TRecord> CSyncStage<TObject>::Decode(const SyncRecordBlock& record) const {
    try {
        return TRecord::Unpack(RecordData(record), RecordPlace(record));
    } catch (const CPalmFileError&) {
        SyncLogLine(RecordPlace(record) + " is shorter than its layout; skipped");
        return std::nullopt;
    }
}

template <class TObject>
std::string CSyncStage<TObject>::DesktopText(std::string_view text,
                                             const SyncRecordBlock& record) const {
    bool cut = false;
    std::string converted = FromHandheldLineEnds(text, kTextScratchSize - 1, cut);
    if (cut) {
        LogTextCut(record);
    }
    return converted;
}

template <class TObject>
std::string CSyncStage<TObject>::DesktopBytes(std::string_view text,
                                              const SyncRecordBlock& record) const {
    if (text.size() > kTextScratchSize - 1) {
        LogTextCut(record);
        text = text.substr(0, kTextScratchSize - 1);
    }
    return std::string(text);
}

template <class TObject>
void CSyncStage<TObject>::LogTextCut(const SyncRecordBlock& record) const {
    SyncLogLine(RecordPlace(record) + ": text cut to " + std::to_string(kTextScratchSize - 1) +
                " bytes");
}

template <class TObject>
std::string CSyncStage<TObject>::RecordPlace(const SyncRecordBlock& record) const {
    return m_database.Name() + ": record " + SyncStageDetail::RecordIdText(record.recordId);
}

template <class TObject>
SyncResult CSyncStage<TObject>::PutRecord(std::vector<std::uint8_t> bytes, std::size_t textOffset,
                                          bool nameCut, SyncRecordBlock& record,
                                          const std::string& what) const {
    bool textCut = nameCut;
    if (!FillRecord(std::move(bytes), textOffset, record, textCut)) {
        SyncLogLine(m_database.Name() + ": record for " + what + " does not fit; not written");
        return kSyncErrGeneric;
    }
    if (textCut) {
        SyncLogLine(m_database.Name() + ": text of " + what + " cut to fit its record");
    }
    return kSyncOk;
}
