#include "handheld/dlpserver/CDeviceSystemCalls.h"

#include <filesystem>

#include "hotsync/dlp/DlpCalls.h"
#include "palm/CPalmFileError.h"
#include "palm/FourCharCode.h"

namespace {

namespace C = DlpCommand;
namespace E = DlpError;

// What the simulated handheld says of itself: Palm OS 5, DLP 1.4.
constexpr std::uint32_t kRomVersion = 0x05003000;
constexpr std::uint32_t kMaxRecordSize = 0xffff;
const std::vector<std::uint8_t> kProductId = {'O', 'V', 'S', 'M'};
// The longest user name a handheld keeps, without its NUL.
constexpr std::size_t kUserNameMax = 40;

// Which fields of WriteUserInfo and WriteNetSyncInfo are to be changed.
namespace UserInfoFields {
constexpr std::uint32_t kUserId = 0x80;
constexpr std::uint32_t kLastSyncPc = 0x40;
constexpr std::uint32_t kLastSyncDate = 0x20;
constexpr std::uint32_t kUserName = 0x10;
constexpr std::uint32_t kViewerId = 0x08;
} // namespace UserInfoFields
namespace NetSyncFields {
constexpr std::uint32_t kLanSync = 0x80;
constexpr std::uint32_t kHostName = 0x40;
constexpr std::uint32_t kHostAddress = 0x20;
constexpr std::uint32_t kSubnetMask = 0x10;
} // namespace NetSyncFields

// A name as handhelds send the names of their memory cards: its bytes without a NUL.
std::vector<std::uint8_t> CardName(const std::string& name) {
    return {name.begin(), name.end()};
}

// The features a desktop asks for: the system's, and the managers of the expansion cards.
std::optional<std::uint32_t> Feature(std::uint32_t creator, std::uint32_t number) {
    const struct {
        std::uint32_t creator;
        std::uint32_t number;
        std::uint32_t value;
    } kFeatures[] = {
        {PalmCode("psys"), 1, kRomVersion},
        {PalmCode("psys"), 2, PalmCode("OVSM")}, // the product
        {PalmCode("expn"), 0, 0x00000300},       // the expansion manager's version
        {PalmCode("vfsm"), 0, 0x00000300},       // the VFS manager's version
    };
    for (const auto& feature : kFeatures) {
        if (feature.creator == creator && feature.number == number) {
            return feature.value;
        }
    }
    return std::nullopt;
}

} // namespace

CDeviceSystemCalls::CDeviceSystemCalls(const CHandheldDevice& device, CHandheldClock& clock,
                                       CDeviceDatabaseCalls& databases)
    : m_device(device), m_clock(clock), m_databases(databases), m_settings(device.Settings()) {}

std::optional<SDlpResult> CDeviceSystemCalls::Answer(std::uint8_t command,
                                                     const DlpCallArgs& args) {
    switch (command) {
    case C::kReadSysInfo:
        return ReadSysInfo();
    case C::kReadUserInfo:
        return ReadUserInfo();
    case C::kWriteUserInfo:
        return WriteUserInfo(args);
    case C::kGetSysDateTime:
        return FirstArgAnswer(CDlpFields().SetBytes("dateTime", PalmToDlpDate(m_clock.Now())));
    case C::kSetSysDateTime:
        return SetSysDateTime(args);
    case C::kReadStorageInfo:
        return ReadStorageInfo(args);
    case C::kReadNetSyncInfo:
        return ReadNetSyncInfo();
    case C::kWriteNetSyncInfo:
        return WriteNetSyncInfo(args);
    case C::kReadFeature:
        return ReadFeature(args);
    case C::kOpenConduit:
        return SDlpResult();
    case C::kAddSyncLogEntry:
        m_syncLog.push_back(RequiredArg(args, DlpArg::kFirst).Text("text"));
        return SDlpResult();
    case C::kEndOfSync:
        return EndOfSync(args);
    default:
        return std::nullopt;
    }
}

void CDeviceSystemCalls::SaveSettings() const {
    try {
        m_settings.Save(
            (std::filesystem::path(m_device.Folder()) / CDeviceSettings::kFileName).string());
    } catch (const CPalmFileError&) {
        FailDlpCall(E::kSystem);
    }
}

SDlpResult CDeviceSystemCalls::ReadSysInfo() const {
    SDlpResult result = FirstArgAnswer(
        CDlpFields().SetNumber("romVersion", kRomVersion).SetBytes("productId", kProductId));
    result.m_args[DlpArg::kSecond] = CDlpFields()
                                         .SetNumber("dlpMajor", 1)
                                         .SetNumber("dlpMinor", 4)
                                         .SetNumber("compatMajor", 1)
                                         .SetNumber("maxRecordSize", kMaxRecordSize);
    return result;
}

SDlpResult CDeviceSystemCalls::ReadUserInfo() const {
    return FirstArgAnswer(
        CDlpFields()
            .SetNumber("userId", m_settings.m_dwUserId)
            .SetNumber("viewerId", m_settings.m_dwViewerId)
            .SetNumber("lastSyncPc", m_settings.m_dwLastSyncPc)
            .SetBytes("successfulSyncDate", PalmToDlpDate(m_settings.m_dwSuccessfulSyncDate))
            .SetBytes("lastSyncDate", PalmToDlpDate(m_settings.m_dwLastSyncDate))
            .SetText("userName", m_settings.m_strUserName));
}

