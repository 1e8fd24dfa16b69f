#include "desktop/storage/DeleteConfirmText.h"

namespace {

constexpr const char* kWarning =
    "Deleteing this file will remove it from your handheld device, and may interfere with the "
    "normal operations of one or more applications.";
constexpr const char* kShortcutHint =
    "If you want to simply move it back to Unfiled, tap \"Delete Shortcut\".";

} // namespace

std::string ConfirmDeleteText() {
    return std::string(kWarning) + "\n\n" + kShortcutHint;
}

std::string DeleteFilesQuestion(std::size_t count) {
    return std::string(kWarning) + "\n\nDelete " + std::to_string(count) +
           (count == 1 ? " file" : " files") + " from the handheld?";
}
