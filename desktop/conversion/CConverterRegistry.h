#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/conversion/CConverterPlugin.h"
#include "desktop/conversion/CExtensionAssoc.h"

class IConvertWaitBox;

// A module named under the converters key that is not used, and why ("the module is damaged:
// it crashed in OV_GetExtensions (Aborted)").
struct SLeftOutPlugin {
    std::string registryName;
    std::string filePath;
    std::string reason;
};

// Whether the registry writes its associations back: the desktop program's registry does, a
// read-only view (the orvane command's listing) keeps every change in memory.
enum class EAssocPersistence { ReadWrite, ReadOnly };

// The converter plug-ins named under Software\Orvane\Converters, loaded and sorted into those
// whose outside converter is installed and those available for installation, and the table of
// which installed plug-in converts which file extension (Software\Orvane\Assoc).
//
// Three ordered lists, each in the order of loading (the registry's alphabetical key order):
// not-installed plug-ins, installed plug-ins, associations. Plug-in pointers handed out are
// valid until UnloadAll or a successful InstallConverter, which reloads everything; callers
// look plug-ins up again afterwards. User-interface thread only.
class CConverterRegistry {
public:
    static constexpr const char* kConvertersKey = "Software\\Orvane\\Converters";
    static constexpr const char* kAssocKey = "Software\\Orvane\\Assoc";

    // LoadConverters, then LoadAssociations. waitBox, when given, is shown around every
    // conversion and must outlive the registry.
    explicit CConverterRegistry(IConvertWaitBox* waitBox = nullptr,
                                EAssocPersistence persistence = EAssocPersistence::ReadWrite);
    // SaveAssociations, then UnloadAll.
    ~CConverterRegistry();
    CConverterRegistry(const CConverterRegistry&) = delete;
    CConverterRegistry& operator=(const CConverterRegistry&) = delete;

    // Takes every plug-in named under the converters key, in key order, with the answers of its
    // module's check (PluginChecks.h): kept ones when the module and the settings are as they
    // were, else asked in a child process. A module that cannot be used is left out, and told
    // to the user when that is news.
    void LoadConverters();
    // Reads the associations that name an installed plug-in (exactly, case-sensitive), then
    // gives every extension of an installed plug-in that has no key yet a default association
    // with the first plug-in that lists it, and writes its key.
    void LoadAssociations();
    // Makes the association keys exactly the in-memory associations; writes nothing when they
    // are so already.
    void SaveAssociations();
    // Releases every plug-in and association.
    void UnloadAll();

    // The plug-in's OV_SpecialHandleDlg; when it installed the converter (non-zero), the
    // associations are saved and every plug-in is loaded again, that one's module checked
    // anew. Returns the dialog's result.
    int InstallConverter(CConverterPlugin& plugin);

    // The installed plug-in associated with the extension (case-insensitive), or none.
    CConverterPlugin* FindByExtension(std::string_view extension) const;
    // The first installed plug-in whose creator list holds the code, or none.
    CConverterPlugin* FindByCreator(std::uint32_t creator) const;
    // The first not-installed plug-in that lists the extension (case-insensitive), or none.
    CConverterPlugin* FindUninstalledFor(std::string_view extension) const;

    // Why the registry file could not be read at the last LoadConverters ("FILE:LINE: what is
    // wrong"), empty when it could; the lists are empty then.
    const std::string& RegistryProblem() const { return m_strRegistryProblem; }

    // The modules left out at the last LoadConverters, in key order.
    const std::vector<SLeftOutPlugin>& LeftOut() const { return m_leftOut; }

    std::size_t NotInstalledCount() const { return m_notInstalled.size(); }
    std::size_t InstalledCount() const { return m_installed.size(); }
    std::size_t AssociationCount() const { return m_associations.size(); }
    // None for an index at or past the count.
    CConverterPlugin* NotInstalledAt(std::size_t index) const;
    CConverterPlugin* InstalledAt(std::size_t index) const;
    CExtensionAssoc* AssociationAt(std::size_t index);
    const CExtensionAssoc* AssociationAt(std::size_t index) const;

    // Reorders the associations for display: by extension (column 0) or by the plug-in's
    // module info (column 1), ascending for order 1 and descending otherwise, with the
    // exchange sort the association dialog has always used (equal keys may trade places).
    void SortAssociations(int order, int column);

private:
    IConvertWaitBox* m_pWaitBox;
    EAssocPersistence m_ePersistence;
    std::vector<std::unique_ptr<CConverterPlugin>> m_notInstalled;
    std::vector<std::unique_ptr<CConverterPlugin>> m_installed;
    std::vector<CExtensionAssoc> m_associations;
    std::vector<SLeftOutPlugin> m_leftOut;
    std::set<std::string> m_recheck; // modules the next LoadConverters asks again
    std::string m_strRegistryProblem;
};

// The process-wide registry that the main window owns: made when the window is constructed
// and destroyed with it, never on another caller's behalf.
CConverterRegistry& CreateConverterRegistry(IConvertWaitBox* waitBox);
// The registry, or none while no main window exists.
CConverterRegistry* ConverterRegistry();
// Saves the associations and releases every plug-in; harmless when there is none.
void DestroyConverterRegistry();
