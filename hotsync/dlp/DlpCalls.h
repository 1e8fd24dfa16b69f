#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hotsync/dlp/DlpFields.h"

// The DLP commands this desktop knows, by their command byte.
namespace DlpCommand {
constexpr std::uint8_t kReadUserInfo = 0x10;
constexpr std::uint8_t kWriteUserInfo = 0x11;
constexpr std::uint8_t kReadSysInfo = 0x12;
constexpr std::uint8_t kGetSysDateTime = 0x13;
constexpr std::uint8_t kSetSysDateTime = 0x14;
constexpr std::uint8_t kReadStorageInfo = 0x15;
constexpr std::uint8_t kReadDbList = 0x16;
constexpr std::uint8_t kOpenDb = 0x17;
constexpr std::uint8_t kCreateDb = 0x18;
constexpr std::uint8_t kCloseDb = 0x19;
constexpr std::uint8_t kDeleteDb = 0x1a;
constexpr std::uint8_t kReadAppBlock = 0x1b;
constexpr std::uint8_t kWriteAppBlock = 0x1c;
constexpr std::uint8_t kReadSortBlock = 0x1d;
constexpr std::uint8_t kWriteSortBlock = 0x1e;
constexpr std::uint8_t kReadNextModifiedRec = 0x1f;
constexpr std::uint8_t kReadRecord = 0x20;
constexpr std::uint8_t kWriteRecord = 0x21;
constexpr std::uint8_t kDeleteRecord = 0x22;
constexpr std::uint8_t kReadResource = 0x23;
constexpr std::uint8_t kWriteResource = 0x24;
constexpr std::uint8_t kDeleteResource = 0x25;
constexpr std::uint8_t kCleanUpDatabase = 0x26;
constexpr std::uint8_t kResetSyncFlags = 0x27;
constexpr std::uint8_t kCallApplication = 0x28;
constexpr std::uint8_t kAddSyncLogEntry = 0x2a;
constexpr std::uint8_t kReadOpenDbInfo = 0x2b;
constexpr std::uint8_t kMoveCategory = 0x2c;
constexpr std::uint8_t kOpenConduit = 0x2e;
constexpr std::uint8_t kEndOfSync = 0x2f;
constexpr std::uint8_t kResetRecordIndex = 0x30;
constexpr std::uint8_t kReadRecordIdList = 0x31;
constexpr std::uint8_t kReadNextRecInCategory = 0x32;
constexpr std::uint8_t kReadNextModifiedRecInCategory = 0x33;
constexpr std::uint8_t kReadAppPreference = 0x34;
constexpr std::uint8_t kWriteAppPreference = 0x35;
constexpr std::uint8_t kReadNetSyncInfo = 0x36;
constexpr std::uint8_t kWriteNetSyncInfo = 0x37;
constexpr std::uint8_t kReadFeature = 0x38;
constexpr std::uint8_t kFindDb = 0x39;
constexpr std::uint8_t kSetDbInfo = 0x3a;
constexpr std::uint8_t kExpSlotEnumerate = 0x3c;
constexpr std::uint8_t kExpCardPresent = 0x3d;
constexpr std::uint8_t kExpCardInfo = 0x3e;
constexpr std::uint8_t kVfsGetDefaultDirectory = 0x40;
constexpr std::uint8_t kVfsFileCreate = 0x43;
constexpr std::uint8_t kVfsFileOpen = 0x44;
constexpr std::uint8_t kVfsFileClose = 0x45;
constexpr std::uint8_t kVfsFileWrite = 0x46;
constexpr std::uint8_t kVfsFileRead = 0x47;
constexpr std::uint8_t kVfsFileDelete = 0x48;
constexpr std::uint8_t kVfsFileGetAttributes = 0x4c;
constexpr std::uint8_t kVfsFileGetDate = 0x4e;
constexpr std::uint8_t kVfsFileSetDate = 0x4f;
constexpr std::uint8_t kVfsDirCreate = 0x50;
constexpr std::uint8_t kVfsDirEntryEnumerate = 0x51;
constexpr std::uint8_t kVfsVolumeEnumerate = 0x55;
constexpr std::uint8_t kVfsVolumeInfo = 0x56;
constexpr std::uint8_t kVfsVolumeGetLabel = 0x57;
constexpr std::uint8_t kVfsVolumeSize = 0x59;
constexpr std::uint8_t kVfsFileSize = 0x5c;
} // namespace DlpCommand

// The first argument of most calls; some carry a second (0x21) or a choice of forms.
namespace DlpArg {
constexpr std::uint8_t kFirst = 0x20;
constexpr std::uint8_t kSecond = 0x21;
constexpr std::uint8_t kThird = 0x22;
} // namespace DlpArg

// One argument a call may carry, with its fields.
struct SDlpArgSpec {
    std::uint8_t m_bId;
    const char* m_pszName;
    std::vector<SDlpField> m_fields;
};

// A DLP version as the handheld states it: major << 8 | minor.
constexpr std::uint16_t kDlpVersion10 = 0x0100;
constexpr std::uint16_t kDlpVersion11 = 0x0101;
constexpr std::uint16_t kDlpVersion12 = 0x0102;
// "DLP 1.2".
std::string DlpVersionText(std::uint16_t version);

// A call's name and the arguments of its request and its response.
struct SDlpCallSpec {
    std::uint8_t m_bCommand;
    const char* m_pszName;
    std::vector<SDlpArgSpec> m_request;
    std::vector<SDlpArgSpec> m_response;
    // The first DLP version a handheld carries the call out in.
    std::uint16_t m_wSinceVersion = kDlpVersion10;

    const SDlpArgSpec* RequestArg(std::uint8_t id) const;
    const SDlpArgSpec* ResponseArg(std::uint8_t id) const;
};

// The call with that command byte, or nullptr for one this desktop does not know.
const SDlpCallSpec* FindDlpCall(std::uint8_t command);
// The call's name, or "unknown call 0xNN".
std::string DlpCallName(std::uint8_t command);
// A response's error code by name ("not found", ...); codes from 0x0100 up are the
// handheld's own error numbers, passed on.
std::string DlpErrorName(std::uint16_t code);

// DLP error codes the desktop acts on and the simulated handheld answers with.
namespace DlpError {
constexpr std::uint16_t kNone = 0;
constexpr std::uint16_t kSystem = 1;
constexpr std::uint16_t kOutOfMemory = 3;
constexpr std::uint16_t kBadParameter = 4;
constexpr std::uint16_t kNotFound = 5;
constexpr std::uint16_t kDatabaseOpen = 7;
constexpr std::uint16_t kTooManyOpen = 8;
constexpr std::uint16_t kAlreadyExists = 9;
constexpr std::uint16_t kNotSupported = 13;
constexpr std::uint16_t kReadOnly = 15;
constexpr std::uint16_t kNotEnoughSpace = 16;
constexpr std::uint16_t kLimitExceeded = 17;
constexpr std::uint16_t kArgumentMissing = 20;
} // namespace DlpError
