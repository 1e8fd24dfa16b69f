#pragma once

#include <set>
#include <string>

#include "harness/CHarnessWorld.h"

// Whether the world's files.dat and folder.dat agree exactly with the handheld: a copy of the
// device gets a slow HotSync in a fresh world at scratchRoot, and the two catalogs (every
// entry with every field, in any order) and folder trees (in tree order) must be equal. Empty
// when they agree, else what differs first.
std::string CompareWithFreshSlowSync(const CHarnessWorld& world, const std::string& scratchRoot);

// Whether the world's files.dat lists the files that the handheld of the reference world holds
// (its OrvaneDB records), where the reference went through the same changes without being
// interrupted: a file that a killed HotSync left behind on the handheld (a temporary file, say)
// shows as one that files.dat has and the reference lacks. Files are compared by storage, name,
// card path, size, codes, attributes and folder, leaving out what two runs of the same changes
// give differently (record ids, ids made on the PC, the dates of files written during the
// HotSync); files named in `ignored` are left out on both sides. Empty when they agree, else
// the first file that one side has and the other lacks.
std::string CompareWithReferenceDevice(const CHarnessWorld& world, const CHarnessWorld& reference,
                                       const std::set<std::string>& ignored);
