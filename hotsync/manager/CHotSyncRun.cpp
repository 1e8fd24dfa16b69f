#include "hotsync/manager/CHotSyncRun.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

#include "handheld-interface/OrvaneApp.h"
#include "handheld/dlpserver/CSimulatedHandheld.h"
#include "hotsync/manager/CDeviceHold.h"
#include "hotsync/manager/CHotSyncFailure.h"
#include "hotsync/manager/CQueueInstaller.h"
#include "hotsync/manager/ConduitLocations.h"
#include "hotsync/manager/DeviceAccess.h"
#include "hotsync/manager/SessionReport.h"
#include "hotsync/manager/SyncActionWords.h"
#include "hotsync/syncmgr/SyncManager.h"
#include "hotsync/syncmgr/SyncSession.h"
#include "palm/CPalmFileError.h"
#include "palm/EscapedText.h"
#include "platform/files/AtomicFile.h"
#include "platform/hotsync/CHotSyncLock.h"
#include "platform/hotsync/HotSyncUserData.h"
#include "platform/hotsync/InstallAide.h"
#include "platform/ipc/CNamedMutex.h"

namespace fs = std::filesystem;

namespace {

// What the HotSync Manager tells each conduit about itself: OVSync's creator and data type.
constexpr std::uint32_t kConduitCreator = OrvaneApp::kCreator;
constexpr std::uint32_t kConduitDbType = OrvaneApp::kDatabaseType;
constexpr std::uint16_t kConduitCard = 0;

void ShowProgress(const char* text) {
    if (text != nullptr) {
        CProgressLine::ClearShown();
        std::printf("  %s\n", TerminalName(text).c_str());
        std::fflush(stdout);
    }
}

std::string ResultText(std::int32_t result) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(result));
    return text;
}

// Prints the error entries added to the HotSync log since the first `shown` (what a conduit
// could not do), indented as progress texts are; whether there were any.
bool ShowErrorsSince(std::size_t shown) {
    const std::vector<std::string> errors = SyncSessionErrors();
    for (std::size_t i = shown; i < errors.size(); ++i) {
        CProgressLine::ClearShown();
        std::printf("  %s\n", TerminalName(errors[i]).c_str());
    }
    std::fflush(stdout);
    return errors.size() > shown;
}

// Tells the HotSync's activity to the observer while it lives.
class CActivityObserverGuard {
public:
    explicit CActivityObserverGuard(SyncActivityObserver observer) {
        SetSyncActivityObserver(std::move(observer));
    }
    ~CActivityObserverGuard() { SetSyncActivityObserver({}); }
    CActivityObserverGuard(const CActivityObserverGuard&) = delete;
    CActivityObserverGuard& operator=(const CActivityObserverGuard&) = delete;
};

// Ends the Sync Manager session however the HotSync ends.
class CSessionGuard {
public:
    CSessionGuard(ITransport& handheld, const std::string& log) { BeginSyncSession(handheld, log); }
    ~CSessionGuard() { EndSyncSession(); }
    CSessionGuard(const CSessionGuard&) = delete;
    CSessionGuard& operator=(const CSessionGuard&) = delete;
};

// "the handheld ..." as a line of its own.
std::string Sentence(std::string phrase) {
    if (!phrase.empty()) {
        phrase.front() =
            static_cast<char>(std::toupper(static_cast<unsigned char>(phrase.front())));
    }
    return phrase;
}

} // namespace

CHotSyncRun::CHotSyncRun(SSyncRequest request)
    : m_request(std::move(request)), m_user(FindUserOrFail(m_request.user)),
      m_settings(CUserSyncSettings::Load(m_user.folderPath)) {}

std::string CHotSyncRun::ChooseDevice() const {
    const std::string chosen = m_request.device.empty() ? m_settings.m_strDevice : m_request.device;
    if (chosen.empty()) {
        throw CHotSyncFailure("no device for \"" + m_user.name +
                              "\" yet: give --device DIR for the first HotSync");
    }
    std::error_code ec;
    const fs::path absolute = fs::absolute(chosen, ec);
    return ec ? chosen : absolute.lexically_normal().string();
}

void CHotSyncRun::ClaimDevice(const std::string& folder) const {
    CHandheldDevice device = OpenDeviceOrFail(folder);
    CDeviceSettings settings = device.Settings();
    if (settings.m_strUserName.empty()) {
        // A handheld that was never synchronized takes the user's name and id.
        settings.m_strUserName = m_user.name;
        settings.m_dwUserId = m_user.id;
        try {
            device.ChangeSettings(settings);
        } catch (const CPalmFileError& error) {
            throw CHotSyncFailure(error.what());
        }
    } else if (settings.m_strUserName != m_user.name) {
        throw CHotSyncFailure("the handheld in " + folder + " belongs to \"" +
                              settings.m_strUserName + "\", not to \"" + m_user.name + "\"");
    }
}

