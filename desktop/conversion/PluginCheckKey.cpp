/*
 * Computes the two values that decide whether a kept check still holds: the metadata of a module's
 * file, from one stat call, and a digest of the registry, fed key by key into a running hash.
 * CheckPluginModules compares both for equality, so the digest also depends on the order in which
 * the tree visits its keys and values and on the exact text they are formatted to.
 */
#include "desktop/conversion/PluginCheckKey.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>

#include "platform/registry/NameCompare.h"
#include "platform/registry/RegistryNames.h"
#include "platform/registry/RegistryText.h"

namespace {

bool IsDesktopOwnKey(const CRegistryTree::KeyPath& path) {
    static const CRegistryTree::KeyPath ownKeys[] = {{"Software", "Orvane", "Assoc"},
                                                     {"Software", "Orvane", "User"}};
    for (const CRegistryTree::KeyPath& own : ownKeys) {
        // The size test comes first because std::equal reads as many parts of path as own has.
        // Whole parts are compared: Software\Orvane\Assoc\X matches, Software\Orvane and
        // Software\Orvane\Assoc2 do not.
        if (path.size() >= own.size() && std::equal(own.begin(), own.end(), path.begin(),
                                                    [](const std::string& a, const std::string& b) {
                                                        return NamesEqualNoCase(a, b);
                                                    })) {
            return true;
        }
    }
    return false;
}

// 64-bit FNV-1a: a change of the settings is what it must see, not an adversary.
class CDigest {
public:
    void Add(std::string_view bytes) {
        for (const char c : bytes) {
            // Without the cast, a byte from 0x80 up would be sign-extended where char is signed
            // and would flip the upper bits too.
            m_value = (m_value ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
        }
        // Without this step "ab" then "c" would give the same digest as "a" then "bc".
        m_value = (m_value ^ 0xFFu) * 0x100000001b3ULL; // ends the field
    }
    std::string Text() const {
        char text[17];
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(m_value));
        return text;
    }

private:
    std::uint64_t m_value = 0xcbf29ce484222325ULL;
};

std::int64_t Nanoseconds(const timespec& time) {
    return static_cast<std::int64_t>(time.tv_sec) * 1000000000 + time.tv_nsec;
}

} // namespace

bool SModuleIdentity::IsRegularFile() const {
    return type == S_IFREG;
}

SModuleIdentity ModuleIdentity(const std::string& path) {
    struct stat info {};
    // Every failure of stat, not only a missing file, gives the identity with type 0, so two
    // failed calls compare equal.
    if (::stat(path.c_str(), &info) != 0) {
        return {};
    }
    return {static_cast<std::uint32_t>(info.st_mode & S_IFMT),
            static_cast<std::uint64_t>(info.st_dev),
            static_cast<std::uint64_t>(info.st_ino),
            static_cast<std::uint64_t>(info.st_size),
            Nanoseconds(info.st_mtim),
            Nanoseconds(info.st_ctim)};
}

std::string SettingsFingerprint(const CRegistryTree& registry) {
    CDigest digest;
    registry.VisitKeys(
        [&](const CRegistryTree::KeyPath& path, const std::vector<SRegistryValue>& values) {
            // Leaves out this key alone; keys below it are caught by the same prefix test.
            if (IsDesktopOwnKey(path)) {
                return;
            }
            digest.Add(JoinRegistryKeyPath(path));
            for (const SRegistryValue& value : values) {
                digest.Add(FormatRegistryValueLine(value));
            }
        });
    return digest.Text();
}
