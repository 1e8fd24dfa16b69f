#include "harness/CHarnessWorld.h"

#include <filesystem>
#include <stdexcept>
#include <string_view>

#include "handheld/device/CHandheldDevice.h"
#include "handheld/pdb/CPalmDatabase.h"
#include "palm/FourCharCode.h"

namespace fs = std::filesystem;

CHarnessWorld::CHarnessWorld(std::string root) : m_strRoot(std::move(root)) {}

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

SProcessSpec CHarnessWorld::Desktop() const {
    SProcessSpec spec = HotSync({"--screenshot", m_strRoot + "/screenshot.png"});
    spec.args[0] = ORVANE_OVDESKTOP_PROGRAM_PATH;
    return spec;
}

bool CHarnessWorld::HasDesktop() {
    return std::string_view(ORVANE_OVDESKTOP_PROGRAM_PATH) != "";
}

void RunOrThrow(const SProcessSpec& spec, const std::string& what) {
    const SProcessOutcome outcome = RunProcess(spec);
    if (outcome.exitCode != 0) {
        throw std::runtime_error(what + " failed: " + outcome.output);
    }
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
    RunOrThrow(HotSync({"device", "create", Device(), "--user", kUser, "--ram-kb", "65536",
                        "--card1", "sd:65536", "--sample-folders"}),
               "device create");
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
    RunOrThrow(Sync(), "the first HotSync");
}
