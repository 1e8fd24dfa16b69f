#include "handheld/app/CFileScanner.h"

#include <algorithm>
#include <limits>

#include "handheld/app/AppDatabases.h"
#include "handheld/pdb/CPalmDatabaseReader.h"
#include "palm/BigEndian.h"
#include "palm/CPalmFileError.h"

namespace {

std::uint32_t ClampedSize(std::uint64_t size) {
    return static_cast<std::uint32_t>(
        std::min<std::uint64_t>(size, std::numeric_limits<std::uint32_t>::max()));
}

std::string LowerExtension(const std::string& fileName) {
    const auto dot = fileName.rfind('.');
    if (dot == std::string::npos || dot == 0) {
        return {};
    }
    std::string ext = fileName.substr(dot);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext;
}

// Fills type, creator, attributes, version and entry count from a Palm database file's header;
// false when the file does not start with one.
bool ReadHeaderFields(const CCardFile& file, const ICardFiles& card, COrvaneRecord& record) {
    std::vector<std::uint8_t> header;
    try {
        header = card.Read(file.m_strCardPath, CPalmDatabaseReader::kHeaderSize);
    } catch (const CPalmFileError&) {
        return false;
    }
    if (header.size() < CPalmDatabaseReader::kHeaderSize) {
        return false;
    }
    CBigEndianReader fields(header, file.m_strCardPath);
    fields.Seek(32);
    record.m_wAttributes = fields.ReadWord();
    record.m_wAux = fields.ReadWord();
    fields.Seek(60);
    record.m_dwType = fields.ReadDword();
    record.m_dwCreator = fields.ReadDword();
    fields.Seek(76);
    record.m_dwAux = fields.ReadWord();
    return true;
}

} // namespace

bool CFileScanner::IsPalmDatabaseName(const std::string& fileName) {
    const std::string ext = LowerExtension(fileName);
    return ext == ".pdb" || ext == ".prc" || ext == ".pqa";
}

COrvaneRecord CFileScanner::Describe(const CRamDatabaseInfo& info) {
    COrvaneRecord record;
    record.m_wStorage = 0;
    record.m_dwDate = info.m_dwModificationDate;
    record.m_dwSize = ClampedSize(info.m_qwSize);
    record.m_dwCreator = info.m_dwCreator;
    record.m_dwType = info.m_dwType;
    record.m_wAttributes = info.m_wAttributes;
    record.m_dwAux = info.m_dwEntryCount;
    record.m_wAux = info.m_wVersion;
    record.m_strName = info.m_strName;
    return record;
}

COrvaneRecord CFileScanner::Describe(const CCardFile& file, const ICardFiles& card) {
    COrvaneRecord record;
    record.m_wStorage = card.Slot();
    record.m_dwDate = file.m_dwDate;
    record.m_dwSize = ClampedSize(file.m_qwSize);
    record.m_strName = file.m_strCardPath.substr(file.m_strCardPath.rfind('/') + 1);
    record.m_strPath = file.m_strCardPath;
    if (IsPalmDatabaseName(record.m_strName) && ReadHeaderFields(file, card, record)) {
        return record;
    }
    const std::string ext = LowerExtension(record.m_strName);
    if (!ext.empty()) {
        char code[5] = "    ";
        std::copy_n(ext.begin(), std::min<std::size_t>(ext.size(), 4), code);
        record.m_dwType = PalmCode(code);
    }
    return record;
}

COrvaneRecord CFileScanner::DescribeSized(const CRamDatabaseInfo& info,
                                          const CKnownFile& known) const {
    COrvaneRecord file = Describe(info);
    if (info.m_bSized) {
        return file;
    }
    if (const std::optional<COrvaneRecord> before = known ? known(0, info.m_strName) : std::nullopt;
        before && before->m_dwDate == file.m_dwDate && before->m_dwType == file.m_dwType &&
        before->m_dwCreator == file.m_dwCreator && before->m_wAttributes == file.m_wAttributes &&
        before->m_wAux == file.m_wAux) {
        file.m_dwSize = before->m_dwSize;
        file.m_dwAux = before->m_dwAux;
        return file;
    }
    const std::optional<CRamDatabaseInfo> sized = m_device.Ram().Find(info.m_strName);
    return sized ? Describe(*sized) : file;
}

namespace {

// FNV-1a, 64 bits.
class CDigest {
public:
    void Add(std::string_view bytes) {
        for (const char c : bytes) {
            m_qwHash = (m_qwHash ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
        }
        Add(std::uint64_t{bytes.size()});
    }
    void Add(std::uint64_t number) {
        for (int shift = 0; shift < 64; shift += 8) {
            m_qwHash = (m_qwHash ^ ((number >> shift) & 0xff)) * 0x100000001b3ull;
        }
    }
    std::uint64_t Value() const { return m_qwHash; }

private:
    std::uint64_t m_qwHash = 0xcbf29ce484222325ull;
};

} // namespace

std::uint64_t CFileScanner::Fingerprint(std::vector<std::string>* problems) const {
    CDigest digest;
    for (const CRamDatabaseInfo& info : m_device.Ram().List(problems)) {
        if (AppDatabases::IsAppDatabase(info.m_strName)) {
            continue;
        }
        digest.Add(info.m_strName);
        for (const std::uint64_t field :
             {std::uint64_t{info.m_wAttributes}, std::uint64_t{info.m_wVersion},
              std::uint64_t{info.m_dwType}, std::uint64_t{info.m_dwCreator},
              std::uint64_t{info.m_dwModificationDate},
              std::uint64_t{info.m_dwModificationNumber}}) {
            digest.Add(field);
        }
    }
    for (std::uint16_t slot = 1; slot <= IHandheldStores::kSlotCount; ++slot) {
        digest.Add(std::uint64_t{0xC0DE0000u} + slot);
        if (const ICardFiles* card = m_device.Card(slot)) {
            for (const CCardFile& file : card->List()) {
                digest.Add(file.m_strCardPath);
                digest.Add(file.m_qwSize);
                digest.Add(file.m_dwDate);
            }
        }
    }
    return digest.Value();
}

std::vector<COrvaneRecord> CFileScanner::Scan(std::vector<std::string>* problems,
                                              const CKnownFile& known) const {
    std::vector<COrvaneRecord> files;
    for (const CRamDatabaseInfo& info : m_device.Ram().List(problems)) {
        if (!AppDatabases::IsAppDatabase(info.m_strName)) {
            files.push_back(DescribeSized(info, known));
        }
    }
    for (std::uint16_t slot = 1; slot <= IHandheldStores::kSlotCount; ++slot) {
        if (const ICardFiles* card = m_device.Card(slot)) {
            for (const CCardFile& file : card->List()) {
                files.push_back(Describe(file, *card));
            }
        }
    }
    return files;
}
