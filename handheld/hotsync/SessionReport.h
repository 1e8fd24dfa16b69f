#pragma once

#include <string>

// Prints the line on the terminal and adds it to the HotSync log of the running session.
void ReportToUserAndLog(const std::string& line);
