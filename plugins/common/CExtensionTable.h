#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "plugin-interface/OVConverterPlugin.h"

// A plug-in's extension table: per extension (lower case, no dot) the creator and type codes of
// the handheld document its converter makes, in the order OV_GetExtensions lists them.
class CExtensionTable {
public:
    struct SRow {
        std::string m_strExtension;
        std::uint32_t m_dwCreator = 0;
        std::uint32_t m_dwType = 0;
    };

    CExtensionTable(std::initializer_list<SRow> rows) : m_rows(rows) {}

    // OV_GetExtensions: appends every row to the three lists.
    void Append(OV_StringList* extensions, OV_CodeList* creators, OV_CodeList* types) const;
    // The row of the extension (ASCII letters without regard to case), or none.
    const SRow* Find(std::string_view extension) const;

private:
    std::vector<SRow> m_rows;
};
