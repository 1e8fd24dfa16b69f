#include "plugins/dtg/DocsToGoFormats.h"

const CExtensionTable& DocsToGo::Extensions() {
    static const CExtensionTable table{
        {"doc", OV_PALM_CODE('D', 'T', 'G', 'P'), OV_PALM_CODE('R', 'C', 'H', '1')},
        {"txt", OV_PALM_CODE('D', 'T', 'G', 'P'), OV_PALM_CODE('R', 'C', 'H', '1')},
        {"xls", OV_PALM_CODE('D', 'T', 'G', 'P'), OV_PALM_CODE('S', 'T', 'G', '1')},
        {"csv", OV_PALM_CODE('D', 'T', 'G', 'P'), OV_PALM_CODE('S', 'T', 'G', '1')},
        {"ppt", OV_PALM_CODE('D', 'T', 'G', 'P'), OV_PALM_CODE('S', 'S', 'P', 'R')},
    };
    return table;
}
