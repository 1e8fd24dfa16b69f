#include "desktop/conversion/CConverterPlugin.h"

#include <algorithm>

#include "desktop/conversion/DesktopShellOpen.h"
#include "desktop/conversion/IConvertWaitBox.h"
#include "desktop/conversion/PluginBuffers.h"
#include "platform/messagebox/CMessageBoxService.h"
#include "platform/registry/NameCompare.h"

namespace {

std::string FileNameOf(const std::string& path) {
    return path.substr(path.find_last_of('/') + 1);
}

// Closes the wait box however the conversion ends.
class CWaitBoxShown {
public:
    CWaitBoxShown(IConvertWaitBox* box, const std::string& fileName, const std::string& converter)
        : m_pBox(box) {
        if (m_pBox != nullptr) {
            m_pBox->Open(fileName, converter);
        }
    }
    ~CWaitBoxShown() {
        if (m_pBox != nullptr) {
            m_pBox->Close();
        }
    }
    CWaitBoxShown(const CWaitBoxShown&) = delete;
    CWaitBoxShown& operator=(const CWaitBoxShown&) = delete;

private:
    IConvertWaitBox* m_pBox;
};

} // namespace

CConverterPlugin::CConverterPlugin(IConvertWaitBox* waitBox) : m_pWaitBox(waitBox) {}

bool CConverterPlugin::Load(const std::string& path, const std::string& registryName,
                            bool& bInstalled) {
    m_strFilePath = path;
    if (!m_library.Load(path)) {
        return Fail("Failed load library of Plug-In " + path);
    }
    m_strRegistryName = registryName;
    if (!ResolveEntryPoints()) {
        return Fail("Failed to get function pts for Plug-In " + path + ", could not load");
    }
    if (!QueryTables()) {
        return Fail("Failed load library of Plug-In " + path);
    }
    m_bInstalled = m_pfnIsModuleInstalled() != 0;
    bInstalled = m_bInstalled;
    return true;
}

bool CConverterPlugin::ResolveEntryPoints() {
    m_pfnIsModuleInstalled = m_library.Entry<OV_IsModuleInstalledFn>("OV_IsModuleInstalled");
    if (m_pfnIsModuleInstalled == nullptr) {
        return false;
    }
    m_pfnGetVendorPurchaseMessage =
        m_library.Entry<OV_GetVendorPurchaseMessageFn>("OV_GetVendorPurchaseMessage");
    m_pfnGetModuleInfo = m_library.Entry<OV_GetModuleInfoFn>("OV_GetModuleInfo");
    m_pfnGetExtensions = m_library.Entry<OV_GetExtensionsFn>("OV_GetExtensions");
    m_pfnIsExpInstallSupported =
        m_library.Entry<OV_IsExpInstallSupportedFn>("OV_IsExpInstallSupported");
    m_pfnConvertFile = m_library.Entry<OV_ConvertFileFn>("OV_ConvertFile");
    m_pfnOpenPcFile = m_library.Entry<OV_OpenPCFileFn>("OV_OpenPCFile");
    m_pfnSpecialHandleDlg = m_library.Entry<OV_SpecialHandleDlgFn>("OV_SpecialHandleDlg");
    return m_pfnGetVendorPurchaseMessage != nullptr && m_pfnGetModuleInfo != nullptr &&
           m_pfnGetExtensions != nullptr && m_pfnIsExpInstallSupported != nullptr &&
           m_pfnConvertFile != nullptr && m_pfnOpenPcFile != nullptr &&
           m_pfnSpecialHandleDlg != nullptr;
}

bool CConverterPlugin::QueryTables() {
    CPluginString info;
    m_pfnGetModuleInfo(info.Object());
    m_strModuleInfo = info.Text();
    m_nExpInstall = m_pfnIsExpInstallSupported();

    CPluginStringList extensions;
    CPluginCodeList creators;
    CPluginCodeList types;
    m_pfnGetExtensions(extensions.Object(), creators.Object(), types.Object());
    m_extensions = std::move(extensions.Items());
    m_creators = std::move(creators.Items());
    m_types = std::move(types.Items());
    // An extension names a registry key and a file filter: a table that is out of range would
    // make either go wrong, so the plug-in is not used at all.
    if (m_creators.size() != m_extensions.size() || m_types.size() != m_extensions.size() ||
        !std::all_of(m_extensions.begin(), m_extensions.end(), IsValidExtension)) {
        return false;
    }

    CPluginString message;
    m_pfnGetVendorPurchaseMessage(message.Object());
    m_strVendorMessage = message.Text();
    return true;
}

bool CConverterPlugin::Fail(const std::string& message) {
    Release();
    ShowMessageBox(message);
    return false;
}

void CConverterPlugin::Release() {
    m_pfnIsModuleInstalled = nullptr;
    m_pfnGetVendorPurchaseMessage = nullptr;
    m_pfnGetModuleInfo = nullptr;
    m_pfnGetExtensions = nullptr;
    m_pfnIsExpInstallSupported = nullptr;
    m_pfnConvertFile = nullptr;
    m_pfnOpenPcFile = nullptr;
    m_pfnSpecialHandleDlg = nullptr;
    m_library.Release();
}

bool CConverterPlugin::IsValidExtension(std::string_view extension) {
    return !extension.empty() && extension.size() <= kMaxExtensionLength &&
           std::none_of(extension.begin(), extension.end(), [](char c) {
               const auto byte = static_cast<unsigned char>(c);
               return c == '.' || c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F;
           });
}

bool CConverterPlugin::Supports(std::string_view extension) const {
    return std::any_of(m_extensions.begin(), m_extensions.end(),
                       [&](const std::string& own) { return NamesEqualNoCase(own, extension); });
}

std::uint32_t CConverterPlugin::CodeFor(std::string_view extension,
                                        const std::vector<std::uint32_t>& codes) const {
    const std::size_t count = std::min(codes.size(), m_extensions.size());
    for (std::size_t i = 0; i < count; ++i) {
        if (NamesEqualNoCase(m_extensions[i], extension)) {
            return codes[i];
        }
    }
    return 0;
}

std::uint32_t CConverterPlugin::CreatorFor(std::string_view extension) const {
    return CodeFor(extension, m_creators);
}

std::uint32_t CConverterPlugin::TypeFor(std::string_view extension) const {
    return CodeFor(extension, m_types);
}

bool CConverterPlugin::HasCreator(std::uint32_t creator) const {
    return std::find(m_creators.begin(), m_creators.end(), creator) != m_creators.end();
}

int CConverterPlugin::RunConversion(const std::string& path, const std::string& userName,
                                    int destination, std::string& installedName) {
    CPluginString name;
    std::int32_t result = 0;
    {
        const CWaitBoxShown shown(m_pWaitBox, FileNameOf(path), m_strModuleInfo);
        result = m_pfnConvertFile(path.c_str(), userName.c_str(),
                                  m_nExpInstall != 0 ? destination : OV_DEST_RAM, name.Object());
    }
    installedName = name.Text();
    return result;
}

int CConverterPlugin::OpenPcFile(const std::string& path, bool* shellFailed) {
    const std::int32_t result = m_pfnOpenPcFile(path.c_str());
    const bool opened = result != 0 || ShellOpenOrTell(path);
    if (shellFailed != nullptr) {
        *shellFailed = !opened;
    }
    return result;
}

int CConverterPlugin::SpecialHandleDlg() {
    return m_pfnSpecialHandleDlg();
}
