#pragma once

#include "palm/CPalmFileError.h"

// A file of the device could not be written (a full disk, say). Unlike a refused request, this
// is a failure of the HotSync that the HotSync Manager reports.
class CDeviceWriteError : public CPalmFileError {
public:
    using CPalmFileError::CPalmFileError;
};
