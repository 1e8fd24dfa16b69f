#include "conduit/icons/CIconBitmapFile.h"

#include <cstdio>

#include "catalog/DataFile.h"
#include "catalog/IconFileName.h"
#include "conduit/icons/CIconConverter.h"

namespace {

std::string CreatorText(std::uint32_t creator) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(creator));
    return text;
}

} // namespace

std::int32_t CIconBitmapFile::Write(const std::string& userFolder, const CIconTempRecord& record,
                                    ISyncLogSink& log, CDeferredFlush* deferred) {
    const auto path = IconBitmapPath(userFolder, record.m_strIconName,
                                     record.IsLarge() ? kIconLarge : kIconSmall);
    if (!path) {
        // The name is not shown: it may hold control characters.
        log.AddLine("Icon of creator " + CreatorText(record.m_dwCreator) +
                    " refused: its name cannot be used as a file name");
        return kIconRecordUnusable;
    }
    const CIconConversion conversion =
        CIconConverter::Convert(record.m_bitmapFamily, record.IsLarge(), record.m_strIconName, log);
    if (conversion.m_choice == MemberChoice::kNothing) {
        return kIconRecordDone;
    }
    if (conversion.m_choice == MemberChoice::kUnusable || conversion.m_bmp.empty()) {
        log.AddLine("Icon " + record.m_strIconName + " refused: its bitmap cannot be read");
        return kIconRecordUnusable;
    }
    if (!WriteDataFileAtomically(*path, conversion.m_bmp, deferred)) {
        log.AddLine("Cannot write the icon file " + *path);
        return kIconRecordUnusable;
    }
    return kIconRecordDone;
}
