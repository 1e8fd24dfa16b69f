#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/registry/CRegistryTree.h"
#include "platform/registry/SRegistryValue.h"

// The registry file's text: the REGEDIT4 export syntax, limited to what the registry holds.
//
//   REGEDIT4
//
//   [HKEY_CURRENT_USER\Software\Orvane\User]
//   "CurrentUser"="Jo \"JJ\" Smith"
//   "CurrentUserID"=dword:0000002a
//   @="the key's default value"
//
// Strings escape only the backslash and the double quote; every other byte stands as it is.
// Numbers are dword: with one to eight hex digits (written as eight lower-case digits). Blank
// lines and lines starting with ';' are skipped (comments do not survive a rewrite). CR LF line
// ends are read too. A missing or empty file is an empty registry. Every key is written, also
// one without values, so that its subkeys enumerate as they were created.

// A registry file that cannot be read; what() is "FILE:LINE: what is wrong".
class CRegistryFormatError : public std::runtime_error {
public:
    CRegistryFormatError(const std::string& fileName, std::size_t line, const std::string& what)
        : std::runtime_error(fileName + ":" + std::to_string(line) + ": " + what) {}
};

// Throws CRegistryFormatError naming `fileName` and the line when the text is malformed.
CRegistryTree ParseRegistryText(std::string_view text, const std::string& fileName);
std::string FormatRegistryText(const CRegistryTree& tree);

// One value line without its line end: "Name"="text" or "Name"=dword:0000002a.
std::string FormatRegistryValueLine(const SRegistryValue& value);
