#include "handheld/device/CRamStore.h"

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>

#include "handheld/pdb/CPalmDatabaseReader.h"
#include "handheld/pdb/FileIo.h"
#include "handheld/pdb/PalmDatabaseFile.h"
#include "palm/CPalmFileError.h"

namespace fs = std::filesystem;

namespace {

// What a database counts against the RAM: nothing for one in ROM.
std::uint64_t UsedBy(const CRamDatabaseInfo& info) {
    return info.IsReadOnly() ? 0 : info.m_qwSize;
}

bool IsDatabaseFile(const fs::path& path) {
    const std::string ext = path.extension().string();
    return ext == ".pdb" || ext == ".prc";
}

} // namespace

CRamDatabaseInfo CRamStore::Describe(const CPalmDatabase& db, std::string hostPath,
                                     std::uint64_t size) {
    CRamDatabaseInfo info;
    info.m_strName = db.m_strName;
    info.m_strHostPath = std::move(hostPath);
    info.m_wAttributes = db.m_wAttributes;
    info.m_wVersion = db.m_wVersion;
    info.m_dwCreationDate = db.m_dwCreationDate;
    info.m_dwModificationDate = db.m_dwModificationDate;
    info.m_dwBackupDate = db.m_dwBackupDate;
    info.m_dwModificationNumber = db.m_dwModificationNumber;
    info.m_dwType = db.m_dwType;
    info.m_dwCreator = db.m_dwCreator;
    info.m_dwEntryCount = static_cast<std::uint32_t>(db.EntryCount());
    info.m_qwSize = size;
    return info;
}

CRamStore::CRamStore(std::string folder) : m_strFolder(std::move(folder)) {}

CRamStore::CReadDatabase CRamStore::Read(const std::string& path) {
    const std::vector<std::uint8_t> bytes = ReadFileBytes(path);
    CPalmDatabase db = CPalmDatabaseReader(bytes, path).Read();
    CRamDatabaseInfo info = Describe(db, path, bytes.size());
    return {std::move(db), std::move(info)};
}

std::string CRamStore::FileNameFor(const std::string& name, bool resource) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string file;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        const bool plain =
            c > 0x20 && c < 0x7F && c != '/' && c != '\\' && c != '%' && !(i == 0 && c == '.');
        if (plain || (c == ' ' && i > 0 && i + 1 < name.size())) {
            file += static_cast<char>(c);
        } else {
            file += '%';
            file += kHex[c >> 4];
            file += kHex[c & 0x0F];
        }
    }
    return file + (resource ? ".prc" : ".pdb");
}

std::vector<CRamDatabaseInfo> CRamStore::List(std::vector<std::string>* problems) const {
    const CDirectory* directory = Directory();
    if (directory == nullptr) {
        return ReadFolder(problems);
    }
    if (problems != nullptr) {
        problems->insert(problems->end(), directory->m_problems.begin(),
                         directory->m_problems.end());
    }
    std::vector<CRamDatabaseInfo> infos;
    infos.reserve(directory->m_byName.size());
    for (const auto& [name, info] : directory->m_byName) {
        infos.push_back(info);
    }
    return infos;
}

std::vector<CRamDatabaseInfo> CRamStore::ReadFolder(std::vector<std::string>* problems) const {
    std::vector<CRamDatabaseInfo> infos;
    std::error_code ec;
    for (fs::directory_iterator it(m_strFolder, ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file(ec) || !IsDatabaseFile(it->path())) {
            continue;
        }
        try {
            infos.push_back(Read(it->path().string()).m_info);
        } catch (const CPalmFileError& error) {
            if (problems != nullptr) {
                problems->push_back(error.what());
            }
        }
    }
    std::sort(infos.begin(), infos.end(), [](const CRamDatabaseInfo& a, const CRamDatabaseInfo& b) {
        return a.m_strName < b.m_strName;
    });
    return infos;
}

std::uint64_t CRamStore::Generation() const {
    Directory(); // read again should the folder have changed behind the store's back
    return m_qwGeneration;
}

void CRamStore::HoldForHotSync(CDeferredFlush& flushes) {
    m_pHeldFlushes = &flushes;
}

std::int64_t CRamStore::FolderStamp() const {
    struct stat folder {};
    if (::stat(m_strFolder.c_str(), &folder) != 0) {
        return -1;
    }
    return std::int64_t{folder.st_mtim.tv_sec} * 1000000000 + folder.st_mtim.tv_nsec;
}

const CRamStore::CDirectory* CRamStore::Directory() const {
    if (m_pHeldFlushes == nullptr) {
        return nullptr;
    }
    const std::int64_t stamp = FolderStamp();
    if (!m_directory || m_directory->m_llStamp != stamp) {
        CDirectory directory;
        directory.m_llStamp = stamp;
        for (const CRamDatabaseInfo& info : ReadFolder(&directory.m_problems)) {
            if (!directory.m_byName.contains(info.m_strName)) {
                directory.Put(info.m_strName, info);
            }
        }
        m_directory = std::move(directory);
        ++m_qwGeneration;
    }
    return &*m_directory;
}

