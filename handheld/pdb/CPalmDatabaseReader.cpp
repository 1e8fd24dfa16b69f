#include "handheld/pdb/CPalmDatabaseReader.h"

#include "palm/CPalmFileError.h"

CPalmDatabaseReader::CPalmDatabaseReader(std::span<const std::uint8_t> bytes, std::string fileName)
    : m_bytes(bytes), m_fileName(fileName), m_reader(bytes, std::move(fileName)) {}

void CPalmDatabaseReader::Fail(const std::string& what) const {
    throw CPalmFileError(m_fileName, what);
}

CPalmDatabase CPalmDatabaseReader::Read() {
    if (m_bytes.size() < kHeaderSize) {
        Fail("too short for a Palm database header (" + std::to_string(m_bytes.size()) + " bytes)");
    }
    CPalmDatabase db;
    ReadHeader(db);
    const bool resources = db.IsResourceDatabase();
    const std::vector<CListEntry> list = ReadList(resources);
    const std::size_t listEnd = m_reader.Position();
    CheckOffsets(list, listEnd);
    const std::size_t firstData = list.empty() ? m_bytes.size() : list.front().m_dwOffset;
    ReadBlocks(db, listEnd, firstData);

    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::size_t end = i + 1 < list.size() ? list[i + 1].m_dwOffset : m_bytes.size();
        std::vector<std::uint8_t> data = Slice(list[i].m_dwOffset, end);
        if (resources) {
            db.m_resources.push_back(
                CPalmResource{list[i].m_dwType, list[i].m_wId, std::move(data)});
        } else {
            db.m_records.push_back(
                CPalmRecord{list[i].m_bAttributes, list[i].m_dwUniqueId, std::move(data)});
        }
    }
    return db;
}

void CPalmDatabaseReader::ReadHeader(CPalmDatabase& db) {
    db.m_strName = m_reader.ReadFixedText(32);
    db.m_wAttributes = m_reader.ReadWord();
    db.m_wVersion = m_reader.ReadWord();
    db.m_dwCreationDate = m_reader.ReadDword();
    db.m_dwModificationDate = m_reader.ReadDword();
    db.m_dwBackupDate = m_reader.ReadDword();
    db.m_dwModificationNumber = m_reader.ReadDword();
    m_dwAppInfoOffset = m_reader.ReadDword();
    m_dwSortInfoOffset = m_reader.ReadDword();
    db.m_dwType = m_reader.ReadDword();
    db.m_dwCreator = m_reader.ReadDword();
    db.m_dwUniqueIdSeed = m_reader.ReadDword();
}

std::vector<CPalmDatabaseReader::CListEntry> CPalmDatabaseReader::ReadList(bool resources) {
    if (m_reader.ReadDword() != 0) {
        Fail("the record list continues in another list, which a database file cannot hold");
    }
    const std::size_t count = m_reader.ReadWord();
    const std::size_t entrySize = resources ? kResourceEntrySize : kRecordEntrySize;
    if (count * entrySize > m_reader.Remaining()) {
        Fail(std::string("the ") + (resources ? "resource" : "record") + " list of " +
             std::to_string(count) + " entries runs past the end of the file");
    }
    std::vector<CListEntry> list(count);
    for (CListEntry& entry : list) {
        if (resources) {
            entry.m_dwType = m_reader.ReadDword();
            entry.m_wId = m_reader.ReadWord();
            entry.m_dwOffset = m_reader.ReadDword();
        } else {
            entry.m_dwOffset = m_reader.ReadDword();
            entry.m_bAttributes = m_reader.ReadByte();
            const std::uint32_t high = m_reader.ReadByte();
            entry.m_dwUniqueId = (high << 16) | m_reader.ReadWord();
        }
    }
    return list;
}

void CPalmDatabaseReader::CheckOffsets(const std::vector<CListEntry>& list,
                                       std::size_t listEnd) const {
    std::size_t previous = listEnd;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::size_t offset = list[i].m_dwOffset;
        if (offset < listEnd || offset > m_bytes.size()) {
            Fail("entry " + std::to_string(i) + " has its data at offset " +
                 std::to_string(offset) + ", outside the data area (" + std::to_string(listEnd) +
                 " to " + std::to_string(m_bytes.size()) + ")");
        }
        if (offset < previous) {
            Fail("entry " + std::to_string(i) + " starts at offset " + std::to_string(offset) +
                 ", before the entry ahead of it; offsets must ascend");
        }
        previous = offset;
    }
}

void CPalmDatabaseReader::ReadBlocks(CPalmDatabase& db, std::size_t listEnd,
                                     std::size_t firstData) {
    const auto check = [&](std::uint32_t offset, const char* block) {
        if (offset != 0 && (offset < listEnd || offset > firstData)) {
            Fail(std::string("the ") + block + " block offset " + std::to_string(offset) +
                 " lies outside the space between the list and the first entry's data");
        }
    };
    check(m_dwAppInfoOffset, "app info");
    check(m_dwSortInfoOffset, "sort info");
    if (m_dwAppInfoOffset != 0 && m_dwSortInfoOffset != 0 &&
        m_dwSortInfoOffset < m_dwAppInfoOffset) {
        Fail("the sort info block comes before the app info block");
    }
    if (m_dwAppInfoOffset != 0) {
        const std::size_t end = m_dwSortInfoOffset != 0 ? m_dwSortInfoOffset : firstData;
        db.m_appInfo = Slice(m_dwAppInfoOffset, end);
    }
    if (m_dwSortInfoOffset != 0) {
        db.m_sortInfo = Slice(m_dwSortInfoOffset, firstData);
    }
}

std::vector<std::uint8_t> CPalmDatabaseReader::Slice(std::size_t begin, std::size_t end) const {
    return {m_bytes.begin() + static_cast<std::ptrdiff_t>(begin),
            m_bytes.begin() + static_cast<std::ptrdiff_t>(end)};
}
