#include "hotsync/manager/NetDatabaseList.h"

#include <cstdio>
#include <ctime>

#include "handheld/pdb/CPalmDatabase.h"
#include "hotsync/dlp/CDlpProtocolError.h"
#include "hotsync/dlp/DlpCalls.h"
#include "palm/DisplayText.h"
#include "palm/EscapedText.h"
#include "palm/FourCharCode.h"
#include "palm/PalmDate.h"

namespace {

struct SAttributeName {
    std::uint16_t m_wBit;
    const char* m_pszName;
};

constexpr SAttributeName kAttributeNames[] = {
    {PalmDbAttr::kResource, "resource"},
    {PalmDbAttr::kReadOnly, "read-only"},
    {PalmDbAttr::kAppInfoDirty, "appinfo-dirty"},
    {PalmDbAttr::kBackup, "backup"},
    {PalmDbAttr::kOkToInstallNewer, "install-newer"},
    {PalmDbAttr::kResetAfterInstall, "reset-after-install"},
    {PalmDbAttr::kCopyPrevention, "copy-prevention"},
    {PalmDbAttr::kStream, "stream"},
    {PalmDbAttr::kHidden, "hidden"},
    {PalmDbAttr::kLaunchableData, "launchable"},
    {PalmDbAttr::kOpen, "open"},
};

std::vector<std::string> AttributeNames(std::uint16_t attributes) {
    std::vector<std::string> names;
    for (const SAttributeName& attribute : kAttributeNames) {
        if ((attributes & attribute.m_wBit) != 0) {
            names.emplace_back(attribute.m_pszName);
        }
    }
    return names;
}

// A Palm date as "YYYY-MM-DD hh:mm:ss" (the handheld's local time), or "none".
std::string DateText(std::uint32_t palmDate) {
    if (palmDate == 0) {
        return "none";
    }
    // Palm dates count local time; shown as they are, without a zone.
    const std::time_t unix = static_cast<std::time_t>(palmDate) - kPalmEpochOffset;
    std::tm parts{};
    ::gmtime_r(&unix, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
    return text;
}

std::vector<SNetDatabase> WithSizes(CDlpSession& session,
                                    const std::vector<SDlpDatabaseInfo>& listing, bool rom) {
    std::vector<SNetDatabase> databases;
    for (const SDlpDatabaseInfo& info : listing) {
        SNetDatabase db{info, rom};
        const SDlpResult found = session.TryCall(
            DlpCommand::kFindDb, {{DlpArg::kFirst, CDlpFields()
                                                       .SetNumber("options", DlpFindOptions::kSizes)
                                                       .SetText("name", info.m_strName)}});
        if (const auto sizes = found.m_args.find(DlpArg::kSecond);
            found.m_wError == DlpError::kNone && sizes != found.m_args.end()) {
            db.m_dwEntries = sizes->second.Number("recordCount");
            db.m_dwBytes = sizes->second.Number("totalBytes");
        }
        databases.push_back(std::move(db));
    }
    return databases;
}

} // namespace

std::vector<SNetDatabase> ListNetDatabases(CDlpSession& session, bool rom) {
    std::vector<SNetDatabase> databases =
        WithSizes(session, session.ListDatabases(DlpListFlags::kRam), false);
    if (rom) {
        const std::vector<SNetDatabase> inRom =
            WithSizes(session, session.ListDatabases(DlpListFlags::kRom), true);
        databases.insert(databases.end(), inRom.begin(), inRom.end());
    }
    return databases;
}

std::vector<SDlpDatabaseInfo> ListAllDatabases(CDlpSession& session) {
    std::vector<SDlpDatabaseInfo> all = session.ListDatabases(DlpListFlags::kRam);
    const std::vector<SDlpDatabaseInfo> rom = session.ListDatabases(DlpListFlags::kRom);
    all.insert(all.end(), rom.begin(), rom.end());
    return all;
}

nlohmann::json DatabasesJson(const std::vector<SNetDatabase>& databases) {
    nlohmann::json list = nlohmann::json::array();
    for (const SNetDatabase& db : databases) {
        const SDlpDatabaseInfo& info = db.m_info;
        list.push_back({{"name", DisplayText(info.m_strName)},
                        {"storage", db.m_bRom ? "rom" : "ram"},
                        {"type", PalmCodeOrHex(info.m_dwType)},
                        {"creator", PalmCodeOrHex(info.m_dwCreator)},
                        {"attributes", AttributeNames(info.m_wAttributes)},
                        {"version", info.m_wVersion},
                        {"modificationNumber", info.m_dwModificationNumber},
                        {"created", DateText(info.m_dwCreationDate)},
                        {"modified", DateText(info.m_dwModificationDate)},
                        {"backedUp", DateText(info.m_dwBackupDate)},
                        {"entries", db.m_dwEntries},
                        {"size", db.m_dwBytes}});
    }
    return list;
}

void PrintDatabases(const std::vector<SNetDatabase>& databases) {
    std::printf("%-32s %-4s %-4s %-4s %-19s %7s %10s  %s\n", "NAME", "AT", "TYPE", "CRTR",
                "MODIFIED", "ENTRIES", "SIZE", "ATTRIBUTES");
    for (const SNetDatabase& db : databases) {
        std::string attributes;
        for (const std::string& name : AttributeNames(db.m_info.m_wAttributes)) {
            attributes += (attributes.empty() ? "" : ",") + name;
        }
        std::printf("%-32s %-4s %-4s %-4s %-19s %7u %10u  %s\n",
                    TerminalName(db.m_info.m_strName).c_str(), db.m_bRom ? "ROM" : "RAM",
                    EscapedText(PalmCodeOrHex(db.m_info.m_dwType)).c_str(),
                    EscapedText(PalmCodeOrHex(db.m_info.m_dwCreator)).c_str(),
                    DateText(db.m_info.m_dwModificationDate).c_str(), db.m_dwEntries, db.m_dwBytes,
                    attributes.c_str());
    }
}

bool IsNameTyped(const std::string& handheldName, const std::string& typed) {
    return DisplayText(handheldName) == DisplayText(typed) || TerminalName(handheldName) == typed;
}
