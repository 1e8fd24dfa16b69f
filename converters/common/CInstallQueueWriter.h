#pragma once

#include <string>

#include "handheld/pdb/CPalmDatabase.h"

// Hands a converted database to the install aide for a HotSync user: writes it as NAME.pdb in
// a scratch folder of its own (the queue keeps a file under its file name) and queues that
// file for the user's handheld RAM.
class CInstallQueueWriter {
public:
    // Empty when the database is queued, else why not, in words.
    static std::string Queue(const CPalmDatabase& db, const std::string& userName);
    // The file name the database is queued under: its name with characters that cannot stand
    // in a file name ('/', control characters, a leading dot) replaced by '_', and ".pdb".
    static std::string QueueFileName(const std::string& databaseName);
};
