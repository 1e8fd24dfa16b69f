#pragma once

#include <cstddef>
#include <string>
#include <vector>

class CFileCatalog;
class CFileEntry;

// The filed catalog entries that the ENTRY words of a command name, each entry once, in the
// order the words give them. A word is an entry id (the entryId `orvane list --json` shows), or
// a name: a RAM database's name, a card file's name or its full path on the card, compared
// without case. Throws CCommandFailure (exit code 2), before anything is changed, for a word
// that names no entry or more than one.
std::vector<CFileEntry*> EntriesOfWords(CFileCatalog& catalog,
                                        const std::vector<std::string>& words);
// The same among other entries' fields: the indexes of the ones the words name, each once, in
// the order of the words. For a word that names none, the message says "no file AMONG is named
// or numbered ... (LISTED)".
std::vector<std::size_t> ChoicesOfWords(std::vector<CFileEntry>& choices,
                                        const std::vector<std::string>& words, const char* among,
                                        const char* listed);
