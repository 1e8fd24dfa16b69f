/*
 * Carries out one HotSync from choosing the user to the exit code. Run takes either a simulated
 * device in a folder or a handheld reached over a connection; the two paths differ in how they
 * settle user, locks and transport, and then meet in RunSession, which installs the queue and runs
 * the conduits, and in Conclude, which saves the settings. Problems that need not stop the run
 * gather in m_failures, while CHotSyncFailure ends it. m_user and m_settings must be filled before
 * RunSession and Conclude use them.
 */
#include "hotsync/manager/CHotSyncRun.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

#include "handheld/dlpserver/CSimulatedHandheld.h"
#include "hotsync/dlp/CDlpProtocolError.h"
#include "hotsync/manager/CConduitRegistration.h"
#include "hotsync/manager/CDeviceHold.h"
#include "hotsync/manager/CHotSyncFailure.h"
#include "hotsync/manager/CQueueInstaller.h"
#include "hotsync/manager/ConduitLocations.h"
#include "hotsync/manager/DeviceAccess.h"
#include "hotsync/manager/SessionReport.h"
#include "hotsync/manager/SyncActionWords.h"
#include "hotsync/stock/COrvaneStandIn.h"
#include "hotsync/syncmgr/SyncManager.h"
#include "hotsync/syncmgr/SyncSession.h"
#include "palm/CPalmFileError.h"
#include "palm/DisplayText.h"
#include "palm/EscapedText.h"
#include "platform/files/AtomicFile.h"
#include "platform/hotsync/CHotSyncLock.h"
#include "platform/hotsync/HotSyncUserData.h"
#include "platform/hotsync/InstallAide.h"
#include "platform/ipc/CNamedMutex.h"

namespace fs = std::filesystem;

namespace {

// Only card 0 holds databases.
constexpr std::uint16_t kConduitCard = 0;

// Which fields of the handheld's user information WriteUserInfo changes.
constexpr std::uint32_t kUserIdField = 0x80;
constexpr std::uint32_t kUserNameField = 0x10;

// Handed to the conduit as its progress callback. The progress line is cleared first so the text
// does not land on it, and the flush shows the text while the conduit is still working.
void ShowProgress(const char* text) {
    if (text != nullptr) {
        CProgressLine::ClearShown();
        std::printf("  %s\n", TerminalName(text).c_str());
        std::fflush(stdout);
    }
}

std::string ResultText(std::int32_t result) {
    char text[32];
    // At least four digits, more when needed: 5 gives 0x0005 and -1 gives 0xFFFFFFFF.
    std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(result));
    return text;
}

// Prints the error entries added to the HotSync log since the first `shown` (what a conduit
// could not do), indented as progress texts are; whether there were any.
bool ShowErrorsSince(std::size_t shown) {
    const std::vector<std::string> errors = SyncSessionErrors();
    // With three entries before a conduit and five after it, entries 3 and 4 are printed; with
    // equal counts nothing is printed and the result is false.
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
    // Setting an empty observer matters because the one in RunSession refers to a local progress
    // line, which must not be called after that method has returned.
    ~CActivityObserverGuard() { SetSyncActivityObserver({}); }
    CActivityObserverGuard(const CActivityObserverGuard&) = delete;
    CActivityObserverGuard& operator=(const CActivityObserverGuard&) = delete;
};

// Ends the Sync Manager session however the HotSync ends. A handheld without the Orvane
// application has its requests carried out from the PC.
class CSessionGuard {
public:
    CSessionGuard(ITransport& handheld, const std::string& log) {
        SetApplicationStandIn(OrvaneApp::kCreator, COrvaneStandIn::Maker());
        BeginSyncSession(handheld, log);
    }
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

// The handheld as its user information names it: "the handheld of "Ann" (id 7, Palm OS 5.0.3)".
std::string HandheldText(const SHandheldIdentity& identity) {
    const std::string rom = "Palm OS " + RomVersionText(identity.m_sysInfo.Number("romVersion"));
    const std::string name = DisplayText(identity.m_userInfo.Text("userName"));
    if (name.empty()) {
        return "a handheld without a user yet (" + rom + ")";
    }
    return "the handheld of \"" + name + "\" (id " +
           std::to_string(identity.m_userInfo.Number("userId")) + ", " + rom + ")";
}

std::string UserText(const SUserPlace& user) {
    return "\"" + user.name + "\" (id " + std::to_string(user.id) + ")";
}

} // namespace

