#include "hotsync/manager/SyncActionWords.h"

#include <utility>

#include "hotsync/syncmgr/ConduitInterface.h"

namespace {

const std::pair<const char*, std::int32_t> kActions[] = {
    {"synchronize", kSyncActionSynchronize},
    {"slow", kSyncActionSlowSync},
    {"handheld", kSyncActionHandheldOverwrites},
    {"desktop", kSyncActionDesktopOverwrites},
    {"nothing", kSyncActionDoNothing}};

} // namespace

std::optional<std::int32_t> SyncActionWords::Parse(const std::string& word) {
    for (const auto& [name, action] : kActions) {
        if (word == name) {
            return action;
        }
    }
    return std::nullopt;
}

std::string SyncActionWords::Word(std::int32_t action) {
    for (const auto& [name, value] : kActions) {
        if (value == action) {
            return name;
        }
    }
    return std::to_string(action);
}
