#pragma once

#include <cstddef>
#include <string>

#include "desktop/storage/SBatchResult.h"

class CUserDataSession;

// "1 file", "3 files".
std::string FilesText(std::size_t count);

// Prints what a batch of moves or deletions did ("3 files moved to SD Card (3 KB)"), then
// ends the command with CCommandFailure when files.dat or ovdskc.dat could not be saved or some
// file was refused or declined, so that a script sees the part that failed.
void ReportBatch(const SBatchResult& batch, const std::string& done,
                 const CUserDataSession& session);
