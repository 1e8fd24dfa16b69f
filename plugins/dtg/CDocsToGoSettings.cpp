#include "plugins/dtg/CDocsToGoSettings.h"

#include "platform/windows/CWindowList.h"
#include "plugins/common/ModuleFolder.h"
#include "plugins/dtg/DocsToGoFormats.h"

CDocsToGoSettings::CDocsToGoSettings() : m_key(DocsToGo::kRegistryName) {}

std::string CDocsToGoSettings::ConverterPath() const {
    const std::string path = m_key.Text(DocsToGo::kPathValue, kMaxConverterPathLength).value_or("");
    return NamesDocsToGoProgram(path) ? path : std::string();
}

std::string CDocsToGoSettings::VendorAddress() const {
    return m_key.Text("VendorAddress", "www.dataviz.com");
}

std::chrono::milliseconds CDocsToGoSettings::WindowWait() const {
    return std::chrono::milliseconds(m_key.Number("WindowWaitMs", 2500));
}

unsigned CDocsToGoSettings::WindowWaitCount() const {
    return m_key.Number("WindowWaitCount", 5);
}

std::chrono::milliseconds CDocsToGoSettings::SlideWait() const {
    return std::chrono::milliseconds(m_key.Number("SlideWaitMs", 10000));
}

std::chrono::milliseconds CDocsToGoSettings::HandOverWait() const {
    return std::chrono::milliseconds(m_key.Number(
        "HandOverWaitMs", static_cast<std::uint32_t>(CWindowList::kDefaultCloseBound.count())));
}

std::string CDocsToGoSettings::LocateFolder() const {
    if (std::optional<std::string> folder = m_key.Text("LocateFolder", 4095)) {
        return *folder;
    }
    return OwnModuleFolder() + "/" + DocsToGo::kInstallFolderName + "/";
}

bool NamesDocsToGoProgram(const std::string& path) {
    return path.find(DocsToGo::kProgramName) != std::string::npos;
}
