#pragma once

#include <cstdint>
#include <string>

class CFileEntry;

// The file name part of a path: the text after the last backslash, else after the last slash,
// else the whole text.
std::string FileNameOfPath(const std::string& path);

// The name a file will have on the target storage, as IsFileInCatalog compares it: RAM
// databases have no extension, and a RAM database (source storage 0) without one becomes a
// .prc, .pqa or .pdb file on a card. Source storage -1 stands for a PC file.
std::string NameOnStorage(const std::string& nameOrPath, std::uint32_t type, int sourceStorage,
                          int targetStorage);

// What a filed entry on the storage is compared by there: its name in RAM, the file name of its
// path on a card.
std::string ComparedNameOn(const CFileEntry& entry, int storage);
