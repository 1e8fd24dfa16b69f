#include "desktop/conversion/CConverterPlugin.h"

#include <algorithm>

#include "desktop/conversion/DesktopShellOpen.h"
#include "desktop/conversion/IConvertWaitBox.h"
#include "desktop/pluginhost/PluginBuffers.h"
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

CConverterPlugin::CConverterPlugin(std::string registryName, std::string path,
                                   SModuleIdentity identity, SPluginAnswers answers,
                                   IConvertWaitBox* waitBox)
    : m_strRegistryName(std::move(registryName)), m_strFilePath(std::move(path)),
      m_identity(identity), m_answers(std::move(answers)), m_pWaitBox(waitBox) {}

bool CConverterPlugin::EnsureLoaded() {
    if (m_library.IsLoaded()) {
        return true;
    }
    if (ModuleIdentity(m_strFilePath) != m_identity) {
        return Fail("Failed load library of Plug-In " + m_strFilePath +
                    ": the file has changed since it was checked; start the program again");
    }
    if (!m_library.Load(m_strFilePath)) {
        return Fail("Failed load library of Plug-In " + m_strFilePath);
    }
    m_pfnConvertFile = m_library.Entry<OV_ConvertFileFn>("OV_ConvertFile");
    m_pfnOpenPcFile = m_library.Entry<OV_OpenPCFileFn>("OV_OpenPCFile");
    m_pfnSpecialHandleDlg = m_library.Entry<OV_SpecialHandleDlgFn>("OV_SpecialHandleDlg");
    if (m_pfnConvertFile == nullptr || m_pfnOpenPcFile == nullptr ||
        m_pfnSpecialHandleDlg == nullptr) {
        return Fail("Failed to get function pts for Plug-In " + m_strFilePath + ", could not load");
    }
    return true;
}

bool CConverterPlugin::Fail(const std::string& message) {
    Release();
    ShowMessageBox(message);
    return false;
}

void CConverterPlugin::Release() {
    m_pfnConvertFile = nullptr;
    m_pfnOpenPcFile = nullptr;
    m_pfnSpecialHandleDlg = nullptr;
    m_library.Release();
}

bool CConverterPlugin::Supports(std::string_view extension) const {
    return std::any_of(Extensions().begin(), Extensions().end(),
                       [&](const std::string& own) { return NamesEqualNoCase(own, extension); });
}

std::uint32_t CConverterPlugin::CodeFor(std::string_view extension,
                                        const std::vector<std::uint32_t>& codes) const {
    const std::size_t count = std::min(codes.size(), Extensions().size());
    for (std::size_t i = 0; i < count; ++i) {
        if (NamesEqualNoCase(Extensions()[i], extension)) {
            return codes[i];
        }
    }
    return 0;
}

std::uint32_t CConverterPlugin::CreatorFor(std::string_view extension) const {
    return CodeFor(extension, Creators());
}

std::uint32_t CConverterPlugin::TypeFor(std::string_view extension) const {
    return CodeFor(extension, Types());
}

bool CConverterPlugin::HasCreator(std::uint32_t creator) const {
    return std::find(Creators().begin(), Creators().end(), creator) != Creators().end();
}

int CConverterPlugin::RunConversion(const std::string& path, const std::string& userName,
                                    int destination, std::string& installedName) {
    installedName.clear();
    if (!EnsureLoaded()) {
        return 0;
    }
    CPluginString name;
    std::int32_t result = 0;
    {
        const CWaitBoxShown shown(m_pWaitBox, FileNameOf(path), ModuleInfo());
        result = m_pfnConvertFile(path.c_str(), userName.c_str(),
                                  ExpInstallFlag() != 0 ? destination : OV_DEST_RAM, name.Object());
    }
    installedName = name.Text();
    return result;
}

int CConverterPlugin::OpenPcFile(const std::string& path, bool* shellFailed) {
    const std::int32_t result = EnsureLoaded() ? m_pfnOpenPcFile(path.c_str()) : 0;
    const bool opened = result != 0 || ShellOpenOrTell(path);
    if (shellFailed != nullptr) {
        *shellFailed = !opened;
    }
    return result;
}

int CConverterPlugin::SpecialHandleDlg() {
    return EnsureLoaded() ? m_pfnSpecialHandleDlg() : 0;
}
