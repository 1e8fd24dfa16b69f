#include "conduit/module/CSyncJob.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <system_error>

#include "catalog/CFileCatalog.h"
#include "catalog/CFolderTree.h"
#include "conduit/engine/HotSyncLogEntry.h"
#include "conduit/engine/SyncLog.h"
#include "conduit/module/CUnfinishedSyncMarker.h"
#include "conduit/module/ConduitResults.h"
#include "conduit/settings/CHotSyncConfig.h"
#include "hotsync/syncmgr/ConduitInterface.h"
#include "platform/messagebox/CMessageBoxService.h"

namespace {

constexpr const char* kLogEntryText = "Orvane";

} // namespace

CSyncJob::CSyncJob(ISyncManager& manager, const CSyncProperties& properties,
                   std::vector<SyncStageSpec> stages)
    : m_manager(manager), m_properties(properties), m_stages(std::move(stages)) {}

SyncResult CSyncJob::Run() {
    std::uint32_t handle = 0;
    const SyncResult registered = m_manager.Register(&handle);
    if (registered != kSyncOk) {
        return registered;
    }
    if (m_properties.Action() == kSyncActionDoNothing) {
        Finish(handle);
        return kSyncOk;
    }
    SyncResult err = kConduitErrGeneric;
    const std::string folder = m_properties.Folder();
    try {
        // The HotSync Manager makes the user's folder, not the conduit's own folder inside it.
        std::error_code ignored;
        std::filesystem::create_directories(folder, ignored);
        const bool askFirst = CHotSyncConfig(folder).m_dwShowSupportDialogs == 1;
        SyncLogStart(folder);
        if (CheckFirstSync() || m_properties.Action() == kSyncActionSlowSync) {
            m_properties.SetAction(kSyncActionHandheldOverwrites);
        }
        err = RunMarkedStages(askFirst);
    } catch (const std::exception& error) {
        if (SyncLogPath().empty()) {
            SyncLogStart(folder);
        }
        ReportFailure(error.what());
    }
    Finish(handle);
    return err;
}

bool CSyncJob::CheckFirstSync() const {
    if (GetFileCatalog(m_properties.Folder(), false) != nullptr) {
        ReleaseFileCatalog();
        return false;
    }
    if (GetFolderTree(m_properties.Folder(), false) != nullptr) {
        ReleaseFolderTree();
    }
    return true;
}

SyncResult CSyncJob::RunMarkedStages(bool askFirst) {
    const CUnfinishedSyncMarker marker(m_properties.Folder());
    if (marker.Exists()) {
        SyncLogLine("The last HotSync did not finish: every record is compared");
        m_properties.SetCompareAll(true);
    }
    if (!marker.Set()) {
        const std::string line = marker.Path() + " could not be saved; nothing was synchronized";
        SyncLogLine(line);
        std::fprintf(stderr, "orvane: %s\n", line.c_str());
        return kConduitErrGeneric;
    }
    bool everyStageRan = true;
    const SyncResult err = RunStages(askFirst, everyStageRan);
    if (err == kSyncOk && everyStageRan) {
        marker.Clear();
    }
    return err;
}

SyncResult CSyncJob::RunStages(bool askFirst, bool& everyStageRan) {
    SyncResult err = kSyncOk;
    for (const SyncStageSpec& stage : m_stages) {
        if (askFirst && !AskYesNo(stage.question)) {
            everyStageRan = false;
            continue;
        }
        if (err != kSyncOk) {
            continue;
        }
        err = RunStage(stage);
        if (err != kSyncOk) {
            SyncLogLine(stage.failureLine);
        }
    }
    return err;
}

SyncResult CSyncJob::RunStage(const SyncStageSpec& stage) {
    try {
        std::unique_ptr<ISyncStage> made = stage.create(m_manager, m_properties);
        return made ? made->Run() : kConduitErrGeneric;
    } catch (const std::exception& error) {
        ReportFailure(error.what());
        return kConduitErrGeneric;
    }
}

void CSyncJob::ReportFailure(const std::string& text) {
    SyncLogLine(text);
    LogHotSyncError(m_manager, text); // where the user looks, naming the damaged file
}

void CSyncJob::Finish(std::uint32_t handle) {
    m_manager.LogAddEntry(kLogEntryText, kConduitLogActivity, 0);
    m_manager.Unregister(handle);
}
