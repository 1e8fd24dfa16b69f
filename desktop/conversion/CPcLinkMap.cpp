#include "desktop/conversion/CPcLinkMap.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>
#include <vector>

#include "catalog/DataFile.h"
#include "desktop/conversion/PcMapDatFormat.h"
#include "platform/messagebox/CMessageBoxService.h"

namespace {

std::unique_ptr<CPcLinkMap>& ProcessMap() {
    static std::unique_ptr<CPcLinkMap> map;
    return map;
}

} // namespace

CPcLinkMap::CPcLinkMap(const std::string& userDataFolder)
    : m_strPath(DataFilePath(userDataFolder, kPcMapFileName)), m_strHeaderName(kPcMapFileName) {
    Load();
}

CPcLinkMap::~CPcLinkMap() {
    if (m_bUnsaved) {
        Save();
    }
}

void CPcLinkMap::Load() {
    std::optional<std::vector<std::uint8_t>> bytes;
    try {
        bytes = ReadStoreFile(m_strPath);
    } catch (const CArchiveException& error) {
        m_bSaveBlocked = true;
        ShowMessageBox(std::string("The PC file links cannot be read (") + error.what() +
                       "). Links made now are not saved.");
        return;
    }
    if (!bytes) {
        return;
    }
    try {
        const PcMapDatHeader header =
            ReadPcMapDat(*bytes, m_strPath, [this](std::string&& name, std::string&& path) {
                m_links.insert_or_assign(std::move(name), std::move(path));
            });
        m_strHeaderName = header.name;
        m_dwVersion = header.version;
        m_dwCount = header.count;
    } catch (const CArchiveException& error) {
        if (KeepDamagedFile(error.what())) {
            Save();
        }
    }
}

bool CPcLinkMap::KeepDamagedFile(const std::string& what) {
    const std::string damaged = m_strPath + kDamagedSuffix;
    std::error_code error;
    std::filesystem::rename(m_strPath, damaged, error);
    if (error) {
        m_bSaveBlocked = true;
        ShowMessageBox("The PC file links are damaged (" + what + ") and cannot be set aside (" +
                       error.message() + "). Links made now are not saved.");
        return false;
    }
    ShowMessageBox("The PC file links are damaged (" + what +
                   "). The links read before the damage are kept; the damaged file is kept as " +
                   damaged + ".");
    return true;
}

bool CPcLinkMap::Lookup(const std::string& name, std::string& path) const {
    const auto found = m_links.find(name);
    if (found == m_links.end()) {
        return false;
    }
    path = found->second;
    return true;
}

void CPcLinkMap::SetLink(const std::string& name, const std::string& path) {
    const auto [place, added] = m_links.try_emplace(name, path);
    if (!added) {
        if (place->second == path) {
            return;
        }
        place->second = path;
    }
    Changed();
}

void CPcLinkMap::RemoveLink(const std::string& name) {
    if (m_links.erase(name) != 0) {
        Changed();
    }
}

void CPcLinkMap::FollowRenames(const std::vector<std::pair<std::string, std::string>>& renamed) {
    bool changed = false;
    for (const auto& [from, to] : renamed) {
        const auto found = m_links.find(from);
        if (found == m_links.end()) {
            continue;
        }
        std::string path = std::move(found->second);
        m_links.erase(found);
        m_links.insert_or_assign(to, std::move(path));
        changed = true;
    }
    if (changed) {
        Changed();
    }
}

void CPcLinkMap::Changed() {
    m_bUnsaved = true;
    if (m_nDeferred == 0) {
        Save();
    }
}

bool CPcLinkMap::Save() {
    if (m_bSaveBlocked) {
        return false;
    }
    CPcMapDatWriter writer(m_strHeaderName, static_cast<std::uint32_t>(m_links.size()));
    for (const auto& [name, path] : m_links) {
        writer.Write(name, path);
    }
    if (!WriteDataFileAtomically(m_strPath, writer.Bytes())) {
        if (!m_bToldSaveFailure) {
            m_bToldSaveFailure = true;
            ShowMessageBox("The PC file links could not be saved to " + m_strPath +
                           "; it keeps the links it held before.");
        }
        return false;
    }
    m_bUnsaved = false;
    return true;
}

CPcLinkMap::CDeferredSave::CDeferredSave(CPcLinkMap& map) : m_map(map) {
    ++m_map.m_nDeferred;
}

CPcLinkMap::CDeferredSave::~CDeferredSave() {
    if (--m_map.m_nDeferred == 0 && m_map.m_bUnsaved) {
        m_map.Save();
    }
}

CPcLinkMap& GetPcLinkMap(const std::string& userDataFolder) {
    ProcessMap().reset();
    ProcessMap() = std::make_unique<CPcLinkMap>(userDataFolder);
    return *ProcessMap();
}

CPcLinkMap* PcLinkMap() {
    return ProcessMap().get();
}

void ReleasePcLinkMap() {
    ProcessMap().reset();
}
