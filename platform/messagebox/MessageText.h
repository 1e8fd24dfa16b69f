#pragma once

#include <string>

// The message text with every run of CR and LF characters replaced by one space.
std::string MessageOnOneLine(const std::string& text);
