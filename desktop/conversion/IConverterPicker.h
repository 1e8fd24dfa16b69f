#pragma once

#include <string>

class CConverterPlugin;

// The two choices the association table asks the user for; the program answers them with
// "File Converters" and "Install File Type Converter". None: the user cancelled.
class IConverterPicker {
public:
    virtual ~IConverterPicker() = default;

    // An installed plug-in that lists the extension.
    virtual CConverterPlugin* ChooseInstalled(const std::string& extension) = 0;
    // A plug-in that is not installed and lists the extension, any such plug-in for an empty
    // extension.
    virtual CConverterPlugin* ChooseToInstall(const std::string& extension) = 0;
};
