#pragma once

#include "plugins/common/CExtensionTable.h"

// What sets one converter plug-in apart in the entry points that every plug-in answers alike
// (PluginEntryPoints.cpp): each module defines ThisPlugin().
struct SPluginIdentity {
    const char* m_pszRegistryName;   // its key under Software\Orvane\Converters
    const char* m_pszModuleFileName; // the module's file name, for "FilePath"
    const char* m_pszModuleInfo;     // OV_GetModuleInfo
    const CExtensionTable& m_extensions;
};

const SPluginIdentity& ThisPlugin();
