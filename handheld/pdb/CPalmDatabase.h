#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "handheld/pdb/CRecordIdIndex.h"

// Database header attribute bits.
namespace PalmDbAttr {
constexpr std::uint16_t kResource = 0x0001; // a resource database (.prc)
constexpr std::uint16_t kReadOnly = 0x0002; // lives in ROM
constexpr std::uint16_t kAppInfoDirty = 0x0004;
constexpr std::uint16_t kBackup = 0x0008;
constexpr std::uint16_t kOkToInstallNewer = 0x0010;
constexpr std::uint16_t kResetAfterInstall = 0x0020;
constexpr std::uint16_t kCopyPrevention = 0x0040;
constexpr std::uint16_t kStream = 0x0080;
constexpr std::uint16_t kHidden = 0x0100;
constexpr std::uint16_t kLaunchableData = 0x0200;
constexpr std::uint16_t kOpen = 0x8000;
} // namespace PalmDbAttr

// Record attribute bits; the low four bits hold the record's category.
namespace PalmRecAttr {
constexpr std::uint8_t kDeleted = 0x80;
constexpr std::uint8_t kDirty = 0x40; // modified since the last HotSync
constexpr std::uint8_t kBusy = 0x20;
constexpr std::uint8_t kSecret = 0x10;
constexpr std::uint8_t kCategoryMask = 0x0F;
} // namespace PalmRecAttr

// Longest database name: the 32-byte header field keeps room for its terminating NUL.
constexpr std::size_t kPalmDbNameMax = 31;
// The most records (or resources) a database holds: its header counts them in 16 bits.
constexpr std::size_t kPalmEntryMax = 65535;
// Unique ids of records are 24-bit numbers; 0 is never given out.
constexpr std::uint32_t kPalmUniqueIdMax = 0xFFFFFF;

struct CPalmRecord {
    std::uint8_t m_bAttributes = 0;
    std::uint32_t m_dwUniqueId = 0;
    std::vector<std::uint8_t> m_data;

    bool IsDeleted() const { return (m_bAttributes & PalmRecAttr::kDeleted) != 0; }
    bool IsDirty() const { return (m_bAttributes & PalmRecAttr::kDirty) != 0; }
    std::uint8_t Category() const { return m_bAttributes & PalmRecAttr::kCategoryMask; }
};

struct CPalmResource {
    std::uint32_t m_dwType = 0;
    std::uint16_t m_wId = 0;
    std::vector<std::uint8_t> m_data;
};

// One Palm OS database as it stands in a .pdb or .prc file: the header fields, the app info and
// sort info blocks and either records or resources (the kResource attribute tells which list
// the file carries). Dates are Palm dates, seconds since 1 January 1904.
class CPalmDatabase {
public:
    std::string m_strName;
    std::uint16_t m_wAttributes = 0;
    std::uint16_t m_wVersion = 0;
    std::uint32_t m_dwCreationDate = 0;
    std::uint32_t m_dwModificationDate = 0;
    std::uint32_t m_dwBackupDate = 0;
    std::uint32_t m_dwModificationNumber = 0;
    std::uint32_t m_dwType = 0;
    std::uint32_t m_dwCreator = 0;
    std::uint32_t m_dwUniqueIdSeed = 0;
    std::vector<std::uint8_t> m_appInfo;  // empty: the file has no app info block
    std::vector<std::uint8_t> m_sortInfo; // empty: no sort info block
    std::vector<CPalmRecord> m_records;
    std::vector<CPalmResource> m_resources;

    bool IsResourceDatabase() const { return (m_wAttributes & PalmDbAttr::kResource) != 0; }
    bool IsReadOnly() const { return (m_wAttributes & PalmDbAttr::kReadOnly) != 0; }
    // Records or resources, whichever the database carries.
    std::size_t EntryCount() const;

    CPalmRecord* FindRecord(std::uint32_t uniqueId);
    const CPalmRecord* FindRecord(std::uint32_t uniqueId) const;
    const CPalmResource* FindResource(std::uint32_t type, std::uint16_t id) const;

    // A unique id no record carries yet, drawn from the seed as the handheld's data manager
    // does; the seed advances. Lookups and draws go through an index of the record ids, so
    // they cost the same whatever the number of records. Throws std::length_error when every 24-bit
    // id is taken.
    std::uint32_t NewUniqueId();
    // Appends a record with a new unique id and returns it.
    CPalmRecord& AddRecord(std::vector<std::uint8_t> data, std::uint8_t attributes);
    // Drops the records marked deleted and clears the dirty mark of the others: the state
    // after a HotSync.
    void PurgeAndClean();

    // How many record ids lookups and id draws have looked at so far: the work they cost.
    std::uint64_t RecordIdsExamined() const { return m_idIndex.Examined(); }

private:
    mutable CRecordIdIndex m_idIndex;
};
