#include "handheld/app/CFileMover.h"

#include "handheld/app/CAppResult.h"
#include "handheld/app/CFileScanner.h"
#include "handheld/pdb/CPalmDatabaseReader.h"
#include "handheld/pdb/CPalmDatabaseWriter.h"
#include "handheld/pdb/FileIo.h"
#include "palm/CPalmFileError.h"

namespace {

[[noreturn]] void Refuse(std::uint32_t code, const std::string& message) {
    throw CAppRefusal(code, message);
}

void CheckRoom(std::uint64_t needed, std::uint64_t free, const std::string& what) {
    if (needed > free) {
        Refuse(AppResultCode::kFailed, "not enough room for " + what);
    }
}

} // namespace

std::string CFileMover::CardFileNameFor(const std::string& dbName, bool resource) {
    std::string name = dbName;
    for (char& c : name) {
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) {
            c = '_';
        }
    }
    if (name.empty() || name.front() == '.') {
        name.insert(name.begin(), '_');
    }
    return name + (resource ? ".prc" : ".pdb");
}

const ICardFiles& CFileMover::CardOrRefuse(std::uint16_t storage) const {
    const ICardFiles* card = m_device.Card(storage);
    if (card == nullptr) {
        Refuse(AppResultCode::kNotFound, "no card in slot " + std::to_string(storage));
    }
    return *card;
}

COrvaneRecord CFileMover::Move(const COrvaneRecord& file, std::uint16_t storage) const {
    if (file.m_wStorage == storage) {
        return file;
    }
    if (file.m_wStorage == 0) {
        return RamToCard(file, CardOrRefuse(storage));
    }
    const ICardFiles& from = CardOrRefuse(file.m_wStorage);
    if (storage == 0) {
        return CardToRam(file, from);
    }
    return CardToCard(file, from, CardOrRefuse(storage));
}

COrvaneRecord CFileMover::RamToCard(const COrvaneRecord& file, const ICardFiles& card) const {
    const std::optional<CPalmDatabase> db = m_device.Ram().Load(file.m_strName);
    if (!db) {
        Refuse(AppResultCode::kNotFound, "no database " + file.m_strName + " in RAM");
    }
    if (db->IsReadOnly()) {
        Refuse(AppResultCode::kFailed, file.m_strName + " is in ROM and cannot move");
    }
    const std::vector<std::uint8_t> bytes = CPalmDatabaseWriter(*db).Write();
    const std::string cardPath = std::string(ICardFiles::kLauncherFolder) +
                                 CardFileNameFor(db->m_strName, db->IsResourceDatabase());
    CheckRoom(bytes.size(), card.FreeBytesReplacing(cardPath), cardPath);
    card.Write(cardPath, bytes);
    m_device.Ram().Remove(db->m_strName);
    return CFileScanner::Describe(*card.Find(cardPath), card);
}

COrvaneRecord CFileMover::CardToRam(const COrvaneRecord& file, const ICardFiles& from) const {
    const std::optional<CCardFile> source = from.Find(file.m_strPath);
    if (!source) {
        Refuse(AppResultCode::kNotFound, "no file " + file.m_strPath + " on the card");
    }
    if (!CFileScanner::IsPalmDatabaseName(file.m_strName)) {
        Refuse(AppResultCode::kFailed, file.m_strPath + " is not a Palm database");
    }
    const std::vector<std::uint8_t> bytes = from.Read(file.m_strPath);
    const CPalmDatabase db = CPalmDatabaseReader(bytes, file.m_strPath).Read();
    const std::optional<CRamDatabaseInfo> replaced = m_device.Ram().Find(db.m_strName);
    if (replaced && replaced->IsReadOnly()) {
        Refuse(AppResultCode::kFailed, db.m_strName + " is in ROM and cannot be replaced");
    }
    CheckRoom(bytes.size(), m_device.RamFreeBytes(replaced ? replaced->m_qwSize : 0), db.m_strName);
    if (db.m_strName.empty() || db.m_strName.size() > kPalmDbNameMax) {
        Refuse(AppResultCode::kFailed, file.m_strPath + " has no usable database name");
    }
    m_device.Ram().Save(db);
    from.Remove(file.m_strPath);
    return CFileScanner::Describe(*m_device.Ram().Find(db.m_strName));
}

COrvaneRecord CFileMover::CardToCard(const COrvaneRecord& file, const ICardFiles& from,
                                     const ICardFiles& to) const {
    const std::optional<CCardFile> source = from.Find(file.m_strPath);
    if (!source) {
        Refuse(AppResultCode::kNotFound, "no file " + file.m_strPath + " on the card");
    }
    CheckRoom(source->m_qwSize, to.FreeBytesReplacing(file.m_strPath), file.m_strPath);
    to.Write(file.m_strPath, from.Read(file.m_strPath));
    from.Remove(file.m_strPath);
    return CFileScanner::Describe(*to.Find(file.m_strPath), to);
}

void CFileMover::Delete(const COrvaneRecord& file) const {
    if (file.m_wStorage == 0) {
        const std::optional<CRamDatabaseInfo> info = m_device.Ram().Find(file.m_strName);
        if (!info) {
            Refuse(AppResultCode::kNotFound, "no database " + file.m_strName + " in RAM");
        }
        if (info->IsReadOnly()) {
            Refuse(AppResultCode::kFailed, file.m_strName + " is in ROM and cannot be deleted");
        }
        m_device.Ram().Remove(file.m_strName);
        return;
    }
    if (!CardOrRefuse(file.m_wStorage).Remove(file.m_strPath)) {
        Refuse(AppResultCode::kNotFound, "no file " + file.m_strPath + " on the card");
    }
}
