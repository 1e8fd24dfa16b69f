#include "desktop/install/InstallFileFilter.h"

#include "desktop/conversion/CConverterRegistry.h"

std::string PcFilesPattern(const CConverterRegistry* registry) {
    std::string pattern;
    if (registry == nullptr) {
        return pattern;
    }
    for (std::size_t i = 0; i < registry->InstalledCount(); ++i) {
        const std::string before = pattern;
        for (const std::string& extension : registry->InstalledAt(i)->Extensions()) {
            if (before.find(extension) == std::string::npos) {
                pattern += "*." + extension + "; ";
            }
        }
    }
    return pattern;
}

std::vector<SFileTypeFilter> InstallFileFilters(const CConverterRegistry* registry) {
    const std::string pcFiles = PcFilesPattern(registry);
    return {
        {"All files (*.*)", "*.*"},
        {"All Palm File Types(*.prc; *.pdb; *.pqa; *.pnc; *.scp)",
         "*.prc; *.pdb; *.pqa; *.pnc; *.scp"},
        {"PC Files(" + pcFiles + ")", pcFiles},
        {"Palm Applications(*.prc)", "*.prc"},
        {"Palm Databases(*.pdb)", "*.pdb"},
        {"Palm Query Application(*.pqa)", "*.pqa"},
        {"Palm Network Configuration Files(*.pnc)", "*.pnc"},
        {"Palm Network Script Files(*.scp)", "*.scp"},
    };
}
