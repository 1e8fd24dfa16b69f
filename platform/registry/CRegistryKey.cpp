#include "platform/registry/CRegistryKey.h"

#include <system_error>

#include "platform/registry/RegistryNames.h"
#include "platform/registry/RegistryText.h"

CRegistryKey::CRegistryKey() : CRegistryKey(RegistryFilePath()) {}

CRegistryKey::CRegistryKey(std::string filePath) : m_file(std::move(filePath)) {}

ERegResult CRegistryKey::Fail(ERegResult result, std::string text) const {
    m_lastError = std::move(text);
    return result;
}

ERegResult CRegistryKey::ParsePath(std::string_view subkey, KeyPath& path) const {
    auto names = SplitRegistryKeyPath(subkey);
    if (!names) {
        return Fail(ERegResult::InvalidName, "invalid registry key " + std::string(subkey));
    }
    path = std::move(*names);
    return ERegResult::Success;
}

ERegResult CRegistryKey::Load(CRegistryTree& tree) const {
    try {
        tree = m_file.Load();
        return ERegResult::Success;
    } catch (const CRegistryFormatError& error) {
        return Fail(ERegResult::FileMalformed, error.what());
    } catch (const std::system_error& error) {
        return Fail(ERegResult::FileError, error.what());
    }
}

ERegResult CRegistryKey::Update(const std::function<ERegResult(CRegistryTree&)>& change) {
    ERegResult result = ERegResult::Success;
    try {
        m_file.Update([&](CRegistryTree& tree) {
            result = change(tree);
            return result == ERegResult::Success;
        });
        return result;
    } catch (const CRegistryFormatError& error) {
        return Fail(ERegResult::FileMalformed, error.what());
    } catch (const std::system_error& error) {
        return Fail(ERegResult::FileError, error.what());
    }
}

ERegResult CRegistryKey::LoadForPath(std::string_view subkey, KeyPath& path,
                                     CRegistryTree& tree) const {
    const ERegResult parsed = ParsePath(subkey, path);
    return parsed == ERegResult::Success ? Load(tree) : parsed;
}

ERegResult CRegistryKey::Create(std::string_view subkey) {
    KeyPath path;
    CRegistryTree tree;
    if (const ERegResult loaded = LoadForPath(subkey, path, tree); loaded != ERegResult::Success) {
        return loaded;
    }
    // An existing key needs no write, and so no write access.
    if (!tree.KeyExists(path)) {
        const ERegResult created = Update([&](CRegistryTree& latest) {
            latest.CreateKey(path);
            return ERegResult::Success;
        });
        if (created != ERegResult::Success) {
            return created;
        }
    }
    m_openKey = std::move(path);
    return ERegResult::Success;
}

ERegResult CRegistryKey::Open(std::string_view subkey) {
    KeyPath path;
    CRegistryTree tree;
    if (const ERegResult loaded = LoadForPath(subkey, path, tree); loaded != ERegResult::Success) {
        return loaded;
    }
    if (!tree.KeyExists(path)) {
        return Fail(ERegResult::NotFound, "no registry key " + std::string(subkey));
    }
    m_openKey = std::move(path);
    return ERegResult::Success;
}

void CRegistryKey::Close() {
    m_openKey.reset();
}

std::string CRegistryKey::OpenKeyPath() const {
    return m_openKey ? JoinRegistryKeyPath(*m_openKey) : std::string();
}

bool CRegistryKey::KeyExists(std::string_view subkey) const {
    KeyPath path;
    CRegistryTree tree;
    return LoadForPath(subkey, path, tree) == ERegResult::Success && tree.KeyExists(path);
}

ERegResult CRegistryKey::DeleteKey(std::string_view subkey) {
    KeyPath path;
    if (const ERegResult parsed = ParsePath(subkey, path); parsed != ERegResult::Success) {
        return parsed;
    }
    if (path.empty()) {
        return Fail(ERegResult::InvalidName, "the registry's root cannot be deleted");
    }
    return Update([&](CRegistryTree& tree) {
        return tree.DeleteKey(path)
                   ? ERegResult::Success
                   : Fail(ERegResult::NotFound, "no registry key " + std::string(subkey));
    });
}

ERegResult CRegistryKey::LoadOpenKey(CRegistryTree& tree) const {
    if (!m_openKey) {
        return Fail(ERegResult::NotOpen, "no registry key is open");
    }
    if (const ERegResult loaded = Load(tree); loaded != ERegResult::Success) {
        return loaded;
    }
    if (!tree.KeyExists(*m_openKey)) {
        return Fail(ERegResult::NotFound, "registry key " + OpenKeyPath() + " is gone");
    }
    return ERegResult::Success;
}

