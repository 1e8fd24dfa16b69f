#pragma once

#include <CLI/CLI.hpp>

#include "handheld/dlpserver/CFailingCalls.h"

// Adds --fail CALL:N[:ERROR] (repeatable) to a command that serves a simulated handheld: the
// calls its DLP server is to answer with an error, a testing aid. A value that does not fit is
// refused, named, while the command line is read.
void AddFailCallsOption(CLI::App& command, CFailingCalls& failing);
