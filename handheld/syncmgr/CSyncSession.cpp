#include "handheld/syncmgr/CSyncSession.h"

#include <span>
#include <utility>

#include "handheld-interface/OrvaneApp.h"
#include "handheld/pdb/CPalmDatabase.h"
#include "palm/CPalmFileError.h"

CSyncSession::CSyncSession(const std::string& deviceFolder, const std::string& logPath)
    : m_device(CHandheldDevice::Open(deviceFolder)), m_app(m_device), m_databases(m_device.Ram()),
      m_log(logPath) {
    m_device.HoldForHotSync();
}

SyncResult CSyncSession::Register(std::uint32_t& handle) {
    handle = m_dwNextConduit++;
    m_conduits.insert(handle);
    return kSyncOk;
}

SyncResult CSyncSession::Unregister(std::uint32_t handle) {
    return m_conduits.erase(handle) == 1 ? kSyncOk : kSyncErrBadArgument;
}

SyncResult CSyncSession::Noted(SyncResult result) {
    if (result == kSyncErrDevice || result == kSyncErrInUse) {
        m_log.Add(m_databases.LastError(), kLogActivityText, false);
    }
    if (result == kSyncErrDevice) {
        NoteDeviceFailure(m_databases.LastError());
    }
    return result;
}

void CSyncSession::NoteDeviceFailure(const std::string& why) {
    if (m_strDeviceFailure.empty()) {
        m_strDeviceFailure = why;
    }
}

SyncResult CSyncSession::CallRemote(const SyncRemoteCallBlock& block) {
    if (block.paramSize > 0 && block.params == nullptr) {
        return kSyncErrBadArgument;
    }
    if (block.creator != OrvaneApp::kCreator || block.type != OrvaneApp::kType) {
        return kSyncErrNotFound; // no other application on the handheld takes remote calls
    }
    // The application works on the files in ram/ itself.
    if (SyncResult written = m_databases.WriteBackAll(); written != kSyncOk) {
        return Noted(written);
    }
    ++m_activity.m_nRemoteCalls;
    m_activity.m_wLastAction = block.actionCode;
    if (block.actionCode == AppAction::kInstallCardFilesVfs) {
        m_activity.m_qwCardBytesSent += block.paramSize;
    }
    if (m_observer) {
        m_observer(m_activity);
    }
    const auto* params = static_cast<const std::uint8_t*>(block.params);
    const CAppResult result = m_app.CallRemote(block.actionCode, {params, block.paramSize});
    if (!result.Ok()) {
        m_log.Add("Remote call " + std::to_string(block.actionCode) + ": " + result.m_strMessage,
                  kLogActivityText, false);
    }
    for (const std::string& note : result.m_notes) {
        m_log.Add(note, kLogActivityText, false);
    }
    NoteLeftOut(result.m_leftOut);
    if (result.m_bWriteFailed) {
        NoteDeviceFailure(result.m_strMessage);
    }
    if (m_databases.AnyOpen()) {
        WriteBackApp(); // the open ones are read again below
    }
    if (SyncResult reloaded = m_databases.ReloadAll(); reloaded != kSyncOk) {
        return Noted(reloaded);
    }
    return result.m_bWriteFailed ? kSyncErrDevice : result.m_dwCode;
}

SyncResult CSyncSession::Find(std::uint8_t optionFlags, std::uint8_t searchFlags,
                              std::uint32_t type, std::uint32_t creator, SyncFoundDb& found) {
    WriteBackApp();
    if ((searchFlags & kSyncFindNewSearch) != 0) {
        m_search.Start(m_device.Ram(), optionFlags, type, creator);
    }
    return m_search.Next(found);
}

void CSyncSession::NoteLeftOut(const std::vector<std::string>& files) {
    for (const std::string& file : files) {
        if (m_leftOut.insert(file).second) {
            m_log.Add("Left out of the file catalog, which holds at most " +
                          std::to_string(kPalmEntryMax) + " files: " + file,
                      kLogActivityText, false);
        }
    }
}

std::vector<std::string> CSyncSession::Finish() {
    if (!std::exchange(m_bFinished, true)) {
        const bool written = WriteBackApp() == kSyncOk;
        m_bAllWrittenBack = Noted(m_databases.CloseAll()) == kSyncOk && written;
        try {
            m_device.FlushWrites(); // what the databases closed last wrote
        } catch (const CPalmFileError& error) {
            m_log.Add(error.what(), kLogActivityText, false);
            NoteDeviceFailure(error.what());
        }
    }
    std::vector<std::string> problems;
    if (!m_strDeviceFailure.empty() || !m_bAllWrittenBack) {
        problems.push_back("the handheld could not be written: " +
                           (m_strDeviceFailure.empty() ? std::string("databases left open could "
                                                                     "not be written back; see "
                                                                     "the HotSync log")
                                                       : m_strDeviceFailure));
    }
    if (!m_leftOut.empty()) {
        problems.push_back(
            "the handheld's file catalog is full: " + std::to_string(m_leftOut.size()) +
            (m_leftOut.size() == 1 ? " file is" : " files are") +
            " left out of it (named in the HotSync log)");
    }
    return problems;
}

CDatabaseTable& CSyncSession::Databases() {
    WriteBackApp();
    return m_databases;
}

SyncResult CSyncSession::WriteBackApp() {
    const CAppResult result = m_app.WriteBack();
    if (result.Ok()) {
        return kSyncOk;
    }
    m_log.Add("Handheld application: " + result.m_strMessage, kLogActivityText, false);
    NoteDeviceFailure(result.m_strMessage);
    return kSyncErrDevice;
}

void CSyncSession::NoteRecordDone(const COpenDatabase& db) {
    if (db.Name() != m_activity.m_strDatabase) {
        m_activity.m_strDatabase = db.Name();
        m_activity.m_nRecordsDone = 0;
    }
    ++m_activity.m_nRecordsDone;
    m_activity.m_nRecordCount = db.RecordCount();
    if (m_observer) {
        m_observer(m_activity);
    }
}
