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

bool ParseNumber(const std::string& text, std::uint32_t& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && !text.empty();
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
    return false;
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
    std::string userName = m_strUserName;
    for (char& c : userName) {
        if (c == '\n' || c == '\r') {
            c = ' '; // one setting a line
        }
    }
    out << "# Simulated Palm OS handheld\n"
        << "user-name = " << userName << "\n"
        << "user-id = " << m_dwUserId << "\n"
        << "ram-kb = " << m_dwRamKb << "\n";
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
    const std::string text = out.str();
    WriteFileIfChanged(path, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}