std::string CHotSyncRun::RunConduit(const std::string& path, std::int32_t action,
                                    CProgressLine& progress) const {
    try {
        const CConduitModule conduit(path);
        const std::string name = conduit.Name();
        const std::uint32_t version = conduit.Version();
        ReportToUserAndLog("Conduit " + name + " " + std::to_string(version >> 8) + "." +
                           std::to_string(version & 0xFF) + " (" + path + "), action " +
                           SyncActionWords::Word(action));
        const std::string dataFolder = UserDataFolderIn(m_user.folderPath);
        std::error_code ec;
        fs::create_directories(dataFolder, ec);
        CSyncPropertiesRecord properties(
            {action, dataFolder, kConduitCreator, kConduitCard, kConduitDbType});
        progress.SetStage(name);
        const std::size_t errorsBefore = SyncSessionErrors().size();
        const std::int32_t result = conduit.Open(ShowProgress, properties);
        const bool erred = ShowErrorsSince(errorsBefore);
        if (result == 0) {
            ReportToUserAndLog(name + (erred ? ": completed with errors" : ": OK"));
            return erred ? name + " completed with errors (named in the HotSync log)" : "";
        }
        ReportToUserAndLog(name + ": failed with " + ResultText(result));
        return name + " failed with " + ResultText(result);
    } catch (const CHotSyncFailure& failure) {
        ReportToUserAndLog(failure.what());
        return failure.what();
    }
}

bool CHotSyncRun::RunSession(const std::string& device, const std::vector<std::string>& conduits,
                             std::int32_t action) {
    CProgressLine progress(!m_request.quiet && CProgressLine::StandardOutputIsTerminal());
    const CActivityObserverGuard observer(
        [&](const CSyncActivity& activity) { progress.Show(activity); });
    // The simulated handheld answers the Sync Manager's DLP calls in this process, held for the
    // whole HotSync so that its folder is read once.
    CSimulatedHandheld handheld(OpenDeviceOrFail(device));
    handheld.Server().FailCalls(m_request.failing);
    CSessionGuard session(handheld.DesktopTransport(), m_user.folderPath + kHotSyncLogFileName);
    LogAddEntry(("HotSync started for " + m_user.name + " with " + device).c_str(),
                kLogActivityText, 1);
    std::string queue;
    if (GetInstallQueueFolder(m_user.id, queue) >= 0) {
        const std::vector<std::string> kept = CQueueInstaller(queue, handheld.Device()).Run();
        if (!kept.empty()) {
            std::string names;
            for (const std::string& name : kept) {
                names += (names.empty() ? "" : ", ") + name;
            }
            m_failures.push_back("not installed from the install queue: " + names +
                                 " (named in the HotSync log)");
        }
    }
    for (const std::string& path : conduits) {
        if (std::string problem = RunConduit(path, action, progress); !problem.empty()) {
            m_failures.push_back(std::move(problem));
        }
    }
    // Before the last log entry, so that it tells the outcome.
    std::vector<std::string> problems = FinishSyncSession();
    // What the handheld could not tell over DLP (the files it could not write, say).
    for (std::string& problem : handheld.Problems()) {
        LogAddEntry(Sentence(problem).c_str(), kLogActivityText, 0);
        problems.push_back(std::move(problem));
    }
    for (const std::string& problem : problems) {
        CProgressLine::ClearShown();
        // The handheld's answers name its files and folders: shown by the one escaping rule.
        const std::string shown = TerminalName(problem);
        std::printf("%s\n", Sentence(shown).c_str());
        m_failures.push_back(shown);
    }
    LogAddEntry(m_failures.empty() ? "HotSync completed" : "HotSync completed with errors",
                kLogActivityText, 1);
    return m_failures.empty();
}

void CHotSyncRun::RemoveStaleUserDataSaves() const {
    // Under the HotSync lock no other HotSync writes there; the desktop program does too, so
    // only while none runs.
    if (!CNamedMutex::IsHeld(kDesktopMutexName)) {
        RemoveStaleTemporaryFiles(UserDataFolderIn(m_user.folderPath));
    }
}

std::string CHotSyncRun::FailureText() const {
    std::string text;
    for (const std::string& failure : m_failures) {
        text += (text.empty() ? "" : "; ") + failure;
    }
    return text;
}

int CHotSyncRun::Run() {
    const std::string device = ChooseDevice();
    const std::vector<std::string> conduits = ConduitModulePaths(m_request.conduits);
    const CHotSyncLock lock;
    if (!lock.IsHeld()) {
        throw CHotSyncFailure(lock.HolderText() + "; try again when it has ended");
    }
    const CDeviceHold held(device); // also clears what a killed HotSync left in the device
    RemoveStaleUserDataSaves();
    ClaimDevice(device);
    const std::int32_t action = m_request.action.value_or(m_settings.NextAction());
    const bool allDone = RunSession(device, conduits, action);

    m_settings.m_strDevice = device;
    if (!m_request.action) {
        m_settings.m_temporaryAction.reset(); // this HotSync used it
    }
    m_settings.Save(m_user.folderPath);
    std::printf("HotSync %s\n", allDone ? "completed" : "completed with errors");
    return allDone ? 0 : 1;
}
