#pragma once

#include <cstdio>

#include "cli/JsonFields.h"

// Prints a decoded data file for people: the top-level numbers and texts as "key: value" lines,
// then each element of a list as one line of key=value pairs (texts quoted), or the JSON itself
// when asked for.
void PrintRecords(const Json& document, bool asJson, std::FILE* out = stdout);
