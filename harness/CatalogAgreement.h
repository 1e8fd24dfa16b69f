#pragma once

#include <string>

#include "harness/CHarnessWorld.h"

// Whether the world's files.dat and folder.dat agree exactly with the handheld: a copy of the
// device gets a slow HotSync in a fresh world at scratchRoot, and the two catalogs (every
// entry with every field, in any order) and folder trees (in tree order) must be equal. Empty
// when they agree, else what differs first.
std::string CompareWithFreshSlowSync(const CHarnessWorld& world, const std::string& scratchRoot);
