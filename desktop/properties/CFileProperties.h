#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "catalog/CDib.h"

class CFileEntry;
class CPcLinkMap;

// What the File Properties dialog shows for one catalog entry, as the texts it shows them, and
// the one change the dialog can make: removing the entry's link to a PC file. The entry is
// read when the properties are made and never changed. Texts are the stored bytes; the caller
// shows them as display text.
class CFileProperties {
public:
    static constexpr const char* kNoLink = "None";

    // The entry's fields, and its link in `links` (none: no link).
    CFileProperties(const CFileEntry& entry, const CPcLinkMap* links);

    const std::string& Name() const { return m_strName; }
    // The four characters of the code, most significant byte first; a NUL byte ends the text.
    const std::string& Type() const { return m_strType; }
    const std::string& Creator() const { return m_strCreator; }
    // "RAM", "Card1", or "Card2" for any other storage place.
    const std::string& Location() const { return m_strLocation; }
    // "N bytes".
    const std::string& Size() const { return m_strSize; }
    // The local date, "%m/%d/%y".
    const std::string& Date() const { return m_strDate; }
    // The linked PC file's path, or kNoLink.
    const std::string& LinkedFile() const { return m_strLinkedFile; }
    bool HasLink() const { return m_bHasLink; }
    bool IsHidden() const { return m_bHidden; }
    bool IsSystem() const { return m_bSystem; }

    // Removes the link of the entry's name from the map (which saves it) and shows none.
    void DeleteLink(CPcLinkMap& links);

    // The large (32 × 32) icon of the creator from the icon list of the data folder: none for a
    // creator without an item or a list that cannot be read, an empty bitmap for an item whose
    // file is missing or unreadable. The process's open icon list is left alone: the list is
    // read for this call only and not written.
    static std::optional<CDib> LargeIcon(const std::string& userDataFolder, std::uint32_t creator);

private:
    std::string m_strName;
    std::string m_strType;
    std::string m_strCreator;
    std::string m_strLocation;
    std::string m_strSize;
    std::string m_strDate;
    std::string m_strLinkedFile = kNoLink;
    bool m_bHasLink = false;
    bool m_bHidden = false;
    bool m_bSystem = false;
};
