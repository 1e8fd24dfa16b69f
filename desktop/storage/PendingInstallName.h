#pragma once

#include <optional>
#include <string>

// How PC files waiting to be installed are named.

// A PC file's name: on this platform the text after the last "/" of its path (a backslash is an
// ordinary character of a name).
std::string PcFileName(const std::string& path);

// The name the handheld will know a Palm file (.prc, .pdb, .pqa) waiting in the install aide's
// queue by (`queued`: the destination takes the RAM route): the database name in the file's
// header, for an HS Flash card 1 as the card file it becomes there (with the PC file's
// extension: MyDataU.pdb). None when the file does not wait in the queue, is no Palm file, or
// its header cannot be read.
std::optional<std::string> QueuedDatabaseName(const std::string& path, int destination,
                                              bool queued);

// The name the catalog entry of a PC file installed to the destination (0 RAM, else a card)
// gets: the database's for a Palm file in the queue (QueuedDatabaseName), else the PC file's
// name, for RAM cut at its first dot unless the name starts with it (Report.final.doc becomes
// Report); a card file keeps its whole name. A pending install that moves between RAM and a
// card takes the name of its new destination.
std::string PendingInstallName(const std::string& path, int destination, bool queued);

// Why an expansion card cannot hold a file of that name, as the end of a sentence; none when it
// can. Cards carry FAT file systems: a name has no control character and none of
// \ / : * ? " < > |. (No PC file name here is longer than the 255 bytes a card takes.)
std::optional<std::string> CardFileNameFault(const std::string& name);
