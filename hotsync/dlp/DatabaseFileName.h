#pragma once

#include <string>

// Names from the handheld as files on the PC are named: UTF-8 (the handheld's Windows-1252
// converted by DisplayText), never able to make a file land outside its folder.

// The file name a database from the handheld is saved under in a target folder: its name with
// .prc (resource database) or .pdb. '/', control characters (EscapeControls), '%' and a leading
// '.' are written as %XX, byte by byte, so the file can neither leave the folder nor be hidden;
// an empty name is "%00".
std::string DatabaseFileName(const std::string& databaseName, bool resourceDatabase);
// One part of a card file's path (a plain name, without '/'): control characters as %XX.
std::string CardFileNamePart(const std::string& name);
