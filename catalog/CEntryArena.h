#pragma once

#include <cstddef>
#include <memory>

#include "catalog/CFileEntry.h"

// Releases an entry of CEntryArena: destroys it and gives its memory back to where it came
// from.
struct CEntryRelease {
    void operator()(CFileEntry* entry) const noexcept;
};
// An entry the catalog holds, made by CEntryArena.
using CHeldEntry = std::unique_ptr<CFileEntry, CEntryRelease>;

// The memory of the catalog's entries. The entries of one load are made in one arena: a single
// allocation holding them side by side in the order they are read, so that a load writes memory
// in sequence and later walks read it in sequence, however the entries of earlier loads were
// freed. Every entry remembers where it came from; an arena's memory is released when the arena
// and the last of its entries are gone. Entries the catalog takes in later are made on their
// own (MakeSingle), and so is every entry in sanitizer builds, so that each is checked alone.
class CEntryArena {
public:
    // Room for count entries; more can be made, singly.
    explicit CEntryArena(std::size_t count);
    ~CEntryArena();
    CEntryArena(const CEntryArena&) = delete;
    CEntryArena& operator=(const CEntryArena&) = delete;

    // A new entry with every field at its default.
    CHeldEntry Make();
    // An entry of its own with the fields of the given one.
    static CHeldEntry MakeSingle(CFileEntry&& fields);

    struct Storage; // the memory behind an arena

private:
    Storage* m_storage = nullptr;
};
