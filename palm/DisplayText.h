#pragma once

#include <string>
#include <string_view>

// Stored names are bytes. They are shown as UTF-8 when they are valid UTF-8, else read as
// Windows-1252, the handheld's usual character set. The result is always valid UTF-8.
std::string DisplayText(std::string_view bytes);

bool IsValidUtf8(std::string_view bytes);

// The bytes a handheld should store for a name typed on the PC (UTF-8): Windows-1252 when every
// character has a place there and DisplayText reads those bytes back as the same name, else the
// UTF-8 bytes as they are.
std::string HandheldText(std::string_view utf8);

// Appends a code point of the Basic Multilingual Plane to UTF-8 text.
void AppendUtf8(std::string& out, char32_t c);
