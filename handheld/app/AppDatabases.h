#pragma once

#include <cstdint>
#include <string>

#include "handheld/device/CRamStore.h"
#include "handheld/pdb/CPalmDatabase.h"
#include "palm/FourCharCode.h"

// The handheld application 'OVRQ' and the four record databases it keeps in RAM.
namespace AppDatabases {
constexpr std::uint32_t kAppCreator = PalmCode("OVRQ");
constexpr std::uint32_t kAppType = PalmCode("appl");
constexpr std::uint32_t kDataType = PalmCode("DATA");
inline constexpr const char kCatalog[] = "OrvaneDB";
inline constexpr const char kFolders[] = "FolderDB";
inline constexpr const char kPrefs[] = "PrefsDB";
inline constexpr const char kIconTemp[] = "OVIconTemp";

// True for the four databases above, which the file scan leaves out.
bool IsAppDatabase(const std::string& name);
// The database of that name from RAM, or a new empty one of the application's when there is
// none; *created (when given) tells which. Throws CPalmFileError when the file is damaged.
CPalmDatabase LoadOrCreate(const CRamStore& ram, const std::string& name, bool* created = nullptr);
} // namespace AppDatabases
