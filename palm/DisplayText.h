#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

// Stored names are bytes. They are shown as UTF-8 when they are valid UTF-8, else read as
// Windows-1252, the handheld's usual character set. The result is always valid UTF-8.
std::string DisplayText(std::string_view bytes);

bool IsValidUtf8(std::string_view bytes);

// UTF-8 text with its control characters (C0, DEL and C1: U+0000-U+001F, U+007F-U+009F), and
// the characters alsoEscape picks by their byte and position, written as format gives them
// (a printf format of one unsigned: the character's code, "\\x%02x", "%%%02X"). DisplayText
// gives the five bytes Windows-1252 leaves unassigned as C1 characters, so every output that
// escapes controls escapes those too.
std::string EscapeControls(std::string_view utf8, const char* format,
                           const std::function<bool(char c, std::size_t i)>& alsoEscape = {});
