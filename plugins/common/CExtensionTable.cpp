#include "plugins/common/CExtensionTable.h"

#include "platform/registry/NameCompare.h"

void CExtensionTable::Append(OV_StringList* extensions, OV_CodeList* creators,
                             OV_CodeList* types) const {
    for (const SRow& row : m_rows) {
        OV_StringListAdd(extensions, row.m_strExtension.c_str());
        OV_CodeListAdd(creators, row.m_dwCreator);
        OV_CodeListAdd(types, row.m_dwType);
    }
}

const CExtensionTable::SRow* CExtensionTable::Find(std::string_view extension) const {
    for (const SRow& row : m_rows) {
        if (NamesEqualNoCase(row.m_strExtension, extension)) {
            return &row;
        }
    }
    return nullptr;
}
