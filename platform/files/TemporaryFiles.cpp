#include "platform/files/TemporaryFiles.h"

#include <climits>
#include <filesystem>
#include <random>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/files/FolderFiles.h"

namespace fs = std::filesystem;

namespace {

// What a suffix is made of, as mkstemp makes it (ASCII, whatever the locale).
constexpr std::string_view kSuffixLetters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::string_view kMark = kTemporaryMark;
// The whole name of the short form, ".ovtmp.SUFFIX".
constexpr std::size_t kShortNameLength = kMark.size() + kTemporarySuffixLength;

std::string RandomSuffix() {
    thread_local std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, kSuffixLetters.size() - 1);
    std::string suffix(kTemporarySuffixLength, ' ');
    for (char& c : suffix) {
        c = kSuffixLetters[pick(generator)];
    }
    return suffix;
}

// Whether the name ends in the mark and a suffix; what comes before the mark is left in `head`.
bool EndsInMarkAndSuffix(std::string_view name, std::string_view& head) {
    if (name.size() < kShortNameLength) {
        return false;
    }
    const std::string_view suffix = name.substr(name.size() - kTemporarySuffixLength);
    const std::string_view mark = name.substr(name.size() - kShortNameLength, kMark.size());
    if (mark != kMark || suffix.find_first_not_of(kSuffixLetters) != std::string_view::npos) {
        return false;
    }
    head = name.substr(0, name.size() - kShortNameLength);
    return true;
}

// Whether the name is that of a temporary file of a file named `target`.
bool IsTemporaryFileNameOf(std::string_view name, std::string_view target) {
    std::string_view head;
    return EndsInMarkAndSuffix(name, head) && head.size() == target.size() + 1 &&
           head.front() == '.' && head.substr(1) == target;
}

} // namespace

std::string TemporaryPathFor(const std::string& path, const std::string& suffix) {
    const std::size_t nameStart = path.rfind('/') + 1; // 0 without a folder
    const std::string folder = path.substr(0, nameStart);
    const std::string_view name = std::string_view(path).substr(nameStart);
    if (1 + name.size() + kMark.size() + suffix.size() <= NAME_MAX) {
        return folder + "." + std::string(name) + kTemporaryMark + suffix;
    }
    return folder + kTemporaryMark + suffix;
}

std::string NewTemporaryPathFor(const std::string& path) {
    return TemporaryPathFor(path, RandomSuffix());
}

bool IsTemporaryFileName(const std::string& name) {
    std::string_view head;
    if (!EndsInMarkAndSuffix(name, head)) {
        return false;
    }
    // The short form's mark starts the name itself; the long one has a name before it.
    return name.size() == kShortNameLength || (head.size() >= 2 && head.front() == '.');
}

std::string ReplacedFileName(const std::string& temporaryName) {
    std::string_view head;
    if (!IsTemporaryFileName(temporaryName) || !EndsInMarkAndSuffix(temporaryName, head) ||
        head.empty()) {
        return {};
    }
    return std::string(head.substr(1));
}

std::size_t RemoveStaleTemporaryFilesOf(const std::string& path) {
    const std::string target = path.substr(path.rfind('/') + 1);
    return RemoveFilesWhere(FolderOf(path), [&](const std::string& name) {
        return IsTemporaryFileNameOf(name, target);
    });
}

std::size_t RemoveStaleTemporaryFiles(const std::string& folder) {
    return RemoveFilesWhere(folder, IsTemporaryFileName);
}

std::size_t RemoveStaleTemporaryFilesBelow(const std::string& folder) {
    std::vector<fs::path> stale;
    std::error_code ec;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file(ec) && !it->is_symlink(ec) &&
            IsTemporaryFileName(it->path().filename().string())) {
            stale.push_back(it->path());
        }
    }
    std::size_t removed = 0;
    for (const fs::path& path : stale) {
        removed += fs::remove(path, ec) ? 1 : 0;
    }
    return removed;
}
