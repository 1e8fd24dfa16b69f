#pragma once

#include "plugins/common/CExtensionTable.h"

// What the QuickOffice plug-in and the automation server agree on.
namespace QuickOffice {
inline constexpr const char* kRegistryName = "QuickOffice";
inline constexpr const char* kProgId = "QuicksheetPC.Session";

// The five file kinds: documents become Quickword documents, spreadsheets Quicksheet ones.
const CExtensionTable& Extensions();
// Whether the extension (ASCII letters without regard to case) names a spreadsheet.
bool IsSpreadsheetExtension(const std::string& extension);
} // namespace QuickOffice
