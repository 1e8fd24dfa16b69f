#include "plugins/qo/QuickOfficeFormats.h"

#include "platform/registry/NameCompare.h"

const CExtensionTable& QuickOffice::Extensions() {
    constexpr std::uint32_t kWordCreator = OV_PALM_CODE('R', 'E', 'A', 'd');
    constexpr std::uint32_t kWordType = OV_PALM_CODE('T', 'E', 'X', 't');
    constexpr std::uint32_t kSheetCreator = OV_PALM_CODE('S', 'p', 'r', 'd');
    constexpr std::uint32_t kSheetType = OV_PALM_CODE('D', 'a', 't', 'a');
    static const CExtensionTable table{
        {"doc", kWordCreator, kWordType},   {"txt", kWordCreator, kWordType},
        {"qwd", kWordCreator, kWordType},   {"xls", kSheetCreator, kSheetType},
        {"qsh", kSheetCreator, kSheetType},
    };
    return table;
}

bool QuickOffice::IsSpreadsheetExtension(const std::string& extension) {
    return NamesEqualNoCase(extension, "xls") || NamesEqualNoCase(extension, "qsh");
}
