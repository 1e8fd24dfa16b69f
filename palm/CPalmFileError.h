#pragma once

#include <stdexcept>
#include <string>

// A Palm database file, a handheld record or a remote-call block could not be read or written.
// The message names the file (or record) and what was wrong with it.
class CPalmFileError : public std::runtime_error {
public:
    CPalmFileError(const std::string& fileName, const std::string& what);
};
