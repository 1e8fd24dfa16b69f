#pragma once

#include <cstddef>
#include <string>
#include <sys/types.h>
#include <vector>

// The running processes of this user, other than this one, whose environment has HOME set to
// `home`. Every test has a HOME of its own (CTempHome), so these are the programs the test
// started, directly or through the programs it ran (converter programs, automation servers),
// that still run.
std::vector<pid_t> ProcessesOfHome(const std::string& home);

// Ends the converter programs that outlive a conversion, as the end of a session would: the
// close message to every window of the runtime folder, Quit to the QuickOffice server. Then
// waits (bounded) until no process of the HOME runs, kills what is left and returns how many
// those were, so that the test can fail for them without leaving them behind.
std::size_t StopConverterPrograms(const std::string& home);
