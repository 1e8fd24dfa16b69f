#pragma once

#include "conduit/stages/CFileSync.h"

// The file catalog's step after the folder stage. When one whole folder tree has replaced the
// other, entries may still be filed in a folder that exists on neither side any more: they are
// unfiled (folder 0) in files.dat, so they show under Unassigned, and their OrvaneDB records are
// rewritten with folder 0, so the handheld agrees. Each such file is named once in the HotSync
// log. An entry with a request still pending keeps its flags; the request carries folder 0.
class COrphanedFileSync : public CFileSync {
public:
    using CFileSync::CFileSync;

    // 0, or the Sync Manager's result when OrvaneDB could not be opened or written, or the
    // failure of a files.dat that could not be saved.
    SyncResult Run() override;
};
