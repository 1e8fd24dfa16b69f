#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "harness/CHarnessProcess.h"

// The handheld of a world: with the handheld application, HotSynced directly (in-memory DLP),
// or a stock one without it, HotSynced over loopback NetSync as a real one is reached.
enum class EHarnessHandheld { WithApplication, Stock };

// A HOME of its own in which the harness runs the built programs: one HotSync user and a
// simulated handheld in `<root>/device`. Nothing of the harness's own environment is changed;
// the programs get the world's HOME and XDG variables.
class CHarnessWorld {
public:
    static constexpr const char* kUser = "Harness User";
    static constexpr std::uint32_t kUserId = 4242;

    explicit CHarnessWorld(std::string root,
                           EHarnessHandheld handheld = EHarnessHandheld::WithApplication);

    const std::string& Root() const { return m_strRoot; }
    std::string Device() const { return m_strRoot + "/device"; }
    std::string CardFolder() const { return Device() + "/card1"; }
    std::string HotSyncRoot() const { return m_strRoot + "/.local/share/hotsync"; }
    std::string UserFolder() const { return HotSyncRoot() + "/" + kUser; }
    std::string DataFolder() const { return UserFolder() + "/Orvane/"; }
    std::string RegistryFile() const { return m_strRoot + "/.config/orvane/registry.reg"; }

    SProcessSpec HotSync(std::vector<std::string> args) const;
    EHarnessHandheld Handheld() const { return m_handheld; }
    bool IsStock() const { return m_handheld == EHarnessHandheld::Stock; }
    // `hotsync sync` of the user with the device and the given --action.
    SProcessSpec Sync(const std::string& action = "synchronize") const;
    // `hotsync sync --net` of the user, waiting for the handheld on the loopback port.
    SProcessSpec NetSync(std::uint16_t port, const std::string& action = "synchronize") const;
    // `hotsync device connect` of the device, calling the desktop on the loopback port.
    SProcessSpec Connect(std::uint16_t port) const;
    // A HotSync with the action to its end, directly or over NetSync as the handheld is
    // reached; over NetSync it fails when either side does.
    SProcessOutcome RunSync(const std::string& action = "synchronize") const;
    // The desktop program drawing its window offscreen once and ending, which saves its stores.
    SProcessSpec Desktop() const;
    // Whether the desktop program was built.
    static bool HasDesktop();

    // Makes the user and the device (stock content, sample folders unless stock, an SD card), adds
    // generated files to RAM and card 1, and runs the first HotSync. Throws std::runtime_error
    // when a step fails.
    void Create(int ramFiles, int cardFiles) const;
    // Adds the user only (for a world that gets a copy of another's device).
    void AddUser() const;

private:
    std::string m_strRoot;
    EHarnessHandheld m_handheld;
};

// Throws std::runtime_error naming `what` when the program did not end with exit code 0.
void ThrowUnlessDone(const SProcessOutcome& outcome, const std::string& what);
// Runs the program to its end and throws std::runtime_error naming `what` when it fails.
void RunOrThrow(const SProcessSpec& spec, const std::string& what);
// Copies a folder with its files' times (`cp -a`): card files carry their modification time
// as their date, so a copy made otherwise would look changed to the handheld.
void CopyFolder(const std::string& from, const std::string& to);
