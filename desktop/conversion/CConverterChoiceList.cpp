#include "desktop/conversion/CConverterChoiceList.h"

#include <algorithm>

#include "desktop/conversion/CConverterRegistry.h"
#include "platform/registry/NameCompare.h"

CConverterChoiceList::CConverterChoiceList(const CConverterRegistry& registry, EConverterSet set,
                                           std::string_view extension)
    : m_registry(registry), m_eSet(set) {
    for (std::size_t index = 0; const CConverterPlugin* plugin = PluginAt(index); ++index) {
        if (extension.empty() || plugin->Supports(extension)) {
            m_lines.push_back({plugin->ModuleInfo(), index});
        }
    }
    std::stable_sort(m_lines.begin(), m_lines.end(), [](const CLine& a, const CLine& b) {
        return CompareNamesNoCase(a.m_strText, b.m_strText) < 0;
    });
}

CConverterPlugin* CConverterChoiceList::PluginOf(std::size_t line) const {
    return line < m_lines.size() ? PluginAt(m_lines[line].m_nIndex) : nullptr;
}

CConverterPlugin* CConverterChoiceList::PluginAt(std::size_t index) const {
    return m_eSet == EConverterSet::Installed ? m_registry.InstalledAt(index)
                                              : m_registry.NotInstalledAt(index);
}
