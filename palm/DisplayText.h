#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Stored names are bytes. They are shown as UTF-8 when they are valid UTF-8, else read as
// Windows-1252, the handheld's usual character set. The result is always valid UTF-8.
std::string DisplayText(std::string_view bytes);

bool IsValidUtf8(std::string_view bytes);

// The control character (C0, DEL or C1: U+0000-U+001F, U+007F-U+009F) that begins at text[i]
// of UTF-8 text, with its length in bytes; 0 when the character there is none. DisplayText
// gives the five bytes Windows-1252 leaves unassigned as C1 characters, so every output that
// escapes controls escapes those too.
std::size_t ControlCharacterAt(std::string_view text, std::size_t i, char32_t& character);
