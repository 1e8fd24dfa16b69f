#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CDlpSession;

// Installs a user's queued files (the install aide's queue folder) into the handheld's RAM over
// the Sync Manager's session, as a HotSync does before its conduits run, whatever the handheld
// is: each .prc, .pdb or .pqa file becomes a RAM database, replacing one of the same name unless
// that one is in ROM or the memory has no room for it (the old one is kept then), and leaves the
// queue once the handheld has it. A file that cannot be installed stays queued, named by an
// error entry of the HotSync log (the HotSync completes with errors). Every outcome goes to the
// HotSync log and to the terminal.
class CQueueInstaller {
public:
    // settle, when given, makes what the handheld wrote durable before the files leave the
    // queue (a simulated handheld's flush of its folder); it throws CPalmFileError when it
    // cannot.
    explicit CQueueInstaller(std::string queueFolder, std::function<void()> settle = {})
        : m_strQueue(std::move(queueFolder)), m_settle(std::move(settle)) {}

    // The names of the files that stayed in the queue.
    std::vector<std::string> Run() const;

private:
    // Empty when installed, else why not. freeBytes: the handheld's free RAM, kept up to date.
    static std::string Install(const std::string& path, std::uint64_t& freeBytes);

    std::string m_strQueue;
    std::function<void()> m_settle;
};
