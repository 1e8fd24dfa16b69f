#pragma once

#include <optional>
#include <string>
#include <vector>

// An argument vector kept as one line of text, as a server command line is stored in the
// registry. Words are separated by blanks; a word that is empty or holds blanks, double quotes
// or backslashes is written in double quotes, with \" and \\ inside them. Nothing is expanded:
// the words are the arguments, given to the program without a shell.
std::string JoinCommandLine(const std::vector<std::string>& arguments);
// Nothing when a quote is left open or a backslash escapes anything but \ or ".
std::optional<std::vector<std::string>> SplitCommandLine(const std::string& line);
