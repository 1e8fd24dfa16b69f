#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CFileCatalog;
class CFolderTree;

// The stores of a user data folder, opened read-only for the command line: nothing is saved
// back, so a command never changes the files it shows. A missing or damaged file ends the
// command with a line naming it.
std::unique_ptr<CFileCatalog> OpenCatalogOrFail(const std::string& dataFolder);
std::unique_ptr<CFolderTree> OpenFolderTreeOrFail(const std::string& dataFolder);

// The names the storage column shows for the two cards, from ovdskc.dat when there is one.
struct CardNames {
    std::string card1 = "Card 1";
    std::string card2 = "Card 2";
};
CardNames ReadCardNames(const std::string& dataFolder);

// Words accepted for option values beside their numbers.
std::map<std::string, int> NodeKindNames();
std::map<std::string, int> StorageNames();
// The sort keys' words in the order the help lists them; case does not matter.
std::vector<std::pair<std::string, int>> SortKeyNames();
int SortKeyOf(const std::string& name);
