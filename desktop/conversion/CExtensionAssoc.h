#pragma once

#include <string>

class CConverterPlugin;

// One extension association: the installed plug-in that converts files with this extension.
// The extension is spelled as the name of its key under Software\Orvane\Assoc; the plug-in
// belongs to the registry (the association does not own it).
struct CExtensionAssoc {
    std::string m_strExtension;
    CConverterPlugin* m_pPlugin = nullptr;
};
