#pragma once

#include <cstdint>

class CFileEntry;

// Keeps the install aide's queue in step when an entry that is still waiting to be installed
// (OV_ENTRY_NEW) is moved or deleted. Results are the install aide's; -1 when no HotSync user
// is known, and the catalog change goes ahead all the same.
class IPendingInstalls {
public:
    virtual ~IPendingInstalls() = default;
    // Called while the entry still has its old storage: a file queued for RAM leaves the
    // queue, a file moved to RAM (new storage 0) joins it.
    virtual int RetargetPendingInstall(const CFileEntry& entry, std::uint16_t newStorage) = 0;
    // Takes a file queued for RAM out of the queue.
    virtual int WithdrawPendingInstall(const CFileEntry& entry) = 0;
    // Whether a pending install for that storage waits in the install aide's queue: RAM, and
    // where a queue knows the cards, card 1 when it is an HS Flash module.
    virtual bool TakesRamRoute(std::uint16_t storage) const { return storage == 0; }
};
