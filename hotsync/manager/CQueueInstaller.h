#pragma once

#include <string>
#include <vector>

#include "handheld/device/CHandheldDevice.h"

// Installs a user's queued files (the install aide's queue folder) into the handheld's RAM, as
// a HotSync does before its conduits run: each .prc, .pdb or .pqa file becomes a RAM database,
// replacing one of the same name unless that one is in ROM, and leaves the queue once the
// databases are flushed to disk (once for the whole queue, on a held device). A file that cannot
// be installed stays queued, named by an error entry of the HotSync log (the HotSync completes
// with errors). Every outcome goes to the HotSync log and to the terminal.
class CQueueInstaller {
public:
    CQueueInstaller(std::string queueFolder, const CHandheldDevice& device)
        : m_strQueue(std::move(queueFolder)), m_device(device) {}

    // The names of the files that stayed in the queue.
    std::vector<std::string> Run() const;

private:
    // Empty when installed, else why not.
    std::string Install(const std::string& path) const;

    std::string m_strQueue;
    const CHandheldDevice& m_device;
};
