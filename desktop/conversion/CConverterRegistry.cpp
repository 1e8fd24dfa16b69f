#include "desktop/conversion/CConverterRegistry.h"

#include <algorithm>
#include <map>
#include <optional>

#include "desktop/conversion/PluginChecks.h"
#include "desktop/conversion/PluginHostVerdict.h"
#include "platform/messagebox/CMessageBoxService.h"
#include "platform/registry/CRegistryFile.h"
#include "platform/registry/NameCompare.h"
#include "platform/registry/RegistryNames.h"

namespace {

// Key names and the "Converter" value are read into the 255-byte buffers the registry layout
// has always used, NUL included. The library path may be as long as a path on this platform.
constexpr std::size_t kMaxNameLength = 254;
constexpr std::size_t kMaxLibraryPathLength = 4095;
constexpr const char* kFilePathValue = "FilePath";
constexpr const char* kConverterValue = "Converter";

std::string SubkeyPath(const char* key, const std::string& name) {
    return std::string(key) + "\\" + name;
}

// The registry as it stands, from one reading of its file; empty when the file cannot be read
// or parsed (then there are no converters and no associations, as when the keys are missing),
// with the reason in `problem` when given ("FILE:LINE: what is wrong").
CRegistryTree ReadRegistry(std::string* problem = nullptr) {
    try {
        return CRegistryFile(RegistryFilePath()).Load();
    } catch (const std::exception& error) {
        if (problem != nullptr) {
            *problem = error.what();
        }
        return {};
    }
}

CRegistryTree::KeyPath KeyPathOf(const std::string& path) {
    return SplitRegistryKeyPath(path).value_or(CRegistryTree::KeyPath{});
}

// The subkey names of a key, in the registry's order; names too long for the name buffer are
// passed over.
std::vector<std::string> SubkeyNames(const CRegistryTree& tree, const char* keyPath) {
    std::vector<std::string> names = tree.SubkeyNames(KeyPathOf(keyPath));
    std::erase_if(names, [](const std::string& name) { return name.size() > kMaxNameLength; });
    return names;
}

// A string value of a subkey, or none when it is missing, not a string or too long.
std::optional<std::string> SubkeyString(const CRegistryTree& tree, const char* keyPath,
                                        const std::string& name, const char* valueName,
                                        std::size_t maxLength) {
    const std::optional<SRegistryValue> value =
        tree.FindValue(KeyPathOf(SubkeyPath(keyPath, name)), valueName);
    if (!value || !value->IsString() || std::get<std::string>(value->data).size() > maxLength) {
        return std::nullopt;
    }
    return std::get<std::string>(value->data);
}

// Extension to "Converter" value for every association key, compared as the registry compares
// key names.
using CAssocKeys = std::map<std::string, std::string, CNameLessNoCase>;

// Deletes the association keys of `removed`, then makes one for each of `written`, in one update
// of the registry file however many there are; the association key itself is made when missing.
// A registry that cannot be written keeps what it had.
void UpdateAssociationKeys(const CAssocKeys& removed, const CAssocKeys& written) {
    const CRegistryTree::KeyPath assoc = KeyPathOf(CConverterRegistry::kAssocKey);
    const auto keyOf = [&](const std::string& extension) {
        CRegistryTree::KeyPath path = assoc;
        path.push_back(extension);
        return path;
    };
    try {
        CRegistryFile(RegistryFilePath()).Update([&](CRegistryTree& tree) {
            bool changed = tree.CreateKey(assoc);
            for (const auto& entry : removed) {
                changed = tree.DeleteKey(keyOf(entry.first)) || changed;
            }
            for (const auto& [extension, converter] : written) {
                tree.CreateKey(keyOf(extension));
                tree.SetValue(keyOf(extension), {kConverterValue, converter});
                changed = true;
            }
            return changed;
        });
    } catch (const std::exception&) {
        // Written at the next save.
    }
}

CAssocKeys ReadAssociationKeys() {
    const CRegistryTree tree = ReadRegistry();
    CAssocKeys keys;
    for (const std::string& extension : SubkeyNames(tree, CConverterRegistry::kAssocKey)) {
        keys[extension] = SubkeyString(tree, CConverterRegistry::kAssocKey, extension,
                                       kConverterValue, kMaxNameLength)
                              .value_or(std::string());
    }
    return keys;
}

CConverterPlugin* AtIndex(const std::vector<std::unique_ptr<CConverterPlugin>>& list,
                          std::size_t index) {
    return index < list.size() ? list[index].get() : nullptr;
}

std::unique_ptr<CConverterRegistry>& ProcessRegistry() {
    static std::unique_ptr<CConverterRegistry> registry;
    return registry;
}

} // namespace

CConverterRegistry::CConverterRegistry(IConvertWaitBox* waitBox, EAssocPersistence persistence)
    : m_pWaitBox(waitBox), m_ePersistence(persistence) {
    LoadConverters();
    LoadAssociations();
}

CConverterRegistry::~CConverterRegistry() {
    SaveAssociations();
    UnloadAll();
}

void CConverterRegistry::LoadConverters() {
    m_strRegistryProblem.clear();
    const CRegistryTree tree = ReadRegistry(&m_strRegistryProblem);
    std::vector<std::string> names;
    std::vector<std::string> paths;
    for (const std::string& name : SubkeyNames(tree, kConvertersKey)) {
        if (std::optional<std::string> path =
                SubkeyString(tree, kConvertersKey, name, kFilePathValue, kMaxLibraryPathLength)) {
            names.push_back(name);
            paths.push_back(std::move(*path));
        }
    }
    const std::vector<SModuleCheck> checks =
        CheckPluginModules(paths, tree, m_recheck, EKeptChecks::OnlyTheseModules);
    m_recheck.clear();
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const SPluginVerdict& verdict = checks[i].verdict;
        if (verdict.kind != EPluginVerdict::Usable) {
            if (checks[i].bNews) {
                ShowMessageBox(LeftOutMessage(paths[i], verdict));
            }
            m_leftOut.push_back({names[i], paths[i], VerdictReason(verdict)});
            continue;
        }
        auto plugin = std::make_unique<CConverterPlugin>(names[i], paths[i], checks[i].identity,
                                                         verdict.answers, m_pWaitBox);
        (plugin->IsInstalled() ? m_installed : m_notInstalled).push_back(std::move(plugin));
    }
}

