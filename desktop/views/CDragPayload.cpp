#include "desktop/views/CDragPayload.h"

#include <cstring>
#include <unordered_set>

#include <unistd.h>

#include "catalog/CFileCatalog.h"

namespace {

template <class T>
void Put(std::string& bytes, T value) {
    char raw[sizeof(T)];
    std::memcpy(raw, &value, sizeof(T));
    bytes.append(raw, sizeof(T));
}

template <class T>
bool Take(const std::string& bytes, std::size_t& offset, T& value) {
    if (offset > bytes.size() || bytes.size() - offset < sizeof(T)) {
        return false;
    }
    std::memcpy(&value, bytes.data() + offset, sizeof(T));
    offset += sizeof(T);
    return true;
}

std::string Header() {
    std::string bytes;
    Put(bytes, static_cast<std::int64_t>(getpid()));
    return bytes;
}

bool TakeHeader(const std::string& bytes, std::size_t& offset) {
    std::int64_t pid = 0;
    return Take(bytes, offset, pid) && pid == static_cast<std::int64_t>(getpid());
}

} // namespace

std::string CDragPayload::EncodeFiles(const std::vector<CFileEntry*>& entries) {
    std::string bytes = Header();
    Put(bytes, static_cast<std::uint16_t>(entries.size()));
    for (std::size_t i = 0; i < entries.size() && i <= UINT16_MAX; ++i) {
        Put(bytes, reinterpret_cast<std::uintptr_t>(entries[i]));
    }
    return bytes;
}

std::optional<std::vector<CFileEntry*>> CDragPayload::DecodeFiles(const std::string& bytes,
                                                                  CFileCatalog& catalog) {
    std::size_t offset = 0;
    std::uint16_t count = 0;
    if (!TakeHeader(bytes, offset) || !Take(bytes, offset, count)) {
        return std::nullopt;
    }
    std::unordered_set<std::uintptr_t> filed;
    for (CFileEntry* entry = catalog.GetFirst(); entry != nullptr; entry = catalog.GetNext()) {
        filed.insert(reinterpret_cast<std::uintptr_t>(entry));
    }
    std::vector<CFileEntry*> entries;
    for (std::uint16_t i = 0; i < count; ++i) {
        std::uintptr_t reference = 0;
        if (!Take(bytes, offset, reference)) {
            return std::nullopt;
        }
        if (filed.contains(reference)) {
            entries.push_back(reinterpret_cast<CFileEntry*>(reference));
        }
    }
    return entries;
}

std::string CDragPayload::EncodeFolder(std::uint32_t folderId) {
    std::string bytes = Header();
    Put(bytes, folderId);
    return bytes;
}

std::optional<std::uint32_t> CDragPayload::DecodeFolder(const std::string& bytes) {
    std::size_t offset = 0;
    std::uint32_t folderId = 0;
    if (!TakeHeader(bytes, offset) || !Take(bytes, offset, folderId)) {
        return std::nullopt;
    }
    return folderId;
}
