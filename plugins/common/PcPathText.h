#pragma once

#include <optional>
#include <string>
#include <string_view>

// Pieces of a PC path as the plug-ins take them apart: by text, without looking at the file.

// The text after the last '.' of the path; nothing when the path holds no '.'.
std::optional<std::string> ExtensionAfterLastDot(std::string_view path);
// The text after the last '/', the whole path when there is none.
std::string FileNameOf(std::string_view path);
// The name cut before its last '.'; the whole name when it holds none.
std::string WithoutLastExtension(std::string_view name);
