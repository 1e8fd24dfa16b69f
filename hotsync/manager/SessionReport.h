#pragma once

#include <string>

// Prints the line on the terminal and adds it to the HotSync log of the running session.
void ReportToUserAndLog(const std::string& line);
// The same for work the HotSync could not do: the line is an error entry of the HotSync log,
// which makes the HotSync complete with errors.
void ReportErrorToUserAndLog(const std::string& line);