CHotSyncRun::CHotSyncRun(SSyncRequest request) : m_request(std::move(request)) {}

// The request's device wins over the one remembered in the user's settings. RunOnDevice stores the
// result there again, so it is made absolute: a relative path would mean another folder when the
// next HotSync starts elsewhere.
std::string CHotSyncRun::ChooseDevice() const {
    const std::string chosen = m_request.device.empty() ? m_settings.m_strDevice : m_request.device;
    if (chosen.empty()) {
        throw CHotSyncFailure("no device for \"" + m_user.name +
                              "\" yet: give --device DIR for the first HotSync");
    }
    std::error_code ec;
    const fs::path absolute = fs::absolute(chosen, ec);
    // When the path cannot be made absolute it is used as given.
    return ec ? chosen : absolute.lexically_normal().string();
}

// Checks that the device is this user's, or makes it so. It opens the device itself and saves the
// change, so RunOnDevice calls it before opening the handheld that the session talks to, which
// then already carries the new name and id.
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

// Runs one conduit and returns its problem as text, empty for success. A CHotSyncFailure, such as
// a module that cannot be loaded or has no registration, is reported and returned too, so
// RunSession goes on with the next conduit; other exceptions pass through and end the session.
std::string CHotSyncRun::RunConduit(const std::string& path, std::int32_t action,
                                    CProgressLine& progress) const {
    try {
        const CConduitModule conduit(path);
        const SConduitRegistration registration = SConduitRegistration::ForModule(path);
        const std::string name = conduit.Name();
        const std::uint32_t version = conduit.Version();
        // The version holds the major number above the low byte: 0x0102 is shown as 1.2.
        ReportToUserAndLog("Conduit " + name + " " + std::to_string(version >> 8) + "." +
                           std::to_string(version & 0xFF) + " (" + path + "), action " +
                           SyncActionWords::Word(action));
        const std::string dataFolder = registration.DataFolderIn(m_user.folderPath);
        std::error_code ec;
        fs::create_directories(dataFolder, ec);
        CSyncPropertiesRecord properties(
            {action, dataFolder, registration.m_dwCreator, kConduitCard, registration.m_dwType});
        progress.SetStage(name);
        // Counted just before the conduit opens, so that only entries added during its run are
        // laid to it. A conduit can return 0 and still have logged errors, which counts as a
        // problem.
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

// Installs what waits in the user's queue, before any conduit runs. Files that stay in the queue
// are gathered into a single failure, so the run continues but ends as completed with errors.
void CHotSyncRun::InstallQueue(const SHandheld& handheld) {
    std::string queue;
    // A negative result means there is no queue folder to work from, and the step is skipped
    // without a failure.
    if (GetInstallQueueFolder(m_user.id, queue) < 0) {
        return;
    }
    const std::vector<std::string> kept = CQueueInstaller(queue, handheld.settle).Run();
    if (!kept.empty()) {
        std::string names;
        for (const std::string& name : kept) {
            names += (names.empty() ? "" : ", ") + name;
        }
        m_failures.push_back("not installed from the install queue: " + names +
                             " (named in the HotSync log)");
    }
}

// Does the part common to both kinds of handheld and returns whether nothing went wrong. The
// locals are destroyed in reverse order: the session ends first, then the observer is removed, and
// the progress line it refers to goes last.
bool CHotSyncRun::RunSession(const SHandheld& handheld, const std::vector<std::string>& conduits,
                             std::int32_t action) {
    // The moving progress line is kept out of redirected output as well as quiet runs.
    CProgressLine progress(!m_request.quiet && CProgressLine::StandardOutputIsTerminal());
    const CActivityObserverGuard observer(
        [&](const CSyncActivity& activity) { progress.Show(activity); });
    CSessionGuard session(handheld.transport, m_user.folderPath + kHotSyncLogFileName);
    LogAddEntry(("HotSync started for " + m_user.name + " with " + handheld.description).c_str(),
                kLogActivityText, 1);
    InstallQueue(handheld);
    for (const std::string& path : conduits) {
        // The problem is kept and the loop goes on, so one failing conduit does not cost the
        // others their turn.
        if (std::string problem = RunConduit(path, action, progress); !problem.empty()) {
            m_failures.push_back(std::move(problem));
        }
    }
    // Before the last log entry, so that it tells the outcome.
    std::vector<std::string> problems = FinishSyncSession();
    // What the handheld could not tell over DLP (the files it could not write, say).
    if (handheld.problems) {
        // These are logged here in their raw form and then join the session's own problems, so
        // that the loop below shows both kinds alike.
        for (std::string& problem : handheld.problems()) {
            LogAddEntry(Sentence(problem).c_str(), kLogActivityText, 0);
            problems.push_back(std::move(problem));
        }
    }
    for (const std::string& problem : problems) {
        CProgressLine::ClearShown();
        // The handheld's answers name its files and folders: shown by the one escaping rule.
        const std::string shown = TerminalName(problem);
        std::printf("%s\n", Sentence(shown).c_str());
        m_failures.push_back(shown);
    }
    // m_failures now holds the outcome of the queue, the conduits and the closing steps, so the
    // log, the return value and the exit code agree.
    LogAddEntry(m_failures.empty() ? "HotSync completed" : "HotSync completed with errors",
                kLogActivityText, 1);
    return m_failures.empty();
}

// Clears interrupted saves from the conduits' data folders. It needs m_user for the paths and the
// HotSync lock already taken, which is why both callers run it after those steps.
void CHotSyncRun::RemoveStaleUserDataSaves(const std::vector<std::string>& conduits) const {
    // Under the HotSync lock no other HotSync writes there; the desktop program does too, so
    // only while none runs.
    if (CNamedMutex::IsHeld(kDesktopMutexName)) {
        return;
    }
    for (const std::string& path : conduits) {
        try {
            RemoveStaleTemporaryFiles(
                SConduitRegistration::ForModule(path).DataFolderIn(m_user.folderPath));
        } catch (const CHotSyncFailure&) {
            // An unregistered conduit is not run; RunConduit says so.
        }
    }
}

std::string CHotSyncRun::FailureText() const {
    std::string text;
    for (const std::string& failure : m_failures) {
        text += (text.empty() ? "" : "; ") + failure;
    }
    return text;
}

// Saves the settings and turns the outcome into the exit code, 0 or 1. It is reached also when
// conduits failed, but not when an exception ended the HotSync, so the stored settings then stay
// as they were.
int CHotSyncRun::Conclude(bool allDone) {
    // An action given with the request overrides the temporary one without using it up: the latter
    // stays for the next HotSync.
    if (!m_request.action) {
        m_settings.m_temporaryAction.reset(); // this HotSync used it
    }
    m_settings.Save(m_user.folderPath);
    std::printf("HotSync %s\n", allDone ? "completed" : "completed with errors");
    return allDone ? 0 : 1;
}

int CHotSyncRun::Run() {
    return m_request.connection ? WaitAndRunConnected() : RunOnDevice();
}

// The order matters: the user gives the settings, the settings may give the device, and the
// HotSync lock and then the hold on the device come before anything is removed or claimed. Both
// are locals, so they last until the settings have been saved.
int CHotSyncRun::RunOnDevice() {
    m_user = FindUserOrFail(m_request.user);
    m_settings = CUserSyncSettings::Load(m_user.folderPath);
    const std::string device = ChooseDevice();
    const std::vector<std::string> conduits = ConduitModulePaths(m_request.conduits);
    const CHotSyncLock lock;
    if (!lock.IsHeld()) {
        throw CHotSyncFailure(lock.HolderText() + "; try again when it has ended");
    }
    const CDeviceHold held(device); // also clears what a killed HotSync left in the device
    RemoveStaleUserDataSaves(conduits);
    ClaimDevice(device);
    const std::int32_t action = m_request.action.value_or(m_settings.NextAction());
    // The simulated handheld answers the Sync Manager's DLP calls in this process, held for the
    // whole HotSync so that its folder is read once.
    CSimulatedHandheld handheld(OpenDeviceOrFail(device));
    handheld.Server().FailCalls(m_request.failing);
    const bool allDone =
        RunSession({handheld.DesktopTransport(), device, [&] { handheld.Device().FlushWrites(); },
                    [&] { return handheld.Problems(); }},
                   conduits, action);
    // Remembered only once the session has run, so a HotSync that was refused or broke off does
    // not change the user's device.
    m_settings.m_strDevice = device;
    return Conclude(allDone);
}

int CHotSyncRun::WaitAndRunConnected() {
    // Stays 1 when Connect returns without having called back, so a HotSync that never took place
    // does not count as a success.
    int code = 1;
    CNetHotSync(*m_request.connection)
        .Connect([&](ITransport& transport, const std::string& connection) {
            code = RunConnected(transport, connection);
        });
    return code;
}

int CHotSyncRun::RunConnected(ITransport& transport, const std::string& connection) {
    const std::vector<std::string> conduits = ConduitModulePaths(m_request.conduits);
    try {
        return SyncConnected(transport, connection, conduits);
    } catch (const CDlpProtocolError& error) {
        throw CHotSyncFailure(std::string("the HotSync broke off: ") + error.what());
    }
}

// Settles which user of this computer the connected handheld belongs to, stores it in m_user and
// returns true when the handheld has no name yet and must be given one. The refusals thrown here
// all come before AddUserOrFail, which is what makes their "nothing was written" true.
bool CHotSyncRun::TakeHandheldUser(const SHandheldIdentity& identity) {
    RequireReadableUserList();
    const std::string name = DisplayText(identity.m_userInfo.Text("userName"));
    const auto id = static_cast<std::uint32_t>(identity.m_userInfo.Number("userId"));
    // A user named in the request comes first, then the handheld's own name; a new handheld has
    // neither unless the request names one.
    const std::string wanted = m_request.user.empty() ? name : m_request.user;
    if (wanted.empty()) {
        throw CHotSyncFailure("the handheld has no user yet: its first HotSync needs hotsync "
                              "sync --user NAME; nothing was written");
    }
    std::optional<SUserPlace> user = FindUser(wanted);
    // Without a requested user the id decides over the name. A handheld named "Old" with id 7
    // finds the user now listed as "New" with id 7. Id 0 stands for none and is not looked up.
    if (m_request.user.empty() && id != 0) {
        if (std::optional<SUserPlace> byId = FindUserById(id)) {
            user = byId; // the handheld's user, renamed on one side since
        }
    }
    if (!name.empty()) {
        // A listed user matches by a nonzero id or by name, so a rename on either side is
        // accepted; a user not listed yet can match by name only. A handheld without a name skips
        // the test and may be given to whichever user was asked for.
        const bool same = user ? (id != 0 && id == user->id) || name == user->name : name == wanted;
        if (!same) {
            throw CHotSyncFailure("the handheld belongs to \"" + name + "\" (id " +
                                  std::to_string(id) + "), not to the HotSync user " +
                                  (user ? UserText(*user) : "\"" + wanted + "\"") +
                                  "; nothing was written");
        }
    }
    // The allowed names are compared with the name in this computer's list, which after a rename
    // may differ from the handheld's. An empty list allows everyone.
    const std::string& who = user ? user->name : wanted;
    const auto& allowed = m_request.allowed;
    if (!allowed.empty() && std::find(allowed.begin(), allowed.end(), who) == allowed.end()) {
        throw CHotSyncFailure("\"" + who +
                              "\" may not HotSync here (see --allow); nothing was written");
    }
    if (!user) {
        if (!m_request.newUser) {
            throw CHotSyncFailure("\"" + wanted +
                                  "\" is not a HotSync user of this computer (see hotsync user "
                                  "list); --new-user makes it one; nothing was written");
        }
        // The handheld's own id, when no other user has it, so that it is known by it again.
        const bool ownId = name == wanted && id != 0 && !FindUserById(id);
        user = AddUserOrFail(wanted, ownId ? std::optional(id) : std::nullopt);
        std::printf("Added HotSync user %s\n", TerminalName(UserText(*user)).c_str());
    }
    m_user = *user;
    // True tells SyncConnected to write the user's name and id to the handheld.
    return name.empty();
}

// Works in two stages over one transport. A DLP session of its own identifies the handheld and
// settles the user, and it is closed at the end of its block before RunSession starts the Sync
// Manager's session on the same transport.
int CHotSyncRun::SyncConnected(ITransport& transport, const std::string& connection,
                               const std::vector<std::string>& conduits) {
    // Declared outside the block so that the lock, taken while the handheld is being identified,
    // is held until the settings are saved.
    std::optional<CHotSyncLock> lock;
    std::string description;
    {
        CDlpSession dlp(transport);
        try {
            const SHandheldIdentity identity = CNetHotSync::ReadIdentity(dlp);
            // Before a new user is made: another HotSync may be making it.
            lock.emplace();
            if (!lock->IsHeld()) {
                throw CHotSyncFailure(lock->HolderText() + "; try again when it has ended");
            }
            const bool fresh = TakeHandheldUser(identity);
            // Composed from the identity read before the write below, so a new handheld is
            // described as without a user and the new owner is appended.
            description = HandheldText(identity) + " over " + connection;
            // The field mask is 0x80 | 0x10 = 0x90, marking the id and the name as the changed
            // fields.
            if (fresh) {
                // A handheld's first HotSync gives it its user.
                dlp.WriteUserInfo(CDlpFields()
                                      .SetNumber("userId", m_user.id)
                                      .SetNumber("viewerId", 0)
                                      .SetNumber("lastSyncPc", 0)
                                      .SetBytes("lastSyncDate", PalmToDlpDate(0))
                                      .SetNumber("modifiedFields", kUserIdField | kUserNameField)
                                      .SetText("userName", HandheldText(m_user.name)));
                description += ", now " + UserText(m_user) + "'s";
            }
        } catch (const CHotSyncFailure& refusal) {
            // The handheld is given the reason before the failure travels on. A protocol error is
            // not caught here but passes to RunConnected without this farewell.
            CNetHotSync::EndSync(dlp, refusal.what(), {});
            throw;
        } catch (const CDlpCallError& error) {
            CNetHotSync::EndSync(dlp, error.what(), {});
            throw CHotSyncFailure(error.what());
        }
    }
    // Only now is the user known, and with it the folder that holds the settings.
    m_settings = CUserSyncSettings::Load(m_user.folderPath);
    RemoveStaleUserDataSaves(conduits);
    const std::int32_t action = m_request.action.value_or(m_settings.NextAction());
    // A connected handheld has neither callback: nothing needs settling after an install and it
    // reports no problems of its own. m_strDevice is left alone, so the remembered device folder
    // survives.
    return Conclude(RunSession({transport, description, {}, {}}, conduits, action));
}
