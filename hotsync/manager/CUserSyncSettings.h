#pragma once

#include <cstdint>
#include <optional>
#include <string>

// A user's HotSync settings, kept in "HotSync.conf" in the user's folder: the permanent sync
// action, the temporary one for the next HotSync only, and the device of the last HotSync.
// One "key = value" a line (permanent-action, temporary-action, device); '#' starts a comment.
class CUserSyncSettings {
public:
    static constexpr const char* kFileName = "HotSync.conf";

    std::int32_t m_nPermanentAction = 0;
    std::optional<std::int32_t> m_temporaryAction;
    std::string m_strDevice;

    // The action of the next HotSync: the temporary one when set.
    std::int32_t NextAction() const { return m_temporaryAction.value_or(m_nPermanentAction); }

    // Defaults when the file is missing; throws CHotSyncFailure naming the file and line when
    // it cannot be read.
    static CUserSyncSettings Load(const std::string& userFolder);
    // Written atomically; throws on failure.
    void Save(const std::string& userFolder) const;
};
