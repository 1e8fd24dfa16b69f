#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class CConverterPlugin;
class CConverterRegistry;

// Which of the registry's plug-in lists a choice is made from.
enum class EConverterSet { Installed, NotInstalled };

// The lines of the converter lists in "File Converters" and "Install File Type Converter": one
// per plug-in of the set that lists the extension (case-insensitive), or per plug-in of the set
// when the extension is empty. Each line shows the plug-in's module info and carries its index
// in the registry list it was taken from; lines are sorted by text without regard to case,
// plug-ins with the same text in the registry's order. Valid while the registry is not
// reloaded.
class CConverterChoiceList {
public:
    struct CLine {
        std::string m_strText;
        std::size_t m_nIndex = 0;
    };

    CConverterChoiceList(const CConverterRegistry& registry, EConverterSet set,
                         std::string_view extension);

    const std::vector<CLine>& Lines() const { return m_lines; }
    // The plug-in of the line, found through its index; none past the last line.
    CConverterPlugin* PluginOf(std::size_t line) const;

private:
    CConverterPlugin* PluginAt(std::size_t index) const;

    const CConverterRegistry& m_registry;
    EConverterSet m_eSet;
    std::vector<CLine> m_lines;
};
