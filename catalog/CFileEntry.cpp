#include "catalog/CFileEntry.h"

#include <algorithm>
#include <ctime>
#include <initializer_list>

#include "catalog/EntryFlags.h"
#include "catalog/TextCompare.h"
#include "palm/FourCharCode.h"

namespace {

constexpr std::uint16_t kAttributeReadOnly = 0x0002;
constexpr std::uint16_t kAttributeHidden = 0x0100;

bool IsOneOf(std::uint32_t code, std::initializer_list<std::uint32_t> codes) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// Seconds west of UTC of the local time zone's standard time, read once per run: tzset looks
// at the time zone file each time, which a listing of many rows would pay for every row.
long StandardOffsetWest() {
    static const long offset = [] {
        ::tzset();
        return ::timezone;
    }();
    return offset;
}

// The change state after a move is queued: a plain or refiled entry gets the move, a pending
// installation is redirected, anything else keeps its state.
std::uint32_t FlagsAfterMove(std::uint32_t flags, std::uint32_t moveFlags,
                             std::uint32_t installFlags) {
    if (flags == 0 || (flags & OV_ENTRY_CHANGED) != 0) {
        return moveFlags;
    }
    if ((flags & OV_ENTRY_NEW) != 0) {
        return installFlags;
    }
    return flags;
}

} // namespace

std::int64_t CFileEntry::GetDisplayTime() const {
    if (m_dwDate < kPalmEpochOffset) {
        return m_dwDate;
    }
    return static_cast<std::int64_t>(m_dwDate - kPalmEpochOffset) + StandardOffsetWest();
}

void CFileEntry::SetStorageCard(std::uint16_t card) {
    m_wStorage = card;
    m_dwFlags = FlagsAfterMove(m_dwFlags, OV_ENTRY_CHANGED | OV_ENTRY_MOVE_TO_CARD,
                               OV_ENTRY_NEW | OV_ENTRY_TO_CARD);
}

void CFileEntry::SetStorageRam() {
    m_wStorage = 0;
    m_dwFlags = FlagsAfterMove(m_dwFlags, OV_ENTRY_CHANGED | OV_ENTRY_MOVE_TO_RAM,
                               OV_ENTRY_NEW | OV_ENTRY_TO_RAM);
}

void CFileEntry::MarkChanged(std::uint32_t bits) {
    if (m_dwFlags == 0) {
        m_dwFlags = bits;
        return;
    }
    if ((m_dwFlags & OV_ENTRY_NEW) != 0) {
        return; // a pending installation is never marked changed
    }
    if ((bits & OV_ENTRY_CHANGE_BITS) != 0) {
        m_dwFlags &= ~OV_ENTRY_CHANGE_BITS;
    }
    m_dwFlags |= bits;
}

bool CFileEntry::IsApplication() const {
    return m_dwType == PalmCode("appl");
}

bool CFileEntry::IsDocument() const {
    return m_dwType == PalmCode("BDOC") ||
           (m_dwType == PalmCode("TEXt") && m_dwCreator == PalmCode("REAd")) ||
           IsOneOf(m_dwType, {PalmCode("REAd"), PalmCode("RCH1"), PalmCode("ToGo"),
                              PalmCode(".pdf"), PalmCode("rTXT")});
}

bool CFileEntry::IsMemo() const {
    return m_dwType == PalmCode("DATA") && m_dwCreator == PalmCode("memo") && m_dwAux != 0;
}

bool CFileEntry::IsSpreadsheet() const {
    return (m_dwType == PalmCode("Dat2") && m_dwCreator == PalmCode("TsH2")) ||
           (m_dwType == PalmCode("Dat4") && m_dwCreator == PalmCode("TsH4")) ||
           m_dwType == PalmCode("STG1") ||
           (IsOneOf(m_dwType, {PalmCode("data"), PalmCode("Data"), PalmCode("DATA")}) &&
            m_dwCreator == PalmCode("Sprd")) ||
           m_dwCreator == PalmCode("PiMC");
}

bool CFileEntry::IsDatabase() const {
    return (IsOneOf(m_dwType, {PalmCode("DATA"), PalmCode("data"), PalmCode("Data")}) &&
            IsOneOf(m_dwCreator, {PalmCode("THNK"), PalmCode("TDBP"), PalmCode("PmDB")})) ||
           (m_dwType == PalmCode("JfD5") && m_dwCreator == PalmCode("JFi5")) ||
           m_dwType == PalmCode("Mdb1");
}

bool CFileEntry::IsPalmNet() const {
    return m_dwCreator == PalmCode("clpr") && m_dwType == PalmCode("pqa ");
}

bool CFileEntry::IsOutline() const {
    return (m_dwType == PalmCode("DATO") && m_dwCreator == PalmCode("NOtl")) ||
           m_dwType == PalmCode("Coog");
}

bool CFileEntry::IsOtherFile() const {
    return !IsApplication() && !IsDocument() && !IsMemo() && !IsSpreadsheet() && !IsDatabase() &&
           !IsPalmNet() && !IsOutline();
}

bool CFileEntry::IsHidden() const {
    return (m_wAttributes & kAttributeHidden) != 0;
}

bool CFileEntry::IsSystemOrRom() const {
    return IsOneOf(m_dwType,
                   {PalmCode("panl"), PalmCode("sdrv"), PalmCode("dflt"), PalmCode("macr"),
                    PalmCode("vdrv"), PalmCode("exgl"), PalmCode("neti"), PalmCode("extn"),
                    PalmCode("libr"), PalmCode("rsrc")}) ||
           m_dwCreator == PalmCode("psys") || (m_wAttributes & kAttributeReadOnly) != 0;
}

bool IsRamCompatibleName(std::string_view name) {
    if (name.empty()) {
        return true;
    }
    const std::size_t dot = name.find('.');
    if (dot == std::string_view::npos) {
        return false;
    }
    const std::string_view extension = name.substr(dot + 1);
    return EqualsNoCase(extension, "prc") || EqualsNoCase(extension, "pdb") ||
           EqualsNoCase(extension, "pqa");
}
