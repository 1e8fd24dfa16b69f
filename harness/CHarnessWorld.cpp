#include "harness/CHarnessWorld.h"

#include <filesystem>
#include <stdexcept>
#include <string_view>

#include "handheld/device/CHandheldDevice.h"
#include "handheld/pdb/CPalmDatabase.h"
#include "harness/CConnectionCutter.h"
#include "palm/FourCharCode.h"

namespace fs = std::filesystem;

CHarnessWorld::CHarnessWorld(std::string root, EHarnessHandheld handheld)
    : m_strRoot(std::move(root)), m_handheld(handheld) {}

SProcessSpec CHarnessWorld::HotSync(std::vector<std::string> args) const {
    args.insert(args.begin(), ORVANE_HOTSYNC_PATH);
    return {std::move(args),
            {"HOME=" + m_strRoot, "XDG_CONFIG_HOME=" + m_strRoot + "/.config",
             "XDG_DATA_HOME=" + m_strRoot + "/.local/share",
             "XDG_RUNTIME_DIR=" + m_strRoot + "/run", "ORVANE_NONINTERACTIVE=1",
             "QT_QPA_PLATFORM=offscreen"},
            {}};
}

SProcessSpec CHarnessWorld::Sync(const std::string& action) const {
    return HotSync({"sync", "--user", kUser, "--device", Device(), "--action", action});
}

// Either side gives up after a while, so that a HotSync that never connects ends.
SProcessSpec CHarnessWorld::NetSync(std::uint16_t port, const std::string& action) const {
    return HotSync({"sync", "--user", kUser, "--net", "--port", std::to_string(port), "--wait",
                    "20", "--action", action});
}

SProcessSpec CHarnessWorld::Connect(std::uint16_t port) const {
    return HotSync({"device", "connect", Device(), "127.0.0.1:" + std::to_string(port), "--wait",
                    "20", "--timeout", "20"});
}

SProcessOutcome CHarnessWorld::RunSync(const std::string& action) const {
    if (!IsStock()) {
        return RunProcess(Sync(action));
    }
    const std::uint16_t port = FreeLoopbackPort();
    CBackgroundProcess handheld(Connect(port));
    SProcessOutcome sync = RunProcess(NetSync(port, action));
    const SProcessOutcome served = handheld.FinishWithin(std::chrono::seconds(30));
    if (sync.exitCode == 0 && served.exitCode != 0) {
        sync.exitCode = 1;
    }
    sync.output += "\nthe handheld's side:\n" + served.output;
    return sync;
}

SProcessSpec CHarnessWorld::Desktop() const {
    SProcessSpec spec = HotSync({"--screenshot", m_strRoot + "/screenshot.png"});
    spec.args[0] = ORVANE_OVDESKTOP_PROGRAM_PATH;
    return spec;
}

bool CHarnessWorld::HasDesktop() {
    return std::string_view(ORVANE_OVDESKTOP_PROGRAM_PATH) != "";
}

void ThrowUnlessDone(const SProcessOutcome& outcome, const std::string& what) {
    if (outcome.exitCode != 0) {
        throw std::runtime_error(what + " failed: " + outcome.output);
    }
}

void RunOrThrow(const SProcessSpec& spec, const std::string& what) {
    ThrowUnlessDone(RunProcess(spec), what);
}

void CopyFolder(const std::string& from, const std::string& to) {
    RunOrThrow({{"/bin/cp", "-a", from, to}, {}, {}}, "copying " + from);
}

void CHarnessWorld::AddUser() const {
    fs::create_directories(m_strRoot + "/run");
    fs::permissions(m_strRoot + "/run", fs::perms::owner_all);
    RunOrThrow(HotSync({"user", "add", kUser, "--id", std::to_string(kUserId)}), "user add");
}

void CHarnessWorld::Create(int ramFiles, int cardFiles) const {
    AddUser();
    // A stock handheld has no folders of its own: the handheld application makes them.
    const std::vector<std::string> create = {
        "device",   "create", Device(),  "--user",   kUser,
        "--ram-kb", "65536",  "--card1", "sd:65536", IsStock() ? "--stock" : "--sample-folders"};
    RunOrThrow(HotSync(create), "device create");
    const CHandheldDevice device = CHandheldDevice::Open(Device());
    for (int i = 0; i < ramFiles; ++i) {
        CPalmDatabase db;
        db.m_strName = "Generated " + std::to_string(i);
        db.m_dwType = PalmCode("DATA");
        db.m_dwCreator = PalmCode("GeNe");
        db.AddRecord({'r', 'e', 'c', static_cast<std::uint8_t>(i)}, 0);
        device.Ram().Save(db);
    }
    for (int i = 0; i < cardFiles; ++i) {
        const std::vector<std::uint8_t> bytes(200 + i, static_cast<std::uint8_t>(i));
        device.Card(1)->Write("/Generated/file" + std::to_string(i) + ".txt", bytes);
    }
    ThrowUnlessDone(RunSync(), "the first HotSync");
}
