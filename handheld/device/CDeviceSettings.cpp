#include "handheld/device/CDeviceSettings.h"

#include <charconv>
#include <sstream>

#include "handheld/pdb/FileIo.h"
#include "palm/CPalmFileError.h"
#include "platform/messagebox/MessageText.h"

namespace {

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

template <typename Number>
bool ParseNumber(const std::string& text, Number& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && !text.empty();
}

bool ParseFlag(const std::string& text, bool& value) {
    if (text != "0" && text != "1") {
        return false;
    }
    value = text == "1";
    return true;
}

// The keys of what desktops set over DLP, each with its field.
bool ApplySyncInfo(CDeviceSettings& settings, const std::string& key, const std::string& value) {
    const std::pair<const char*, std::uint32_t CDeviceSettings::*> numbers[] = {
        {"viewer-id", &CDeviceSettings::m_dwViewerId},
        {"last-sync-pc", &CDeviceSettings::m_dwLastSyncPc},
        {"last-sync-date", &CDeviceSettings::m_dwLastSyncDate},
        {"successful-sync-date", &CDeviceSettings::m_dwSuccessfulSyncDate}};
    for (const auto& [name, field] : numbers) {
        if (key == name) {
            return ParseNumber(value, settings.*field);
        }
    }
    const std::pair<const char*, std::string CNetSyncSettings::*> texts[] = {
        {"netsync-host-name", &CNetSyncSettings::m_strHostName},
        {"netsync-host-address", &CNetSyncSettings::m_strHostAddress},
        {"netsync-subnet-mask", &CNetSyncSettings::m_strSubnetMask}};
    for (const auto& [name, field] : texts) {
        if (key == name) {
            settings.m_netSync.*field = value;
            return true;
        }
    }
    if (key == "clock-offset") {
        return ParseNumber(value, settings.m_llClockOffset);
    }
    if (key == "netsync-lan-sync") {
        return ParseFlag(value, settings.m_netSync.m_bLanSync);
    }
    return false;
}

// Text as one line of the file.
std::string OneLine(std::string text) {
    for (char& c : text) {
        if (c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    return text;
}

// Applies one key to the settings; false when the key or its value is not understood.
bool Apply(CDeviceSettings& settings, const std::string& key, const std::string& value) {
    if (key == "user-name") {
        settings.m_strUserName = value;
        return true;
    }
    if (key == "user-id") {
        return ParseNumber(value, settings.m_dwUserId);
    }
    if (key == "ram-kb") {
        return ParseNumber(value, settings.m_dwRamKb);
    }
    if (key == "stock") {
        return ParseFlag(value, settings.m_bStock);
    }
    if (key.size() > 5 && key.starts_with("card") && (key[4] == '1' || key[4] == '2') &&
        key[5] == '-') {
        CCardSlot& slot = settings.m_cards[static_cast<std::size_t>(key[4] - '1')];
        const std::string field = key.substr(6);
        if (field == "kind") {
            return CDeviceSettings::ParseCardKind(value, slot.m_wKind);
        }
        if (field == "kb") {
            return ParseNumber(value, slot.m_dwSizeKb);
        }
        if (field == "path") {
            slot.m_strPath = value;
            return !value.empty();
        }
    }
    return ApplySyncInfo(settings, key, value);
}

} // namespace

bool CDeviceSettings::ParseCardKind(const std::string& text, std::uint16_t& kind) {
    static const std::pair<const char*, std::uint16_t> kNames[] = {
        {"sd", CardKind::kSd},           {"ms", CardKind::kMemoryStick},
        {"cf", CardKind::kCompactFlash}, {"hsflash", CardKind::kHsFlash},
        {"none", CardKind::kNone},       {"1", CardKind::kSd},
        {"2", CardKind::kMemoryStick},   {"3", CardKind::kCompactFlash},
        {"4", CardKind::kHsFlash}};
    for (const auto& [name, value] : kNames) {
        if (text == name) {
            kind = value;
            return true;
        }
    }
    return false;
}

CDeviceSettings CDeviceSettings::Load(const std::string& path) {
    const std::vector<std::uint8_t> bytes = ReadFileBytes(path);
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    CDeviceSettings settings;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        const std::string text = Trim(line);
        if (text.empty() || text.front() == '#') {
            continue;
        }
        const auto equals = text.find('=');
        if (equals == std::string::npos ||
            !Apply(settings, Trim(text.substr(0, equals)), Trim(text.substr(equals + 1)))) {
            throw CPalmFileError(path, "line " + std::to_string(number) +
                                           " is not understood: " + QuotedExcerpt(text));
        }
    }
    settings.FillCardPaths();
    return settings;
}

std::string CDeviceSettings::DefaultCardPath(std::size_t index) {
    return "card" + std::to_string(index + 1);
}

void CDeviceSettings::FillCardPaths() {
    for (std::size_t i = 0; i < kSlotCount; ++i) {
        if (m_cards[i].IsPresent() && m_cards[i].m_strPath.empty()) {
            m_cards[i].m_strPath = DefaultCardPath(i);
        }
    }
}

void CDeviceSettings::Save(const std::string& path) const {
    std::ostringstream out;
    out << "# Simulated Palm OS handheld\n"
        << "user-name = " << OneLine(m_strUserName) << "\n"
        << "user-id = " << m_dwUserId << "\n"
        << "ram-kb = " << m_dwRamKb << "\n";
    if (m_bStock) {
        out << "stock = 1\n"; // left out otherwise, so that older devices keep their file
    }
    for (std::size_t i = 0; i < kSlotCount; ++i) {
        const CCardSlot& slot = m_cards[i];
        const std::string prefix = "card" + std::to_string(i + 1) + "-";
        if (!slot.IsPresent()) {
            out << prefix << "kind = none\n";
            continue;
        }
        out << prefix << "kind = " << slot.m_wKind << "\n"
            << prefix << "kb = " << slot.m_dwSizeKb << "\n"
            << prefix << "path = " << (slot.m_strPath.empty() ? DefaultCardPath(i) : slot.m_strPath)
            << "\n";
    }
    SaveSyncInfo(out);
    const std::string text = out.str();
    WriteFileIfChanged(path, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

void CDeviceSettings::SaveSyncInfo(std::ostream& out) const {
    // Left out while they hold their defaults, so a device no desktop changed keeps its file.
    const std::pair<const char*, std::uint32_t> numbers[] = {
        {"viewer-id", m_dwViewerId},
        {"last-sync-pc", m_dwLastSyncPc},
        {"last-sync-date", m_dwLastSyncDate},
        {"successful-sync-date", m_dwSuccessfulSyncDate}};
    for (const auto& [key, value] : numbers) {
        if (value != 0) {
            out << key << " = " << value << "\n";
        }
    }
    if (m_llClockOffset != 0) {
        out << "clock-offset = " << m_llClockOffset << "\n";
    }
    if (!m_netSync.m_bLanSync) {
        out << "netsync-lan-sync = 0\n";
    }
    const std::pair<const char*, const std::string*> texts[] = {
        {"netsync-host-name", &m_netSync.m_strHostName},
        {"netsync-host-address", &m_netSync.m_strHostAddress},
        {"netsync-subnet-mask", &m_netSync.m_strSubnetMask}};
    for (const auto& [key, value] : texts) {
        if (!value->empty()) {
            out << key << " = " << OneLine(*value) << "\n";
        }
    }
}
