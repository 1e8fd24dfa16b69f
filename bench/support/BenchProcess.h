#pragma once

#include <string>
#include <vector>

struct rusage;

// Runs a program without a shell, its standard output to /dev/null, and answers its exit status
// (-1 when it could not run or did not exit). With usage given, the child's resource use (peak
// memory among it) is stored there.
int RunProgram(const std::vector<std::string>& args, struct rusage* usage = nullptr);
