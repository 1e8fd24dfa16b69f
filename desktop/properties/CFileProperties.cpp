#include "desktop/properties/CFileProperties.h"

#include "catalog/Archive.h"
#include "catalog/CFileEntry.h"
#include "catalog/CIconList.h"
#include "catalog/EntryText.h"
#include "desktop/conversion/CPcLinkMap.h"
#include "palm/FourCharCode.h"

namespace {

std::string LocationText(std::uint16_t storage) {
    switch (storage) {
    case 0:
        return "RAM";
    case 1:
        return "Card1";
    default:
        return "Card2";
    }
}

} // namespace

CFileProperties::CFileProperties(const CFileEntry& entry, const CPcLinkMap* links)
    : m_strName(entry.m_strName), m_strType(PalmCodeString(entry.m_dwType)),
      m_strCreator(PalmCodeString(entry.m_dwCreator)),
      m_strLocation(LocationText(entry.m_wStorage)),
      m_strSize(std::to_string(entry.m_dwSize) + " bytes"), m_strDate(ShownDateText(entry)),
      m_bHidden(entry.IsHidden()), m_bSystem(entry.IsSystemOrRom()) {
    std::string path;
    if (links != nullptr && links->Lookup(m_strName, path)) {
        m_strLinkedFile = path;
        m_bHasLink = true;
    }
}

void CFileProperties::DeleteLink(CPcLinkMap& links) {
    links.RemoveLink(m_strName);
    m_strLinkedFile = kNoLink;
    m_bHasLink = false;
}

std::optional<CDib> CFileProperties::LargeIcon(const std::string& userDataFolder,
                                               std::uint32_t creator) {
    try {
        return CIconList(userDataFolder).GetBitmap(kIconLarge, creator);
    } catch (const CArchiveException&) {
        return std::nullopt; // a damaged iconList.dat shows no icon
    }
}
