#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Line ends between the two sides: the handheld uses LF alone, the PC CR LF.

// The text as the handheld keeps it: every CR removed.
std::string ToHandheldLineEnds(std::string_view text);

// The text as the PC keeps it: every LF preceded by a CR. The result is cut to at most `limit`
// bytes, never between the CR and LF of a line end; `cut` tells whether anything was dropped.
std::string FromHandheldLineEnds(std::string_view text, std::size_t limit, bool& cut);

// The text with LF alone ending its lines, whether they ended in CR LF, CR or LF.
std::string WithPlainLineEnds(std::string_view text);
