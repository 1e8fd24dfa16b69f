#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

class CFileCatalog;
class IPendingInstalls;

// Which destinations the pending installs of a catalog may take. The install aide's queue holds
// one file of a name, so a pending install queued for RAM owns the queued copy of its file's
// name: a second one of that name would replace the copy, and moving or deleting either entry
// would take it out of the queue for both. Such a second one is refused, and so is a card
// install (new or moved) whose file name a card cannot hold, each with a message that names the
// PC file.
//
// The owners of the queue's names are read in one pass over the catalog on the first question
// about RAM; the caller tells each change of route (Note), so a batch costs one pass.
class CPendingInstallRoutes {
public:
    // Both must outlive the object; without a catalog no pending install owns a queue name.
    CPendingInstallRoutes(CFileCatalog* catalog, const IPendingInstalls& installs);

    // Why the PC file cannot go to storage `to`, installed now (from -1) or moved as a pending
    // install from storage `from`; none when it can. `action` is "installed" or "moved".
    std::optional<std::string> Refusal(const std::string& pcPath, int from, std::uint16_t to,
                                       const char* action);
    // The pending install of the PC file went from `from` (-1: installed now) to `to`.
    void Note(const std::string& pcPath, int from, std::uint16_t to);

private:
    bool IsQueued(int storage) const;
    // Queue file name -> PC path of the pending install that owns it.
    std::unordered_map<std::string, std::string>& Owners();

    CFileCatalog* m_catalog;
    const IPendingInstalls& m_installs;
    std::optional<std::unordered_map<std::string, std::string>> m_owners;
};
