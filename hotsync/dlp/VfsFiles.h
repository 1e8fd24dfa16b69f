#pragma once

#include <cstdint>
#include <set>
#include <span>
#include <string>

#include "hotsync/dlp/CDlpSession.h"

// Writing a file onto a handheld's card with the VFS calls.

// Makes the folders that lead to the file at path, from the top, as a card makes a file only
// in a folder that exists. Folders in made are known to exist and are not asked for again;
// those made or found are added. Throws CDlpCallError naming the folder that cannot be made.
void MakeCardFolders(CDlpSession& session, std::uint16_t volRefNum, const std::string& path,
                     std::set<std::string>& made);
// Creates or replaces the file at path, whose folder exists.
void WriteCardFile(CDlpSession& session, std::uint16_t volRefNum, const std::string& path,
                   std::span<const std::uint8_t> bytes);
// Whether the file or folder at path opens.
bool CardPathOpens(CDlpSession& session, std::uint16_t volRefNum, const std::string& path);
