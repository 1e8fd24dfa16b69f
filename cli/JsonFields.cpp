#include "cli/JsonFields.h"

#include "catalog/CFileEntry.h"
#include "catalog/DisplayText.h"
#include "catalog/PalmCode.h"

Json EntryJson(const CFileEntry& entry) {
    return {
        {"deviceId", entry.m_dwDeviceId},
        {"storage", entry.m_wStorage},
        {"entryId", entry.m_dwEntryId},
        {"folderId", entry.m_dwFolderId},
        {"date", entry.m_dwDate},
        {"size", entry.m_dwSize},
        {"creator", DisplayText(PalmCodeText(entry.m_dwCreator))},
        {"type", DisplayText(PalmCodeText(entry.m_dwType))},
        {"attributes", entry.m_wAttributes},
        {"aux", entry.m_dwAux},
        {"aux16", entry.m_wAux},
        {"name", DisplayText(entry.m_strName)},
        {"path", DisplayText(entry.m_strPath)},
        {"flags", entry.m_dwFlags},
    };
}
