#pragma once

#include <string>

// Text from a handheld as a terminal line shows it: UTF-8 (see DisplayText), with control
// characters (C0, DEL, C1), backslashes and with quote also '"' written as \xNN (the
// character's code), so the text cannot steer the terminal.
std::string EscapedText(const std::string& text, bool quote = false);
// A name from the handheld for the terminal: EscapedText without quotes.
std::string TerminalName(const std::string& bytes);
