#pragma once

#include <string>
#include <string_view>

// Stored names are bytes. They are shown as UTF-8 when they are valid UTF-8, else read as
// Windows-1252, the handheld's usual character set. The result is always valid UTF-8.
std::string DisplayText(std::string_view bytes);

bool IsValidUtf8(std::string_view bytes);

// Appends a code point of the Basic Multilingual Plane to UTF-8 text.
void AppendUtf8(std::string& out, char32_t c);
