#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry/NameCompare.h"
#include "platform/registry/SRegistryValue.h"

// The keys and values of one registry file in memory. A key is named by the path of key names
// below the root ({"Software", "Orvane", "User"}); the empty path is the root itself. Names
// compare without regard to case and keep the case they were created with. Names are not
// checked here: the reader and CRegistryKey do that.
class CRegistryTree {
public:
    using KeyPath = std::vector<std::string>;
    using KeyVisitor =
        std::function<void(const KeyPath& path, const std::vector<SRegistryValue>& values)>;

    CRegistryTree();
    ~CRegistryTree();
    CRegistryTree(CRegistryTree&&) noexcept;
    CRegistryTree& operator=(CRegistryTree&&) noexcept;

    bool KeyExists(const KeyPath& path) const;
    // Creates the key and every missing parent; returns false when it existed already.
    bool CreateKey(const KeyPath& path);
    // Removes the key with all its subkeys; false when there is no such key. The root stays.
    bool DeleteKey(const KeyPath& path);

    // The key's subkey names in case-insensitive alphabetical order; empty for a missing key.
    std::vector<std::string> SubkeyNames(const KeyPath& path) const;
    // The key's values in case-insensitive alphabetical order of their names; nothing for a
    // missing key.
    std::optional<std::vector<SRegistryValue>> Values(const KeyPath& path) const;
    std::optional<SRegistryValue> FindValue(const KeyPath& path, std::string_view name) const;
    // Sets a value of an existing key (false when the key is missing). A value that exists
    // already keeps the case of its name.
    bool SetValue(const KeyPath& path, SRegistryValue value);
    // False when the key or the value is missing.
    bool DeleteValue(const KeyPath& path, std::string_view name);

    // Every key below the root, parents before children, siblings alphabetically; the root
    // itself first when it holds values.
    void VisitKeys(const KeyVisitor& visit) const;

private:
    using ValueData = decltype(SRegistryValue::data);
    struct SNode {
        std::map<std::string, ValueData, CNameLessNoCase> values;
        std::map<std::string, std::unique_ptr<SNode>, CNameLessNoCase> children;
    };

    const SNode* Find(const KeyPath& path) const;
    SNode* Find(const KeyPath& path);
    static std::vector<SRegistryValue> ValueList(const SNode& node);
    static void VisitChildren(const SNode& node, KeyPath& path, const KeyVisitor& visit);

    std::unique_ptr<SNode> m_root;
};
