#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

// The one rule for text from outside (the handheld, a catalog, a peer) written where control
// characters would act: terminal lines and CSV files. Every control character is written as
// \xNN, byte by byte: the C0 controls 0x00-0x1F, DEL, and the C1 controls U+0080-U+009F (as
// UTF-8, C2 80 to C2 9F), which terminals obey as escape sequences; the backslash too, so that
// the escaped text reads back unambiguously, and with quote '"'. Every other byte stays.
std::string EscapedText(std::string_view text, bool quote = false);
// The same rule in the syntax of another place: each byte of a control character, and each
// character alsoEscape picks by its byte and position, written as format gives it (a printf
// format of one unsigned byte: "%%%02X" for the file names made from the handheld's names).
std::string EscapeControls(std::string_view text, const char* format,
                           const std::function<bool(char c, std::size_t i)>& alsoEscape = {});
// A stored name for the terminal: UTF-8 as DisplayText shows it, then escaped.
std::string TerminalName(std::string_view bytes);
