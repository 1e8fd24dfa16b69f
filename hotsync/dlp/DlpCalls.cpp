#include "hotsync/dlp/DlpCalls.h"

#include <array>
#include <cstdio>
#include <map>

namespace {

using F = EDlpField;

SDlpField Byte(const char* name) {
    return {F::Byte, name};
}
SDlpField Word(const char* name) {
    return {F::Word, name};
}
SDlpField Dword(const char* name) {
    return {F::Dword, name};
}
SDlpField Code(const char* name) {
    return {F::FourCC, name};
}
SDlpField Date(const char* name) {
    return {F::Date, name};
}
SDlpField Text(const char* name) {
    return {F::Text, name};
}
SDlpField Rest(const char* name) {
    return {F::Bytes, name};
}
SDlpField TextOf(const char* name, const char* length) {
    return {F::TextOfLength, name, length};
}
SDlpField BytesOf(const char* name, const char* length) {
    return {F::BytesOfLength, name, length};
}
SDlpField List(const char* name, const char* count, const std::vector<SDlpField>& items) {
    return {F::Entries, name, count, &items};
}
SDlpField SizedList(const char* name, const char* count, const std::vector<SDlpField>& items) {
    return {F::SizedEntries, name, count, &items};
}
SDlpField Sized(const char* name, const std::vector<SDlpField>& items) {
    return {F::SizedEntry, name, nullptr, &items};
}

const std::vector<SDlpField> kDbInfo = {Byte("miscFlags"),    Word("attributes"),
                                        Code("type"),         Code("creator"),
                                        Word("version"),      Dword("modificationNumber"),
                                        Date("creationDate"), Date("modificationDate"),
                                        Date("backupDate"),   Word("index"),
                                        Text("name")};
const std::vector<SDlpField> kCardInfo = {Byte("cardNo"),
                                          Word("cardVersion"),
                                          Date("creationDate"),
                                          Dword("romSize"),
                                          Dword("ramSize"),
                                          Dword("freeRam"),
                                          Byte("cardNameLength"),
                                          Byte("manufacturerNameLength"),
                                          TextOf("cardName", "cardNameLength"),
                                          TextOf("manufacturerName", "manufacturerNameLength")};
const std::vector<SDlpField> kRecordId = {Dword("recordId")};
// A record as the handheld answers a read with it.
const std::vector<SDlpField> kRecord = {Dword("recordId"),  Word("index"),    Word("size"),
                                        Byte("attributes"), Byte("category"), Rest("data")};
const std::vector<SDlpField> kInCategory = {Byte("handle"), Byte("category")};
const std::vector<SDlpField> kSlotRef = {Word("slotRefNum")};
const std::vector<SDlpField> kVolumeRef = {Word("volRefNum")};
const std::vector<SDlpField> kDirEntry = {Dword("attributes"), Text("name")};
const std::vector<SDlpField> kHandle = {Byte("handle")};
const std::vector<SDlpField> kBlockRead = {Byte("handle"), Byte("pad"), Word("offset"),
                                           Word("length")};
const std::vector<SDlpField> kBlockData = {Word("blockSize"), Rest("data")};
const std::vector<SDlpField> kBlockWrite = {Byte("handle"), Byte("pad"), Word("blockSize"),
                                            Rest("data")};
const std::vector<SDlpField> kFileRef = {Dword("fileRef")};
const std::vector<SDlpField> kVolumePath = {Word("volRefNum"), Text("path")};
const std::vector<SDlpField> kNetSyncInfo = {Dword("reserved2"),
                                             Dword("reserved3"),
                                             Dword("reserved4"),
                                             Dword("reserved5"),
                                             Word("hostNameLength"),
                                             Word("hostAddressLength"),
                                             Word("subnetMaskLength"),
                                             TextOf("hostName", "hostNameLength"),
                                             TextOf("hostAddress", "hostAddressLength"),
                                             TextOf("subnetMask", "subnetMaskLength")};

std::vector<SDlpField> Join(std::vector<SDlpField> head, const std::vector<SDlpField>& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

SDlpArgSpec Arg(const char* name, std::vector<SDlpField> fields) {
    return {DlpArg::kFirst, name, std::move(fields)};
}
SDlpArgSpec Arg2(const char* name, std::vector<SDlpField> fields) {
    return {DlpArg::kSecond, name, std::move(fields)};
}
SDlpArgSpec Arg3(const char* name, std::vector<SDlpField> fields) {
    return {DlpArg::kThird, name, std::move(fields)};
}

std::vector<SDlpCallSpec> BuildCalls() {
    namespace C = DlpCommand;
    return {
        {C::kReadUserInfo,
         "ReadUserInfo",
         {},
         {Arg("userInfo",
              {Dword("userId"), Dword("viewerId"), Dword("lastSyncPc"), Date("successfulSyncDate"),
               Date("lastSyncDate"), Byte("userNameLength"), Byte("passwordLength"),
               TextOf("userName", "userNameLength"), BytesOf("password", "passwordLength")})}},
        {C::kWriteUserInfo,
         "WriteUserInfo",
         {Arg("userInfo", {Dword("userId"), Dword("viewerId"), Dword("lastSyncPc"),
                           Date("lastSyncDate"), Byte("modifiedFields"), Byte("userNameLength"),
                           TextOf("userName", "userNameLength")})},
         {}},
        {C::kReadSysInfo,
         "ReadSysInfo",
         {Arg("hostVersion", {Word("dlpMajor"), Word("dlpMinor")})},
         {Arg("sysInfo", {Dword("romVersion"), Dword("localization"), Byte("pad"),
                          Byte("productIdLength"), BytesOf("productId", "productIdLength")}),
          Arg2("dlpVersion", {Word("dlpMajor"), Word("dlpMinor"), Word("compatMajor"),
                              Word("compatMinor"), Dword("maxRecordSize")})}},
        {C::kGetSysDateTime, "GetSysDateTime", {}, {Arg("time", {Date("dateTime")})}},
        {C::kSetSysDateTime, "SetSysDateTime", {Arg("time", {Date("dateTime")})}, {}},
        {C::kReadStorageInfo,
         "ReadStorageInfo",
         {Arg("card", {Byte("cardNo"), Byte("pad")})},
         {Arg("cards", {Byte("lastCard"), Byte("more"), Byte("pad"), Byte("count"),
                        SizedList("cards", "count", kCardInfo)}),
          Arg2("databaseCounts", {Word("romDbCount"), Word("ramDbCount"), Rest("reserved")})}},
        {C::kReadDbList,
         "ReadDBList",
         {Arg("query", {Byte("flags"), Byte("cardNo"), Word("startIndex")})},
         {Arg("databases", {Word("lastIndex"), Byte("flags"), Byte("count"),
                            SizedList("databases", "count", kDbInfo)})}},
        {C::kOpenDb,
         "OpenDB",
         {Arg("database", {Byte("cardNo"), Byte("mode"), Text("name")})},
         {Arg("opened", kHandle)}},
        {C::kCreateDb,
         "CreateDB",
         {Arg("database", {Code("creator"), Code("type"), Byte("cardNo"), Byte("pad"),
                           Word("attributes"), Word("version"), Text("name")})},
         {Arg("opened", kHandle)}},
        {C::kCloseDb, "CloseDB", {Arg("database", kHandle), Arg2("allDatabases", {})}, {}},
        {C::kDeleteDb,
         "DeleteDB",
         {Arg("database", {Byte("cardNo"), Byte("pad"), Text("name")})},
         {}},
        {C::kReadAppBlock, "ReadAppBlock", {Arg("block", kBlockRead)}, {Arg("block", kBlockData)}},
        {C::kWriteAppBlock, "WriteAppBlock", {Arg("block", kBlockWrite)}, {}},
        {C::kReadSortBlock,
         "ReadSortBlock",
         {Arg("block", kBlockRead)},
         {Arg("block", kBlockData)}},
        {C::kWriteSortBlock, "WriteSortBlock", {Arg("block", kBlockWrite)}, {}},
        {C::kReadNextModifiedRec,
         "ReadNextModifiedRec",
         {Arg("database", kHandle)},
         {Arg("record", kRecord)}},
        {C::kReadRecord,
         "ReadRecord",
         {Arg("byId",
              {Byte("handle"), Byte("pad"), Dword("recordId"), Word("offset"), Word("maxLength")}),
          Arg2("byIndex",
               {Byte("handle"), Byte("pad"), Word("index"), Word("offset"), Word("maxLength")})},
         {Arg("record", kRecord)}},
        {C::kWriteRecord,
         "WriteRecord",
         {Arg("record", {Byte("handle"), Byte("flags"), Dword("recordId"), Byte("attributes"),
                         Byte("category"), Rest("data")})},
         {Arg("written", kRecordId)}},
        {C::kDeleteRecord,
         "DeleteRecord",
         {Arg("record", {Byte("handle"), Byte("flags"), Dword("recordId")})},
         {}},
        {C::kReadResource,
         "ReadResource",
         {Arg("byIndex",
              {Byte("handle"), Byte("pad"), Word("index"), Word("offset"), Word("maxLength")}),
          Arg2("byType", {Byte("handle"), Byte("pad"), Code("type"), Word("id"), Word("offset"),
                          Word("maxLength")})},
         {Arg("resource", {Code("type"), Word("id"), Word("index"), Word("size"), Rest("data")})}},
        {C::kWriteResource,
         "WriteResource",
         {Arg("resource",
              {Byte("handle"), Byte("pad"), Code("type"), Word("id"), Word("size"), Rest("data")})},
         {}},
        {C::kDeleteResource,
         "DeleteResource",
         {Arg("resource", {Byte("handle"), Byte("flags"), Code("type"), Word("id")})},
         {}},
        {C::kCleanUpDatabase, "CleanUpDatabase", {Arg("database", kHandle)}, {}},
        {C::kResetSyncFlags, "ResetSyncFlags", {Arg("database", kHandle)}, {}},
        // DLP 1.0 handhelds take the first form; later ones the second, with the type.
        {C::kCallApplication,
         "CallApplication",
         {Arg("callV10",
              {Code("creator"), Word("action"), Word("paramSize"), BytesOf("params", "paramSize")}),
          Arg2("call", {Code("creator"), Code("type"), Word("action"), Dword("paramSize"),
                        Dword("reserved1"), Dword("reserved2"), BytesOf("params", "paramSize")})},
         {Arg("resultV10", {Word("action"), Word("resultCode"), Word("resultSize"),
                            BytesOf("result", "resultSize")}),
          Arg2("result", {Dword("resultCode"), Dword("resultSize"), Dword("reserved1"),
                          Dword("reserved2"), BytesOf("result", "resultSize")})}},
        {C::kAddSyncLogEntry, "AddSyncLogEntry", {Arg("entry", {Text("text")})}, {}},
        {C::kReadOpenDbInfo,
         "ReadOpenDBInfo",
         {Arg("database", kHandle)},
         {Arg("info", {Word("recordCount")})}},
        {C::kMoveCategory,
         "MoveCategory",
         {Arg("move", {Byte("handle"), Byte("fromCategory"), Byte("toCategory"), Byte("pad")})},
         {}},
        {C::kOpenConduit, "OpenConduit", {}, {}},
        {C::kEndOfSync, "EndOfSync", {Arg("status", {Word("status")})}, {}},
        {C::kResetRecordIndex, "ResetRecordIndex", {Arg("database", kHandle)}, {}},
        {C::kReadRecordIdList,
         "ReadRecordIDList",
         {Arg("query", {Byte("handle"), Byte("flags"), Word("startIndex"), Word("maxCount")})},
         {Arg("ids", {Word("count"), List("ids", "count", kRecordId)})}},
        {C::kReadNextRecInCategory,
         "ReadNextRecInCategory",
         {Arg("query", kInCategory)},
         {Arg("record", kRecord)}},
        {C::kReadNextModifiedRecInCategory,
         "ReadNextModifiedRecInCategory",
         {Arg("query", kInCategory)},
         {Arg("record", kRecord)}},
        {C::kReadAppPreference,
         "ReadAppPreference",
         {Arg("query", {Code("creator"), Word("id"), Word("maxSize"), Byte("flags"), Byte("pad")})},
         {Arg("preference", {Word("version"), Word("actualSize"), Word("dataSize"),
                             BytesOf("data", "dataSize")})}},
        {C::kWriteAppPreference,
         "WriteAppPreference",
         {Arg("preference", {Code("creator"), Word("id"), Word("version"), Word("dataSize"),
                             Byte("flags"), Byte("pad"), BytesOf("data", "dataSize")})},
         {}},
        {C::kReadNetSyncInfo,
         "ReadNetSyncInfo",
         {},
         {Arg("netSyncInfo", Join({Byte("lanSyncOn"), Byte("reserved1")}, kNetSyncInfo))}},
        {C::kWriteNetSyncInfo,
         "WriteNetSyncInfo",
         {Arg("netSyncInfo", Join({Byte("modifiedFields"), Byte("lanSyncOn")}, kNetSyncInfo))},
         {}},
        {C::kReadFeature,
         "ReadFeature",
         {Arg("feature", {Code("creator"), Word("number")})},
         {Arg("feature", {Dword("value")})}},
        {C::kFindDb,
         "FindDB",
         {Arg("byName", {Byte("options"), Byte("cardNo"), Text("name")}),
          Arg2("byHandle", {Byte("options"), Byte("handle")}),
          Arg3("byType", {Byte("options"), Byte("searchFlags"), Code("type"), Code("creator")})},
         {Arg("database", {Byte("cardNo"), Byte("pad"), Dword("localId"), Dword("openRef"),
                           Sized("info", kDbInfo)}),
          Arg2("sizes", {Dword("recordCount"), Dword("totalBytes"), Dword("dataBytes"),
                         Dword("appBlockSize"), Dword("sortBlockSize"), Dword("maxRecordSize")})}},
        {C::kSetDbInfo,
         "SetDBInfo",
         {Arg("info", {Byte("handle"), Byte("pad"), Word("clearFlags"), Word("setFlags"),
                       Word("version"), Date("creationDate"), Date("modificationDate"),
                       Date("backupDate"), Code("type"), Code("creator"), Text("name")})},
         {}},
        {C::kExpSlotEnumerate,
         "ExpSlotEnumerate",
         {},
         {Arg("slots", {Word("count"), List("slots", "count", kSlotRef)})}},
        {C::kExpCardPresent, "ExpCardPresent", {Arg("slot", kSlotRef)}, {}},
        {C::kExpCardInfo,
         "ExpCardInfo",
         {Arg("slot", kSlotRef)},
         {Arg("card", {Dword("capabilities"), Word("stringCount"), Rest("strings")})}},
        {C::kVfsGetDefaultDirectory,
         "VFSGetDefaultDirectory",
         {Arg("query", {Word("volRefNum"), Text("fileType")})},
         {Arg("directory", {Word("pathLength"), TextOf("path", "pathLength")})}},
        {C::kVfsFileCreate, "VFSFileCreate", {Arg("file", kVolumePath)}, {}},
        {C::kVfsFileOpen,
         "VFSFileOpen",
         {Arg("file", {Word("volRefNum"), Word("openMode"), Text("path")})},
         {Arg("opened", kFileRef)}},
        {C::kVfsFileClose, "VFSFileClose", {Arg("file", kFileRef)}, {}},
        {C::kVfsFileWrite,
         "VFSFileWrite",
         {Arg("write", {Dword("fileRef"), Dword("count"), Rest("data")})},
         {Arg("written", {Dword("count")})}},
        {C::kVfsFileRead,
         "VFSFileRead",
         {Arg("read", {Dword("fileRef"), Dword("count")})},
         {Arg("data", {Dword("count"), Rest("data")})}},
        {C::kVfsFileDelete, "VFSFileDelete", {Arg("file", kVolumePath)}, {}},
        {C::kVfsFileGetAttributes,
         "VFSFileGetAttributes",
         {Arg("file", kFileRef)},
         {Arg("attributes", {Dword("attributes")})}},
        {C::kVfsFileGetDate,
         "VFSFileGetDate",
         {Arg("file", {Dword("fileRef"), Word("whichDate")})},
         {Arg("date", {Dword("date")})}},
        {C::kVfsFileSetDate,
         "VFSFileSetDate",
         {Arg("date", {Dword("fileRef"), Word("whichDate"), Dword("date")})},
         {}},
        {C::kVfsDirCreate, "VFSDirCreate", {Arg("directory", kVolumePath)}, {}},
        {C::kVfsDirEntryEnumerate,
         "VFSDirEntryEnumerate",
         {Arg("query", {Dword("dirRef"), Dword("iterator"), Dword("bufferSize")})},
         {Arg("entries",
              {Dword("iterator"), Dword("count"), List("entries", "count", kDirEntry)})}},
        {C::kVfsVolumeEnumerate,
         "VFSVolumeEnumerate",
         {},
         {Arg("volumes", {Word("count"), List("volumes", "count", kVolumeRef)})}},
        {C::kVfsVolumeInfo,
         "VFSVolumeInfo",
         {Arg("volume", kVolumeRef)},
         {Arg("info",
              {Dword("attributes"), Code("fsType"), Code("fsCreator"), Dword("mountClass"),
               Word("slotLibRefNum"), Word("slotRefNum"), Code("mediaType"), Dword("reserved")})}},
        {C::kVfsVolumeGetLabel,
         "VFSVolumeGetLabel",
         {Arg("volume", kVolumeRef)},
         {Arg("label", {Text("label")})}},
        {C::kVfsVolumeSize,
         "VFSVolumeSize",
         {Arg("volume", kVolumeRef)},
         {Arg("size", {Dword("usedBytes"), Dword("totalBytes")})}},
        {C::kVfsFileSize, "VFSFileSize", {Arg("file", kFileRef)}, {Arg("size", {Dword("size")})}},
    };
}

const SDlpArgSpec* FindArg(const std::vector<SDlpArgSpec>& args, std::uint8_t id) {
    for (const SDlpArgSpec& arg : args) {
        if (arg.m_bId == id) {
            return &arg;
        }
    }
    return nullptr;
}

} // namespace

const SDlpArgSpec* SDlpCallSpec::RequestArg(std::uint8_t id) const {
    return FindArg(m_request, id);
}

const SDlpArgSpec* SDlpCallSpec::ResponseArg(std::uint8_t id) const {
    return FindArg(m_response, id);
}

const SDlpCallSpec* FindDlpCall(std::uint8_t command) {
    static const std::map<std::uint8_t, SDlpCallSpec> calls = [] {
        std::map<std::uint8_t, SDlpCallSpec> byCommand;
        for (SDlpCallSpec& call : BuildCalls()) {
            // The expansion slot and VFS calls came with DLP 1.2 (Palm OS 4).
            if (call.m_bCommand >= DlpCommand::kExpSlotEnumerate) {
                call.m_wSinceVersion = kDlpVersion12;
            }
            byCommand.emplace(call.m_bCommand, std::move(call));
        }
        return byCommand;
    }();
    const auto found = calls.find(command);
    return found == calls.end() ? nullptr : &found->second;
}

std::string DlpCallName(std::uint8_t command) {
    if (const SDlpCallSpec* call = FindDlpCall(command)) {
        return call->m_pszName;
    }
    char text[32];
    std::snprintf(text, sizeof text, "unknown call 0x%02X", command);
    return text;
}

std::string DlpVersionText(std::uint16_t version) {
    return "DLP " + std::to_string(version >> 8) + "." + std::to_string(version & 0xff);
}

std::string DlpErrorName(std::uint16_t code) {
    static constexpr std::array<const char*, 22> kNames = {"none",
                                                           "system error",
                                                           "illegal request",
                                                           "out of memory",
                                                           "bad parameter",
                                                           "not found",
                                                           "no database open",
                                                           "database open",
                                                           "too many open databases",
                                                           "already exists",
                                                           "cannot open",
                                                           "record deleted",
                                                           "record busy",
                                                           "not supported",
                                                           "unused",
                                                           "read only",
                                                           "not enough space",
                                                           "limit exceeded",
                                                           "sync cancelled",
                                                           "bad argument wrapper",
                                                           "argument missing",
                                                           "bad argument size"};
    char text[48];
    if (code < kNames.size()) {
        return kNames[code];
    }
    std::snprintf(text, sizeof text, "handheld error 0x%04X", code);
    return text;
}
