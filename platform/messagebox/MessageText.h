#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The message text with every run of CR and LF characters replaced by one space.
std::string MessageOnOneLine(const std::string& text);
// The message text for a terminal: its lines (CR LF or LF ends become LF) with every other
// control character escaped as \xNN, since a message quotes outside names (a PC file's) that
// could otherwise steer the terminal.
std::string MessageForTerminal(const std::string& text);

// Outside text fit to be quoted in a one-line message: at most `maxBytes` bytes of it, escaped
// as EscapedText does (control characters and backslash as \xNN), and "..." when it was
// longer. A huge or binary line then neither floods the terminal nor looks shorter than it is.
std::string QuotedExcerpt(std::string_view text, std::size_t maxBytes = 80);
