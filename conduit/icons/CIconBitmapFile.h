#pragma once

#include <cstdint>
#include <string>

#include "conduit/icons/ISyncLogSink.h"
#include "handheld-interface/CIconTempRecord.h"

class CDeferredFlush;

// Answers of CIconBitmapFile::Write, as the icon stage answers for the record.
inline constexpr std::int32_t kIconRecordDone = 0;
inline constexpr std::int32_t kIconRecordUnusable = -1;

// Converts the icon of one OVIconTemp record and stores it as "<folder><name>_S.bmp" or
// "<folder><name>_L.bmp" (catalog/IconFileName.h), replacing any earlier file crash-safely. The
// record's name is text as the desktop keeps it: every LF of the handheld's has become CR LF,
// and a name that cannot stand in a file name is refused here.
class CIconBitmapFile {
public:
    // kIconRecordDone when the file was written, or when the family holds only direct-colour
    // members and so no icon (nothing is written then). kIconRecordUnusable, with a sync-log
    // line saying why, when the icon name cannot stand in a file name (nothing is parsed or
    // written), when the family's first member does not parse, or when the file cannot be
    // written (the old file, if any, stays). The member walk writes its own lines as well. With
    // `deferred`, the file's flush to disk is left to it.
    static std::int32_t Write(const std::string& userFolder, const CIconTempRecord& record,
                              ISyncLogSink& log, CDeferredFlush* deferred = nullptr);
};
