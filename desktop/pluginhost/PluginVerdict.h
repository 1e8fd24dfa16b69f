#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/pluginhost/PluginAnswers.h"

// What became of asking a converter plug-in module what it is.
enum class EPluginVerdict {
    Usable,       // it answered within bounds: `answers`
    NotLoadable,  // the loader refused the file; `detail` is the loader's message
    NoEntryPoint, // `detail` names the entry point it lacks
    OutOfRange,   // `detail` says which answer is out of bounds, in words
    NotAFile,     // the path names no regular file (`detail` in words); nothing was loaded
    Damaged,      // it crashed, hung or ended its process; `detail` says how, in words
};

struct SPluginVerdict {
    EPluginVerdict kind = EPluginVerdict::Usable;
    std::string detail;
    SPluginAnswers answers;

    bool operator==(const SPluginVerdict&) const = default;
};

// The plug-in host reports, and the kept checks are stored, as lines of words separated by
// single spaces. A text word is "=" followed by its bytes, with '%', the space and every byte
// below 0x21 or 0x7F written as %HH, so that any bytes fit in one word.
std::string TextWord(std::string_view bytes);
std::optional<std::string> ReadTextWord(std::string_view word);
std::vector<std::string_view> SplitWords(std::string_view line);

// A verdict as lines, each ending in '\n': "verdict KIND =DETAIL", then for a usable module
// "info =TEXT", "card N", one "ext =EXTENSION CREATOR TYPE" (codes in eight hex digits) per
// extension, "vendor =TEXT" and "installed 0|1".
std::string FormatVerdict(const SPluginVerdict& verdict);
// Reads what FormatVerdict wrote, one line per element without its line end; none when a line
// is malformed or a usable module's answers are out of bounds.
std::optional<SPluginVerdict> ParseVerdict(const std::vector<std::string_view>& lines);
