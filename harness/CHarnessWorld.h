#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "harness/CHarnessProcess.h"

// A HOME of its own in which the harness runs the built programs: one HotSync user and a
// simulated handheld in `<root>/device`. Nothing of the harness's own environment is changed;
// the programs get the world's HOME and XDG variables.
class CHarnessWorld {
public:
    static constexpr const char* kUser = "Harness User";
    static constexpr std::uint32_t kUserId = 4242;

    explicit CHarnessWorld(std::string root);

    const std::string& Root() const { return m_strRoot; }
    std::string Device() const { return m_strRoot + "/device"; }
    std::string CardFolder() const { return Device() + "/card1"; }
    std::string HotSyncRoot() const { return m_strRoot + "/.local/share/hotsync"; }
    std::string UserFolder() const { return HotSyncRoot() + "/" + kUser; }
    std::string DataFolder() const { return UserFolder() + "/Orvane/"; }
    std::string RegistryFile() const { return m_strRoot + "/.config/orvane/registry.reg"; }

    SProcessSpec HotSync(std::vector<std::string> args) const;
    // `hotsync sync` of the user with the device and the given --action.
    SProcessSpec Sync(const std::string& action = "synchronize") const;
    // The desktop program drawing its window offscreen once and ending, which saves its stores.
    SProcessSpec Desktop() const;
    // Whether the desktop program was built.
    static bool HasDesktop();

    // Makes the user and the device (stock content, sample folders, an SD card), adds
    // generated files to RAM and card 1, and runs the first HotSync. Throws std::runtime_error
    // when a step fails.
    void Create(int ramFiles, int cardFiles) const;
    // Adds the user only (for a world that gets a copy of another's device).
    void AddUser() const;

private:
    std::string m_strRoot;
};

// Runs the program to its end and throws std::runtime_error naming `what` when it fails.
void RunOrThrow(const SProcessSpec& spec, const std::string& what);
// Copies a folder with its files' times (`cp -a`): card files carry their modification time
// as their date, so a copy made otherwise would look changed to the handheld.
void CopyFolder(const std::string& from, const std::string& to);