SDlpResult CDeviceSystemCalls::WriteUserInfo(const DlpCallArgs& args) {
    const CDlpFields& info = RequiredArg(args, DlpArg::kFirst);
    const std::uint32_t fields = info.Number("modifiedFields");
    CDeviceSettings changed = m_settings;
    if ((fields & UserInfoFields::kUserName) != 0) {
        changed.m_strUserName = info.Text("userName");
        if (changed.m_strUserName.size() > kUserNameMax) {
            FailDlpCall(E::kBadParameter);
        }
    }
    if ((fields & UserInfoFields::kUserId) != 0) {
        changed.m_dwUserId = info.Number("userId");
    }
    if ((fields & UserInfoFields::kViewerId) != 0) {
        changed.m_dwViewerId = info.Number("viewerId");
    }
    if ((fields & UserInfoFields::kLastSyncPc) != 0) {
        changed.m_dwLastSyncPc = info.Number("lastSyncPc");
    }
    if ((fields & UserInfoFields::kLastSyncDate) != 0) {
        changed.m_dwLastSyncDate = DlpDateToPalm(info.Bytes("lastSyncDate"));
    }
    m_settings = changed;
    SaveSettings();
    return {};
}

SDlpResult CDeviceSystemCalls::SetSysDateTime(const DlpCallArgs& args) {
    const std::uint32_t date = DlpDateToPalm(RequiredArg(args, DlpArg::kFirst).Bytes("dateTime"));
    if (date == 0) {
        FailDlpCall(E::kBadParameter);
    }
    m_clock.Set(date);
    m_settings.m_llClockOffset = m_clock.Offset();
    SaveSettings();
    return {};
}

SDlpResult CDeviceSystemCalls::ReadStorageInfo(const DlpCallArgs& args) {
    if (RequiredArg(args, DlpArg::kFirst).Number("cardNo") != 0) {
        FailDlpCall(E::kNotFound);
    }
    // Names without their NUL, as real handhelds send "PalmCard" (length 8).
    const CDlpFields card = CDlpFields()
                                .SetNumber("cardVersion", 1)
                                .SetNumber("romSize", DwordBytes(m_databases.DatabaseBytes(true)))
                                .SetNumber("ramSize", DwordBytes(m_device.RamSizeBytes()))
                                .SetNumber("freeRam", DwordBytes(m_device.RamFreeBytes()))
                                .SetBytes("cardName", CardName("PalmCard"))
                                .SetBytes("manufacturerName", CardName("Orvane"));
    SDlpResult result = FirstArgAnswer(CDlpFields().SetEntries("cards", {card}));
    result.m_args[DlpArg::kSecond] = CDlpFields()
                                         .SetNumber("romDbCount", m_databases.DatabaseCount(true))
                                         .SetNumber("ramDbCount", m_databases.DatabaseCount(false))
                                         .SetBytes("reserved", std::vector<std::uint8_t>(16, 0));
    return result;
}

SDlpResult CDeviceSystemCalls::ReadNetSyncInfo() const {
    const CNetSyncSettings& net = m_settings.m_netSync;
    return FirstArgAnswer(CDlpFields()
                              .SetNumber("lanSyncOn", net.m_bLanSync ? 1 : 0)
                              .SetText("hostName", net.m_strHostName)
                              .SetText("hostAddress", net.m_strHostAddress)
                              .SetText("subnetMask", net.m_strSubnetMask));
}

SDlpResult CDeviceSystemCalls::WriteNetSyncInfo(const DlpCallArgs& args) {
    const CDlpFields& info = RequiredArg(args, DlpArg::kFirst);
    const std::uint32_t fields = info.Number("modifiedFields");
    CNetSyncSettings& net = m_settings.m_netSync;
    if ((fields & NetSyncFields::kLanSync) != 0) {
        net.m_bLanSync = info.Number("lanSyncOn") != 0;
    }
    if ((fields & NetSyncFields::kHostName) != 0) {
        net.m_strHostName = info.Text("hostName");
    }
    if ((fields & NetSyncFields::kHostAddress) != 0) {
        net.m_strHostAddress = info.Text("hostAddress");
    }
    if ((fields & NetSyncFields::kSubnetMask) != 0) {
        net.m_strSubnetMask = info.Text("subnetMask");
    }
    SaveSettings();
    return {};
}

SDlpResult CDeviceSystemCalls::ReadFeature(const DlpCallArgs& args) const {
    const CDlpFields& query = RequiredArg(args, DlpArg::kFirst);
    const std::optional<std::uint32_t> value =
        Feature(query.Number("creator"), query.Number("number"));
    if (!value) {
        FailDlpCall(E::kNotFound);
    }
    return FirstArgAnswer(CDlpFields().SetNumber("value", *value));
}

SDlpResult CDeviceSystemCalls::EndOfSync(const DlpCallArgs& args) {
    m_bEnded = true;
    const auto status = args.find(DlpArg::kFirst);
    const bool normal = status == args.end() || status->second.Number("status") == 0;
    m_bEndedNormally = normal;
    if (normal && m_settings.m_dwLastSyncDate != m_settings.m_dwSuccessfulSyncDate) {
        m_settings.m_dwSuccessfulSyncDate = m_settings.m_dwLastSyncDate;
        SaveSettings();
    }
    return {};
}
