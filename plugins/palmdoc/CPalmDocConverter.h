#pragma once

#include <string>

// Converts a text file into a Palm DOC document with txt2pdbdoc and queues it with the install
// aide for the user's handheld RAM. The document is named after the PC file without its folder
// and its last extension, cut to the 31 bytes a database name holds.
class CPalmDocConverter {
public:
    // True once the document is queued; `title` is then its name. False after telling the user
    // why the conversion or the queueing failed.
    bool Convert(const std::string& pcPath, const std::string& userName, std::string& title) const;

    static std::string TitleFor(const std::string& pcPath);
};
