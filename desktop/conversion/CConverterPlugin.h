#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/processes/CDynamicLibrary.h"
#include "plugin-interface/OVConverterPlugin.h"

class IConvertWaitBox;

// One loaded converter plug-in library (plugin-interface/OVConverterPlugin.h): its eight entry
// points and what it answered when it was loaded. Made and owned by CConverterRegistry; a
// plug-in object is gone after the registry's UnloadAll or a successful InstallConverter.
class CConverterPlugin {
public:
    // Extensions longer than this cannot name a key under Software\Orvane\Assoc.
    static constexpr std::size_t kMaxExtensionLength = 254;

    // waitBox, when given, is shown around every conversion; it must outlive the plug-in.
    explicit CConverterPlugin(IConvertWaitBox* waitBox = nullptr);
    CConverterPlugin(const CConverterPlugin&) = delete;
    CConverterPlugin& operator=(const CConverterPlugin&) = delete;

    // Loads the library, resolves the entry points and queries the plug-in in the calling
    // order of the interface. On success `bInstalled` is OV_IsModuleInstalled's answer. On
    // failure the user has been told ("Failed load library of Plug-In PATH" for a library that
    // cannot be loaded or answers out of range, "Failed to get function pts for Plug-In PATH,
    // could not load" for a missing entry point) and the library is released.
    bool Load(const std::string& path, const std::string& registryName, bool& bInstalled);
    // Releases the library; the entry points are gone afterwards.
    void Release();

    // Extension lookups, case-insensitive. CreatorFor and TypeFor give 0 for an extension the
    // plug-in does not list.
    bool Supports(std::string_view extension) const;
    std::uint32_t CreatorFor(std::string_view extension) const;
    std::uint32_t TypeFor(std::string_view extension) const;
    bool HasCreator(std::uint32_t creator) const;

    // OV_ConvertFile with the wait box shown; the destination goes to the plug-in only when it
    // supports cards (0 otherwise). `installedName` receives the plug-in's name for its output,
    // empty when it sets none. The plug-in's result: non-zero on success.
    int RunConversion(const std::string& path, const std::string& userName, int destination,
                      std::string& installedName);
    // OV_OpenPCFile; when the plug-in declines (0) the desktop shell opens the file, and
    // `shellFailed`, when given, tells whether that failed. The plug-in's result.
    int OpenPcFile(const std::string& path, bool* shellFailed = nullptr);
    // OV_SpecialHandleDlg: non-zero when the outside converter is now installed.
    int SpecialHandleDlg();

    const std::string& ModuleInfo() const { return m_strModuleInfo; }
    const std::string& VendorMessage() const { return m_strVendorMessage; }
    std::int32_t ExpInstallFlag() const { return m_nExpInstall; }
    const std::vector<std::string>& Extensions() const { return m_extensions; }
    const std::vector<std::uint32_t>& Creators() const { return m_creators; }
    const std::vector<std::uint32_t>& Types() const { return m_types; }
    const std::string& RegistryName() const { return m_strRegistryName; }
    const std::string& FilePath() const { return m_strFilePath; }
    bool IsInstalled() const { return m_bInstalled; }

    // An extension a plug-in may list: 1 to kMaxExtensionLength bytes, no '.', '/', '\' and no
    // control character.
    static bool IsValidExtension(std::string_view extension);

private:
    bool ResolveEntryPoints();
    // The four queries before OV_IsModuleInstalled; false when the answers are out of range.
    bool QueryTables();
    bool Fail(const std::string& message);
    // The code at the first index below codes.size() whose extension matches, else 0.
    std::uint32_t CodeFor(std::string_view extension,
                          const std::vector<std::uint32_t>& codes) const;

    IConvertWaitBox* m_pWaitBox;
    CDynamicLibrary m_library;
    OV_IsModuleInstalledFn m_pfnIsModuleInstalled = nullptr;
    OV_GetVendorPurchaseMessageFn m_pfnGetVendorPurchaseMessage = nullptr;
    OV_GetModuleInfoFn m_pfnGetModuleInfo = nullptr;
    OV_GetExtensionsFn m_pfnGetExtensions = nullptr;
    OV_IsExpInstallSupportedFn m_pfnIsExpInstallSupported = nullptr;
    OV_ConvertFileFn m_pfnConvertFile = nullptr;
    OV_OpenPCFileFn m_pfnOpenPcFile = nullptr;
    OV_SpecialHandleDlgFn m_pfnSpecialHandleDlg = nullptr;
    std::string m_strModuleInfo;
    std::string m_strVendorMessage;
    std::int32_t m_nExpInstall = 0;
    std::vector<std::string> m_extensions;
    std::vector<std::uint32_t> m_creators;
    std::vector<std::uint32_t> m_types;
    std::string m_strRegistryName;
    std::string m_strFilePath;
    bool m_bInstalled = false;
};
