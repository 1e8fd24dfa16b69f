/*
 * Reads and writes application preferences as resources of two databases, chosen by a flag in the
 * call. The creator serves as the resource type and the preference's id as the resource id, and
 * the data begins with a two-byte version. Reading works on what Find returns; writing changes
 * such a database in memory, or builds a new one, and hands it whole to Store, so nothing is kept
 * here between calls.
 */
#include "handheld/dlpserver/CDevicePreferenceCalls.h"

#include <algorithm>

#include "hotsync/dlp/DlpCalls.h"
#include "palm/BigEndian.h"
#include "palm/FourCharCode.h"

namespace {

namespace C = DlpCommand;
namespace E = DlpError;

// The flag of a preference a HotSync backs up.
constexpr std::uint32_t kBackedUp = 0x80;
// The version is a big-endian word in front of the value and is not counted in the sizes reported
// to the desktop.
constexpr std::size_t kVersionSize = 2;

// Only bit 0x80 counts: flags 0x80 and 0x81 choose the saved database, 0x01 the unsaved one.
// Reading and writing both choose through here, so a preference is found only under the flag it
// was written with.
const char* PreferenceDatabase(const CDlpFields& arg) {
    return (arg.Number("flags") & kBackedUp) != 0 ? "Saved Preferences" : "Unsaved Preferences";
}

} // namespace

std::optional<SDlpResult> CDevicePreferenceCalls::Answer(std::uint8_t command,
                                                         const DlpCallArgs& args) {
    switch (command) {
    case C::kReadAppPreference:
        return ReadPreference(args);
    case C::kWriteAppPreference:
        return WritePreference(args);
    default:
        return std::nullopt;
    }
}

SDlpResult CDevicePreferenceCalls::ReadPreference(const DlpCallArgs& args) {
    const CDlpFields& query = RequiredArg(args, DlpArg::kFirst);
    const std::optional<CPalmDatabase> db = m_databases.Find(PreferenceDatabase(query));
    const CPalmResource* preference =
        !db || !db->IsResourceDatabase()
            ? nullptr
            : db->FindResource(query.Number("creator"),
                               static_cast<std::uint16_t>(query.Number("id")));
    // A missing database, one of the wrong kind, a missing resource and one too short for its
    // version all give the same answer.
    if (preference == nullptr || preference->m_data.size() < kVersionSize) {
        FailDlpCall(E::kNotFound);
    }
    const std::vector<std::uint8_t>& stored = preference->m_data;
    const std::size_t size = stored.size() - kVersionSize;
    // The desktop's limit cuts the data but not the size reported: for 12 stored bytes and a
    // maxSize of 4, actualSize is 10 and 4 bytes follow the version.
    const std::size_t given = std::min<std::size_t>(size, query.Number("maxSize"));
    return FirstArgAnswer(
        CDlpFields()
            .SetNumber("version", LoadBe16(stored.data()))
            .SetNumber("actualSize", static_cast<std::uint32_t>(size))
            .SetBytes("data", {stored.begin() + kVersionSize,
                               stored.begin() + static_cast<long>(kVersionSize + given)}));
}

SDlpResult CDevicePreferenceCalls::WritePreference(const DlpCallArgs& args) {
    const CDlpFields& write = RequiredArg(args, DlpArg::kFirst);
    const char* name = PreferenceDatabase(write);
    CPalmDatabase db;
    if (std::optional<CPalmDatabase> existing = m_databases.Find(name)) {
        if (!existing->IsResourceDatabase()) {
            FailDlpCall(E::kBadParameter); // a database of that name that cannot hold them
        }
        db = std::move(*existing);
    } else {
        // The first preference written creates its database, and only the saved one carries the
        // backup attribute.
        db.m_strName = name;
        db.m_dwType = PalmCode("sprf");
        db.m_dwCreator = PalmCode("psys");
        db.m_wAttributes = PalmDbAttr::kResource | PalmDbAttr::kHidden |
                           ((write.Number("flags") & kBackedUp) != 0 ? PalmDbAttr::kBackup : 0);
    }
    CPalmResource preference;
    preference.m_dwType = write.Number("creator");
    preference.m_wId = static_cast<std::uint16_t>(write.Number("id"));
    CBigEndianWriter data;
    data.WriteWord(static_cast<std::uint16_t>(write.Number("version")));
    data.WriteBytes(write.Bytes("data"));
    preference.m_data = data.Take();
    // An earlier value under the same creator and id is replaced, so rewriting a preference adds
    // no second entry.
    const auto same =
        std::find_if(db.m_resources.begin(), db.m_resources.end(), [&](const CPalmResource& r) {
            return r.m_dwType == preference.m_dwType && r.m_wId == preference.m_wId;
        });
    if (same != db.m_resources.end()) {
        *same = std::move(preference);
    } else {
        db.m_resources.push_back(std::move(preference));
    }
    // Until this call only the local database has changed; if Store refuses it, the call fails
    // with that error.
    m_databases.Store(std::move(db));
    return {};
}