void CRamStore::Note(const std::string& name, const std::optional<CRamDatabaseInfo>& info,
                     bool wasFresh) const {
    ++m_qwGeneration;
    if (!m_directory) {
        return;
    }
    if (!wasFresh) {
        m_directory.reset(); // someone else changed the folder as well: read it again
        return;
    }
    if (info) {
        m_directory->Put(name, *info);
    } else {
        m_directory->Remove(name);
    }
    m_directory->m_llStamp = FolderStamp();
}

void CRamStore::CDirectory::Put(const std::string& name, const CRamDatabaseInfo& info) {
    Remove(name);
    m_byName.emplace(name, info);
    m_qwUsedBytes += UsedBy(info);
}

void CRamStore::CDirectory::Remove(const std::string& name) {
    const auto found = m_byName.find(name);
    if (found != m_byName.end()) {
        m_qwUsedBytes -= UsedBy(found->second);
        m_byName.erase(found);
    }
}

std::uint64_t CRamStore::UsedBytes() const {
    if (const CDirectory* directory = Directory()) {
        return directory->m_qwUsedBytes;
    }
    std::uint64_t used = 0;
    for (const CRamDatabaseInfo& info : ReadFolder(nullptr)) {
        used += UsedBy(info);
    }
    return used;
}

std::optional<CRamStore::CReadDatabase> CRamStore::FindByFileName(const std::string& name) const {
    for (const bool resource : {false, true}) {
        const fs::path path = fs::path(m_strFolder) / FileNameFor(name, resource);
        std::error_code ec;
        if (!fs::is_regular_file(path, ec)) {
            continue;
        }
        try {
            CReadDatabase read = Read(path.string());
            if (read.m_db.m_strName == name) {
                return read;
            }
        } catch (const CPalmFileError&) {
        }
    }
    return std::nullopt;
}

std::optional<CRamDatabaseInfo> CRamStore::Find(const std::string& name) const {
    if (const CDirectory* directory = Directory()) {
        const auto found = directory->m_byName.find(name);
        return found == directory->m_byName.end() ? std::nullopt : std::optional(found->second);
    }
    if (std::optional<CReadDatabase> read = FindByFileName(name)) {
        return std::move(read->m_info);
    }
    for (CRamDatabaseInfo& info : List()) {
        if (info.m_strName == name) {
            return std::move(info);
        }
    }
    return std::nullopt;
}

bool CRamStore::Holds(std::uint32_t type, std::uint32_t creator) const {
    const auto matches = [&](const CRamDatabaseInfo& info) {
        return info.m_dwType == type && info.m_dwCreator == creator;
    };
    if (const CDirectory* directory = Directory()) {
        return std::any_of(directory->m_byName.begin(), directory->m_byName.end(),
                           [&](const auto& entry) { return matches(entry.second); });
    }
    const std::vector<CRamDatabaseInfo> all = ReadFolder(nullptr);
    return std::any_of(all.begin(), all.end(), matches);
}

std::optional<CPalmDatabase> CRamStore::Load(const std::string& name) const {
    if (std::optional<CReadDatabase> read = FindByFileName(name)) {
        return std::move(read->m_db);
    }
    const std::optional<CRamDatabaseInfo> info = Find(name);
    if (!info) {
        return std::nullopt;
    }
    return Read(info->m_strHostPath).m_db;
}

void CRamStore::Save(const CPalmDatabase& db) const {
    std::error_code ec;
    fs::create_directories(m_strFolder, ec);
    const std::string path =
        (fs::path(m_strFolder) / FileNameFor(db.m_strName, db.IsResourceDatabase())).string();
    const std::optional<CRamDatabaseInfo> old = Find(db.m_strName);
    const bool fresh = m_directory && m_directory->m_llStamp == FolderStamp();
    SavePalmDatabaseFile(path, db, m_pHeldFlushes);
    if (old && old->m_strHostPath != path) {
        fs::remove(old->m_strHostPath, ec);
    }
    Note(db.m_strName, Describe(db, path, fs::file_size(path, ec)), fresh);
}

std::optional<CDatabaseSummary> CRamStore::Summarize(const std::string& name) const {
    std::optional<CPalmDatabase> db = Load(name);
    if (!db) {
        return std::nullopt;
    }
    return CDatabaseSummary{std::move(db->m_appInfo), static_cast<std::uint32_t>(db->EntryCount())};
}

bool CRamStore::Remove(const std::string& name) const {
    const std::optional<CRamDatabaseInfo> info = Find(name);
    const bool fresh = m_directory && m_directory->m_llStamp == FolderStamp();
    std::error_code ec;
    const bool removed = info && fs::remove(info->m_strHostPath, ec);
    if (removed) {
        Note(name, std::nullopt, fresh);
    }
    return removed;
}
