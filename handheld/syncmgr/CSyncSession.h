#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "handheld/app/CHandheldApp.h"
#include "handheld/device/CHandheldDevice.h"
#include "handheld/syncmgr/CDatabaseSearch.h"
#include "handheld/syncmgr/CDatabaseTable.h"
#include "handheld/syncmgr/CHotSyncLog.h"
#include "handheld/syncmgr/CSyncActivity.h"
#include "handheld/syncmgr/SyncManager.h"

// One HotSync as the Sync Manager sees it: the device, the handheld application that serves
// the whole HotSync, the open databases, the registered conduits, a database search and the
// HotSync log. The Sync Manager calls of SyncManager.h land here.
class CSyncSession {
public:
    // Throws CPalmFileError when the device folder cannot be opened.
    CSyncSession(const std::string& deviceFolder, const std::string& logPath);
    CSyncSession(const CSyncSession&) = delete;
    CSyncSession& operator=(const CSyncSession&) = delete;

    SyncResult Register(std::uint32_t& handle);
    SyncResult Unregister(std::uint32_t handle);
    // The open databases; what the handheld application holds of OrvaneDB and PrefsDB is
    // written back first, so that a conduit sees the databases as the requests left them.
    CDatabaseTable& Databases();
    SyncResult CallRemote(const SyncRemoteCallBlock& block);
    SyncResult Find(std::uint8_t optionFlags, std::uint8_t searchFlags, std::uint32_t type,
                    std::uint32_t creator, SyncFoundDb& found);
    CHotSyncLog& Log() { return m_log; }
    const CHandheldDevice& Device() const { return m_device; }

    // Writes back what is still open (once) and answers what went wrong with the handheld in
    // the session, one phrase each: the first write to the device that failed, the files its
    // catalog had no room for. Empty when nothing did.
    std::vector<std::string> Finish();

    // A failed call worth telling the user of goes into the HotSync log.
    SyncResult Noted(SyncResult result);

    void SetObserver(SyncActivityObserver observer) { m_observer = std::move(observer); }
    // A record of the database was read or written.
    void NoteRecordDone(const COpenDatabase& db);

private:
    // Has the application write back what it holds; a failure goes into the HotSync log.
    SyncResult WriteBackApp();

    CHandheldDevice m_device;
    CHandheldApp m_app;
    CDatabaseTable m_databases;
    CDatabaseSearch m_search;
    CHotSyncLog m_log;
    void NoteDeviceFailure(const std::string& why);
    // Files the handheld application's catalog OrvaneDB had no room for: each is named in the
    // HotSync log once.
    void NoteLeftOut(const std::vector<std::string>& files);

    std::string m_strDeviceFailure;
    std::set<std::string> m_leftOut;
    bool m_bFinished = false;
    bool m_bAllWrittenBack = true; // by Finish
    std::set<std::uint32_t> m_conduits;
    std::uint32_t m_dwNextConduit = 1;
    CSyncActivity m_activity;
    SyncActivityObserver m_observer;
};
