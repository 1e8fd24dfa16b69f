#pragma once

#include <string>

// Text from a handheld as a terminal line shows it: control bytes, DEL and backslashes (with
// quote, also '"') written as \xNN, so the text cannot steer the terminal.
std::string EscapedText(const std::string& text, bool quote = false);
// A name from the handheld for the terminal: UTF-8 (see DisplayText), then escaped.
std::string TerminalName(const std::string& bytes);
