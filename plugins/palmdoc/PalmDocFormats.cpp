#include "plugins/palmdoc/PalmDocFormats.h"

const CExtensionTable& PalmDoc::Extensions() {
    static const CExtensionTable table{
        {"txt", OV_PALM_CODE('R', 'E', 'A', 'd'), OV_PALM_CODE('T', 'E', 'X', 't')},
    };
    return table;
}
