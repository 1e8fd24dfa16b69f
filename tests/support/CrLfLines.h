#pragma once

#include <string>
#include <vector>

// The lines of a text file whose lines end in CR LF (the conduit's sync log), without their
// ends. A last line without its CR LF fails the calling test and is left out.
std::vector<std::string> ReadCrLfLines(const std::string& path);
