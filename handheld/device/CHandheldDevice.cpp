#include "handheld/device/CHandheldDevice.h"

#include <filesystem>
#include <system_error>

#include "handheld/pdb/CDeviceWriteError.h"
#include "palm/CPalmFileError.h"
#include "platform/files/TemporaryFiles.h"

namespace fs = std::filesystem;

namespace {

std::string SettingsPath(const std::string& folder) {
    return (fs::path(folder) / CDeviceSettings::kFileName).string();
}

void MakeFolder(const fs::path& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    if (ec) {
        throw CPalmFileError(path.string(), "cannot be made: " + ec.message());
    }
}

} // namespace

CHandheldDevice::CHandheldDevice(std::string folder, CDeviceSettings settings)
    : m_strFolder(std::move(folder)), m_settings(std::move(settings)),
      m_ram((fs::path(m_strFolder) / "ram").string()) {
    MakeCardStores();
}

void CHandheldDevice::MakeCardStores() {
    for (std::size_t i = 0; i < m_cards.size(); ++i) {
        const CCardSlot& slot = m_settings.m_cards[i];
        m_cards[i].reset();
        if (slot.IsPresent()) {
            const fs::path root = fs::path(m_strFolder) / slot.m_strPath; // absolute paths win
            m_cards[i].emplace(root.string(), static_cast<std::uint16_t>(i + 1),
                               std::uint64_t{slot.m_dwSizeKb} * 1024);
            if (m_flushes) {
                m_cards[i]->HoldForHotSync(*m_flushes);
            }
        }
    }
}

CHandheldDevice CHandheldDevice::Create(const std::string& folder,
                                        const CDeviceSettings& settings) {
    std::error_code ec;
    if (fs::exists(SettingsPath(folder), ec)) {
        throw CPalmFileError(folder, "already holds a device");
    }
    CDeviceSettings filled = settings;
    filled.FillCardPaths();
    MakeFolder(folder);
    CHandheldDevice device(folder, filled);
    MakeFolder(device.m_ram.Folder());
    for (const auto& card : device.m_cards) {
        if (card) {
            MakeFolder(card->RootFolder());
        }
    }
    filled.Save(SettingsPath(folder));
    return device;
}

CHandheldDevice CHandheldDevice::Open(const std::string& folder) {
    return CHandheldDevice(folder, CDeviceSettings::Load(SettingsPath(folder)));
}

CHandheldDevice::~CHandheldDevice() {
    try {
        FlushWrites();
    } catch (const CPalmFileError&) {
    }
}

void CHandheldDevice::ChangeSettings(const CDeviceSettings& settings) {
    CDeviceSettings filled = settings; // a card given a kind again has lost its folder
    filled.FillCardPaths();
    filled.Save(SettingsPath(m_strFolder));
    m_settings = std::move(filled);
    MakeCardStores();
}

std::size_t CHandheldDevice::RemoveStaleWrites() const {
    std::size_t removed =
        RemoveStaleTemporaryFiles(m_strFolder) + RemoveStaleTemporaryFiles(m_ram.Folder());
    for (const auto& card : m_cards) {
        if (card) {
            removed += card->RemoveStaleWrites();
        }
    }
    return removed;
}

const CCardStore* CHandheldDevice::Card(std::uint16_t slot) const {
    if (slot < 1 || slot > m_cards.size() || !m_cards[slot - 1]) {
        return nullptr;
    }
    return &*m_cards[slot - 1];
}

std::uint16_t CHandheldDevice::CardKindIn(std::uint16_t slot) const {
    return slot >= 1 && slot <= CDeviceSettings::kSlotCount ? m_settings.m_cards[slot - 1].m_wKind
                                                            : CardKind::kNone;
}

std::uint64_t CHandheldDevice::RamSizeBytes() const {
    return std::uint64_t{m_settings.m_dwRamKb} * 1024;
}

void CHandheldDevice::HoldForHotSync() {
    if (!m_flushes) {
        m_flushes = std::make_unique<CDeferredFlush>();
    }
    m_ram.HoldForHotSync(*m_flushes);
    for (auto& card : m_cards) {
        if (card) {
            card->HoldForHotSync(*m_flushes);
        }
    }
}

void CHandheldDevice::FlushWrites() const {
    if (!m_flushes) {
        return;
    }
    try {
        m_flushes->Flush();
    } catch (const std::system_error& error) {
        throw CDeviceWriteError(m_strFolder, std::string("cannot be flushed to disk: ") +
                                                 error.code().message());
    }
}

std::uint64_t CHandheldDevice::RamUsedBytes() const {
    return m_ram.UsedBytes();
}

std::uint64_t CHandheldDevice::RamFreeBytes(std::uint64_t replacedBytes) const {
    const std::uint64_t used = RamUsedBytes() - replacedBytes;
    return used >= RamSizeBytes() ? 0 : RamSizeBytes() - used;
}
