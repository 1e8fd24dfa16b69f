#include "handheld/pdb/CPalmDatabaseWriter.h"

#include <limits>

#include "handheld/pdb/CPalmDatabaseReader.h"
#include "palm/BigEndian.h"
#include "palm/CPalmFileError.h"

namespace {

constexpr std::size_t kPadBytes = 2;

std::uint32_t Offset(std::size_t value, const std::string& name) {
    if (value > std::numeric_limits<std::uint32_t>::max()) {
        throw CPalmFileError(name, "the database is too large for the file format");
    }
    return static_cast<std::uint32_t>(value);
}

} // namespace

void CPalmDatabaseWriter::Validate() const {
    const std::string& name = m_db.m_strName;
    if (name.empty() || name.size() > kPalmDbNameMax || name.find('\0') != std::string::npos) {
        throw CPalmFileError(name, "a database name must have 1 to 31 bytes and no NUL");
    }
    if (m_db.IsResourceDatabase() ? !m_db.m_records.empty() : !m_db.m_resources.empty()) {
        throw CPalmFileError(name, m_db.IsResourceDatabase()
                                       ? "a resource database cannot hold records"
                                       : "a record database cannot hold resources");
    }
    if (m_db.EntryCount() > kPalmEntryMax) {
        throw CPalmFileError(name, "more than " + std::to_string(kPalmEntryMax) + " entries");
    }
    for (const CPalmRecord& record : m_db.m_records) {
        if (record.m_dwUniqueId > kPalmUniqueIdMax) {
            throw CPalmFileError(name, "record id " + std::to_string(record.m_dwUniqueId) +
                                           " does not fit in 24 bits");
        }
    }
}

std::size_t CPalmDatabaseWriter::DataStart() const {
    const std::size_t entrySize = m_db.IsResourceDatabase()
                                      ? CPalmDatabaseReader::kResourceEntrySize
                                      : CPalmDatabaseReader::kRecordEntrySize;
    return CPalmDatabaseReader::kHeaderSize + m_db.EntryCount() * entrySize + kPadBytes;
}

std::vector<std::uint8_t> CPalmDatabaseWriter::Write() const {
    Validate();
    const std::string& name = m_db.m_strName;
    const std::size_t appInfoAt = DataStart();
    const std::size_t sortInfoAt = appInfoAt + m_db.m_appInfo.size();
    std::size_t dataAt = sortInfoAt + m_db.m_sortInfo.size();

    CBigEndianWriter out;
    out.WriteFixedText(name, 32);
    out.WriteWord(m_db.m_wAttributes);
    out.WriteWord(m_db.m_wVersion);
    out.WriteDword(m_db.m_dwCreationDate);
    out.WriteDword(m_db.m_dwModificationDate);
    out.WriteDword(m_db.m_dwBackupDate);
    out.WriteDword(m_db.m_dwModificationNumber);
    out.WriteDword(m_db.m_appInfo.empty() ? 0 : Offset(appInfoAt, name));
    out.WriteDword(m_db.m_sortInfo.empty() ? 0 : Offset(sortInfoAt, name));
    out.WriteDword(m_db.m_dwType);
    out.WriteDword(m_db.m_dwCreator);
    out.WriteDword(m_db.m_dwUniqueIdSeed);
    out.WriteDword(0); // no further record list
    out.WriteWord(static_cast<std::uint16_t>(m_db.EntryCount()));
    if (m_db.IsResourceDatabase()) {
        for (const CPalmResource& resource : m_db.m_resources) {
            out.WriteDword(resource.m_dwType);
            out.WriteWord(resource.m_wId);
            out.WriteDword(Offset(dataAt, name));
            dataAt += resource.m_data.size();
        }
    } else {
        for (const CPalmRecord& record : m_db.m_records) {
            out.WriteDword(Offset(dataAt, name));
            out.WriteByte(record.m_bAttributes);
            out.WriteByte(static_cast<std::uint8_t>(record.m_dwUniqueId >> 16));
            out.WriteWord(static_cast<std::uint16_t>(record.m_dwUniqueId));
            dataAt += record.m_data.size();
        }
    }
    Offset(dataAt, name);
    out.WriteZeros(kPadBytes);
    out.WriteBytes(m_db.m_appInfo);
    out.WriteBytes(m_db.m_sortInfo);
    for (const CPalmRecord& record : m_db.m_records) {
        out.WriteBytes(record.m_data);
    }
    for (const CPalmResource& resource : m_db.m_resources) {
        out.WriteBytes(resource.m_data);
    }
    return out.Take();
}
