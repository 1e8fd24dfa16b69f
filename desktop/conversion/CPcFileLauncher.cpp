#include "desktop/conversion/CPcFileLauncher.h"

#include "catalog/CFileEntry.h"
#include "desktop/conversion/CConverterRegistry.h"
#include "desktop/conversion/CPcLinkMap.h"
#include "desktop/conversion/DesktopShellOpen.h"
#include "desktop/conversion/IPcLinkPrompt.h"

CPcFileLauncher::CPcFileLauncher(CPcLinkMap& links, const CConverterRegistry* registry)
    : m_links(links), m_pRegistry(registry) {}

ELaunchResult CPcFileLauncher::LaunchPcFile(const CFileEntry& entry, IPcLinkPrompt& prompt) {
    std::string path;
    if (!m_links.Lookup(entry.m_strName, path) || path.empty()) {
        switch (prompt.AskToLink(entry.m_strName)) {
        case ELinkChoice::LinkToPcFile: {
            const std::optional<std::string> chosen = prompt.ChoosePcFile();
            if (!chosen) {
                return ELaunchResult::NotLinked;
            }
            m_links.SetLink(entry.m_strName, *chosen);
            path = *chosen;
            break;
        }
        case ELinkChoice::ShowProperties:
            prompt.ShowFileProperties();
            return ELaunchResult::NotLinked;
        case ELinkChoice::Cancel:
            return ELaunchResult::NotLinked;
        }
    }
    return OpenPath(path, entry.m_dwCreator);
}

ELaunchResult CPcFileLauncher::OpenLinked(const CFileEntry& entry) {
    std::string path;
    if (!m_links.Lookup(entry.m_strName, path) || path.empty()) {
        return ELaunchResult::NotLinked;
    }
    return OpenPath(path, entry.m_dwCreator);
}

ELaunchResult CPcFileLauncher::OpenPath(const std::string& path, std::uint32_t creator) {
    if (m_pRegistry != nullptr) {
        if (CConverterPlugin* plugin = m_pRegistry->FindByCreator(creator)) {
            bool shellFailed = false;
            if (plugin->OpenPcFile(path, &shellFailed) != 0) {
                return ELaunchResult::OpenedByPlugin;
            }
            return shellFailed ? ELaunchResult::ShellFailed : ELaunchResult::OpenedByShell;
        }
    }
    return ShellOpenOrTell(path) ? ELaunchResult::OpenedByShell : ELaunchResult::ShellFailed;
}
