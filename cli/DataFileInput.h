#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The bytes of a data file named on the command line; a file that cannot be read ends the
// command with a line naming it and the reason.
std::vector<std::uint8_t> ReadInputFile(const std::string& path);
