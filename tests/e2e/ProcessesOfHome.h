#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

// The running processes of this user, other than this one, whose environment has HOME set to
// `home`. Every test has a HOME of its own, so these are the programs the test started, directly
// or through the programs it ran (converter programs, automation servers), that still run.
std::vector<pid_t> ProcessesOfHome(const std::string& home);

// Waits (bounded) until no process of the HOME runs any more. Kills what is left and returns
// how many that were, so that a test can fail for them without leaving them behind.
std::size_t AwaitNoProcessesOfHome(const std::string& home);
