/* Builds the plug-in header as C99 with the project's warnings, as a plug-in in C would. */
#include "plugin-interface/OVConverterPlugin.h"

uint32_t OV_HeaderCheckCode(void);

uint32_t OV_HeaderCheckCode(void) {
    return OV_PALM_CODE('D', 'T', 'G', 'P') + OV_TextLength("doc");
}