void CConverterRegistry::LoadAssociations() {
    // The keys as they stand; the defaults made below join them, so that an extension that a
    // later plug-in lists as well keeps its first plug-in.
    CAssocKeys keys = ReadAssociationKeys();
    for (const auto& [extension, converter] : keys) {
        for (const auto& plugin : m_installed) {
            if (plugin->RegistryName() == converter) {
                m_associations.push_back({extension, plugin.get()});
                break;
            }
        }
    }
    CAssocKeys defaults;
    for (const auto& plugin : m_installed) {
        for (const std::string& extension : plugin->Extensions()) {
            if (keys.contains(extension)) {
                continue;
            }
            keys[extension] = plugin->RegistryName();
            defaults[extension] = plugin->RegistryName();
            m_associations.push_back({extension, plugin.get()});
        }
    }
    if (m_ePersistence == EAssocPersistence::ReadWrite) {
        UpdateAssociationKeys({}, defaults);
    }
}

void CConverterRegistry::SaveAssociations() {
    if (m_ePersistence != EAssocPersistence::ReadWrite) {
        return;
    }
    CAssocKeys wanted;
    for (const CExtensionAssoc& association : m_associations) {
        wanted[association.m_strExtension] = association.m_pPlugin->RegistryName();
    }
    const CAssocKeys stored = ReadAssociationKeys();
    const auto sameKeys = [](const auto& a, const auto& b) {
        return a.first == b.first && a.second == b.second;
    };
    if (std::equal(stored.begin(), stored.end(), wanted.begin(), wanted.end(), sameKeys)) {
        return;
    }
    UpdateAssociationKeys(stored, wanted);
}

void CConverterRegistry::UnloadAll() {
    for (auto* list : {&m_installed, &m_notInstalled}) {
        for (const auto& plugin : *list) {
            plugin->Release();
        }
        list->clear();
    }
    m_leftOut.clear();
    m_associations.clear();
}

int CConverterRegistry::InstallConverter(CConverterPlugin& plugin) {
    const int result = plugin.SpecialHandleDlg();
    if (result == 0) {
        return 0;
    }
    // Installing the outside converter may change its answers without a change of the module
    // or the registry (a program found in PATH). `plugin` is gone after the unload.
    m_recheck.insert(plugin.FilePath());
    SaveAssociations();
    UnloadAll();
    LoadConverters();
    LoadAssociations();
    return result;
}

CConverterPlugin* CConverterRegistry::FindByExtension(std::string_view extension) const {
    for (const CExtensionAssoc& association : m_associations) {
        if (NamesEqualNoCase(association.m_strExtension, extension)) {
            return association.m_pPlugin;
        }
    }
    return nullptr;
}

CConverterPlugin* CConverterRegistry::FindByCreator(std::uint32_t creator) const {
    for (const auto& plugin : m_installed) {
        if (plugin->HasCreator(creator)) {
            return plugin.get();
        }
    }
    return nullptr;
}

CConverterPlugin* CConverterRegistry::FindUninstalledFor(std::string_view extension) const {
    for (const auto& plugin : m_notInstalled) {
        if (plugin->Supports(extension)) {
            return plugin.get();
        }
    }
    return nullptr;
}

CConverterPlugin* CConverterRegistry::NotInstalledAt(std::size_t index) const {
    return AtIndex(m_notInstalled, index);
}

CConverterPlugin* CConverterRegistry::InstalledAt(std::size_t index) const {
    return AtIndex(m_installed, index);
}

CExtensionAssoc* CConverterRegistry::AssociationAt(std::size_t index) {
    return index < m_associations.size() ? &m_associations[index] : nullptr;
}

const CExtensionAssoc* CConverterRegistry::AssociationAt(std::size_t index) const {
    return index < m_associations.size() ? &m_associations[index] : nullptr;
}

void CConverterRegistry::SortAssociations(int order, int column) {
    const auto keyOf = [column](const CExtensionAssoc& association) -> const std::string& {
        return column == 0 ? association.m_strExtension : association.m_pPlugin->ModuleInfo();
    };
    const auto exchange = [&](const CExtensionAssoc& first, const CExtensionAssoc& second) {
        if (column != 0 && column != 1) {
            return order == 1;
        }
        const bool before = CompareNamesNoCase(keyOf(first), keyOf(second)) < 0;
        return before != (order == 1);
    };
    for (std::size_t i = 0; i < m_associations.size(); ++i) {
        for (std::size_t j = i + 1; j < m_associations.size(); ++j) {
            if (exchange(m_associations[i], m_associations[j])) {
                std::swap(m_associations[i], m_associations[j]);
            }
        }
    }
}

CConverterRegistry& CreateConverterRegistry(IConvertWaitBox* waitBox) {
    ProcessRegistry().reset();
    ProcessRegistry() = std::make_unique<CConverterRegistry>(waitBox);
    return *ProcessRegistry();
}

CConverterRegistry* ConverterRegistry() {
    return ProcessRegistry().get();
}

void DestroyConverterRegistry() {
    ProcessRegistry().reset();
}
