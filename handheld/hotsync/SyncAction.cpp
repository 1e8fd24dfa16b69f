#include "handheld/hotsync/SyncAction.h"

#include <utility>

namespace {

const std::pair<const char*, std::int32_t> kActions[] = {
    {"synchronize", SyncAction::kSynchronize},
    {"slow", SyncAction::kSlow},
    {"handheld", SyncAction::kHandheldOverwrites},
    {"desktop", SyncAction::kDesktopOverwrites},
    {"nothing", SyncAction::kNothing}};

} // namespace

std::optional<std::int32_t> SyncAction::Parse(const std::string& word) {
    for (const auto& [name, action] : kActions) {
        if (word == name) {
            return action;
        }
    }
    return std::nullopt;
}

std::string SyncAction::Word(std::int32_t action) {
    for (const auto& [name, value] : kActions) {
        if (value == action) {
            return name;
        }
    }
    return std::to_string(action);
}
