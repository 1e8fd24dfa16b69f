#include "palm/CPalmFileError.h"

CPalmFileError::CPalmFileError(const std::string& fileName, const std::string& what)
    : std::runtime_error(fileName + ": " + what) {}
