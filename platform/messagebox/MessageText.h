#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The message text with every run of CR and LF characters replaced by one space.
std::string MessageOnOneLine(const std::string& text);

// Outside text fit to be quoted in a one-line message: at most `maxBytes` bytes of it, escaped
// as EscapedText does (control characters and backslash as \xNN), and "..." when it was
// longer. A huge or binary line then neither floods the terminal nor looks shorter than it is.
std::string QuotedExcerpt(std::string_view text, std::size_t maxBytes = 80);
