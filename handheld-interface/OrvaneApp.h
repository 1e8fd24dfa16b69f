#pragma once

#include <cstdint>

#include "palm/FourCharCode.h"

// The handheld application 'OVRQ' as both sides of a HotSync know it: the application that
// takes the remote calls and the four record databases it keeps in RAM. The layouts of their
// records and of the calls' parameter blocks are the codecs beside this header.
namespace OrvaneApp {
inline constexpr std::uint32_t kCreator = PalmCode("OVRQ");
inline constexpr std::uint32_t kType = PalmCode("appl");
// The type of the application's databases.
inline constexpr std::uint32_t kDatabaseType = PalmCode("DATA");

inline constexpr char kOrvaneDb[] = "OrvaneDB";     // COrvaneRecord: one per file
inline constexpr char kFolderDb[] = "FolderDB";     // CFolderRecord: one per folder
inline constexpr char kPrefsDb[] = "PrefsDB";       // CPrefsRecord: the memory figures
inline constexpr char kIconTempDb[] = "OVIconTemp"; // CIconTempRecord: icons during a HotSync
} // namespace OrvaneApp

// The remote calls the application carries out, by action code, with the parameter block each
// takes. The caller reads no result block: what the handheld could not do shows in the next
// rescan.
namespace AppAction {
// Rescans the handheld's files into OrvaneDB, changed records marked modified. No parameters.
inline constexpr std::uint16_t kFileScan = 60000;
// Comes before the folders are synced; FolderDB is made when it is missing. No parameters.
inline constexpr std::uint16_t kFolderInit = 60001;
// Moves a file, by device id, to a storage place and folder. CFileRequestBlock.
inline constexpr std::uint16_t kMoveFiles = 60003;
// Files an installed file (database name in RAM, card path or file name on a card) into a
// folder. CFileRequestBlock.
inline constexpr std::uint16_t kUpdateInstalledFiles = 60004;
// Deletes a file, by device id. CFileRequestBlock.
inline constexpr std::uint16_t kDeleteFiles = 60005;
// One chunk of a file installed onto a card; the last chunk completes it. CCardChunkBlock.
inline constexpr std::uint16_t kInstallCardFilesVfs = 60006;
// Places a database installed into RAM for an HS Flash card onto it. CFileRequestBlock.
inline constexpr std::uint16_t kInstallCardFilesHsFlash = 60007;
// Writes the icons of an application, by creator, into OVIconTemp. CIconRequestBlock.
inline constexpr std::uint16_t kExportIcons = 60008;
} // namespace AppAction
