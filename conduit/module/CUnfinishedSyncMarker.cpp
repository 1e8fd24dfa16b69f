#include "conduit/module/CUnfinishedSyncMarker.h"

#include <filesystem>
#include <string_view>
#include <system_error>

#include "catalog/DataFile.h"

namespace {

constexpr std::string_view kText =
    "A HotSync of this folder has not finished: the next one compares every record.\n";

} // namespace

CUnfinishedSyncMarker::CUnfinishedSyncMarker(const std::string& folder)
    : m_strPath(DataFilePath(folder, kFileName)) {}

bool CUnfinishedSyncMarker::Exists() const {
    std::error_code ec;
    return std::filesystem::exists(m_strPath, ec);
}

bool CUnfinishedSyncMarker::Set() const {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(kText.data());
    return WriteDataFileAtomically(m_strPath, {bytes, kText.size()});
}

void CUnfinishedSyncMarker::Clear() const {
    std::error_code ec;
    std::filesystem::remove(m_strPath, ec);
}
