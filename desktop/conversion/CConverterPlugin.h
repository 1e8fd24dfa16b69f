#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/conversion/PluginCheckKey.h"
#include "desktop/pluginhost/PluginAnswers.h"
#include "platform/processes/CDynamicLibrary.h"
#include "plugin-interface/OVConverterPlugin.h"

class IConvertWaitBox;

// One converter plug-in (plugin-interface/OVConverterPlugin.h): what its module answered when
// it was checked (PluginChecks.h) and, once a call needs it, the library loaded into this
// process with the entry points the calls use. Made and owned by CConverterRegistry; a plug-in
// object is gone after the registry's UnloadAll or a successful InstallConverter.
class CConverterPlugin {
public:
    // A module that answered `answers` when its file was `identity`. waitBox, when given, is
    // shown around every conversion; it must outlive the plug-in.
    CConverterPlugin(std::string registryName, std::string path, SModuleIdentity identity,
                     SPluginAnswers answers, IConvertWaitBox* waitBox = nullptr);
    CConverterPlugin(const CConverterPlugin&) = delete;
    CConverterPlugin& operator=(const CConverterPlugin&) = delete;

    // Releases the library when it was loaded; the entry points are gone afterwards.
    void Release();

    // Extension lookups, case-insensitive. CreatorFor and TypeFor give 0 for an extension the
    // plug-in does not list.
    bool Supports(std::string_view extension) const;
    std::uint32_t CreatorFor(std::string_view extension) const;
    std::uint32_t TypeFor(std::string_view extension) const;
    bool HasCreator(std::uint32_t creator) const;

    // The three calls below load the library first when it is not loaded yet. One that cannot
    // be loaded (or whose file changed since it was checked: the new file has not been) is told
    // to the user ("Failed load library of Plug-In PATH", or a missing entry point's message)
    // and the call gives 0.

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

    const std::string& ModuleInfo() const { return m_answers.moduleInfo; }
    const std::string& VendorMessage() const { return m_answers.vendorMessage; }
    std::int32_t ExpInstallFlag() const { return m_answers.expInstall; }
    const std::vector<std::string>& Extensions() const { return m_answers.extensions; }
    const std::vector<std::uint32_t>& Creators() const { return m_answers.creators; }
    const std::vector<std::uint32_t>& Types() const { return m_answers.types; }
    const std::string& RegistryName() const { return m_strRegistryName; }
    const std::string& FilePath() const { return m_strFilePath; }
    bool IsInstalled() const { return m_answers.installed; }

private:
    // Loads the library and resolves the entry points the calls use; false, told, when it
    // cannot.
    bool EnsureLoaded();
    bool Fail(const std::string& message);
    // The code at the first index below codes.size() whose extension matches, else 0.
    std::uint32_t CodeFor(std::string_view extension,
                          const std::vector<std::uint32_t>& codes) const;

    std::string m_strRegistryName;
    std::string m_strFilePath;
    SModuleIdentity m_identity;
    SPluginAnswers m_answers;
    IConvertWaitBox* m_pWaitBox;
    CDynamicLibrary m_library;
    OV_ConvertFileFn m_pfnConvertFile = nullptr;
    OV_OpenPCFileFn m_pfnOpenPcFile = nullptr;
    OV_SpecialHandleDlgFn m_pfnSpecialHandleDlg = nullptr;
};