ERegResult CRegistryKey::ReadValue(std::string_view name, SRegistryValue& value) const {
    CRegistryTree tree;
    if (const ERegResult loaded = LoadOpenKey(tree); loaded != ERegResult::Success) {
        return loaded;
    }
    std::optional<SRegistryValue> found = tree.FindValue(*m_openKey, name);
    if (!found) {
        return Fail(ERegResult::NotFound, "no value \"" + std::string(name) + "\"");
    }
    value = std::move(*found);
    return ERegResult::Success;
}

ERegResult CRegistryKey::ReadString(std::string_view name, std::string& value,
                                    std::size_t maxLength) const {
    SRegistryValue found;
    if (const ERegResult read = ReadValue(name, found); read != ERegResult::Success) {
        return read;
    }
    const auto* text = std::get_if<std::string>(&found.data);
    if (text == nullptr) {
        return Fail(ERegResult::WrongType, "value \"" + std::string(name) + "\" is a number");
    }
    if (text->size() > maxLength) {
        return Fail(ERegResult::MoreData, "value \"" + std::string(name) + "\" is too long");
    }
    value = *text;
    return ERegResult::Success;
}

ERegResult CRegistryKey::ReadDword(std::string_view name, std::uint32_t& value) const {
    SRegistryValue found;
    if (const ERegResult read = ReadValue(name, found); read != ERegResult::Success) {
        return read;
    }
    const auto* number = std::get_if<std::uint32_t>(&found.data);
    if (number == nullptr) {
        return Fail(ERegResult::WrongType, "value \"" + std::string(name) + "\" is a string");
    }
    value = *number;
    return ERegResult::Success;
}

ERegResult CRegistryKey::WriteValue(SRegistryValue value) {
    if (!m_openKey) {
        return Fail(ERegResult::NotOpen, "no registry key is open");
    }
    if (!IsValidRegistryValueName(value.name)) {
        return Fail(ERegResult::InvalidName, "invalid value name \"" + value.name + "\"");
    }
    return Update([&](CRegistryTree& tree) {
        return tree.SetValue(*m_openKey, std::move(value))
                   ? ERegResult::Success
                   : Fail(ERegResult::NotFound, "registry key " + OpenKeyPath() + " is gone");
    });
}

ERegResult CRegistryKey::WriteString(std::string_view name, std::string_view value) {
    if (!IsValidRegistryString(value)) {
        return Fail(ERegResult::InvalidData, "a registry string cannot hold CR, LF or NUL");
    }
    return WriteValue({std::string(name), std::string(value)});
}

ERegResult CRegistryKey::WriteDword(std::string_view name, std::uint32_t value) {
    return WriteValue({std::string(name), value});
}

ERegResult CRegistryKey::DeleteValue(std::string_view name) {
    if (!m_openKey) {
        return Fail(ERegResult::NotOpen, "no registry key is open");
    }
    return Update([&](CRegistryTree& tree) {
        return tree.DeleteValue(*m_openKey, name)
                   ? ERegResult::Success
                   : Fail(ERegResult::NotFound, "no value \"" + std::string(name) + "\"");
    });
}

ERegResult CRegistryKey::ListSubkeys(std::vector<std::string>& names) const {
    CRegistryTree tree;
    if (const ERegResult loaded = LoadOpenKey(tree); loaded != ERegResult::Success) {
        return loaded;
    }
    names = tree.SubkeyNames(*m_openKey);
    return ERegResult::Success;
}

ERegResult CRegistryKey::EnumSubkey(std::size_t index, std::string& name) const {
    std::vector<std::string> names;
    if (const ERegResult listed = ListSubkeys(names); listed != ERegResult::Success) {
        return listed;
    }
    if (index >= names.size()) {
        return Fail(ERegResult::NoMoreItems, "no more subkeys");
    }
    name = names[index];
    return ERegResult::Success;
}

ERegResult CRegistryKey::ListValues(std::vector<SRegistryValue>& values) const {
    CRegistryTree tree;
    if (const ERegResult loaded = LoadOpenKey(tree); loaded != ERegResult::Success) {
        return loaded;
    }
    values = *tree.Values(*m_openKey);
    return ERegResult::Success;
}
