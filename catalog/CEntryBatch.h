#pragma once

#include <cstddef>
#include <memory>

class CFileEntry;

// Storage for catalog entries. The entries of one load are made in a batch: a single
// allocation holding them side by side in the order they are read, so that a load writes
// memory in sequence and later walks read it in sequence, however the entries of earlier
// loads were freed. Every entry remembers where it came from; a batch's memory is released
// when the batch and the last of its entries are gone. Entries made on their own, and every
// entry in sanitizer builds (so that each is checked alone), are allocated singly.
class CEntryBatch {
public:
    // Room for count entries; more can be made, singly.
    explicit CEntryBatch(std::size_t count);
    ~CEntryBatch();
    CEntryBatch(const CEntryBatch&) = delete;
    CEntryBatch& operator=(const CEntryBatch&) = delete;

    // A new entry with every field at its default.
    std::unique_ptr<CFileEntry> Make();

    // CFileEntry's own operator new and delete.
    static void* AllocateSingle(std::size_t size);
    static void Free(void* entry) noexcept;

    struct Storage; // the memory behind a batch

private:
    Storage* m_storage = nullptr;
};
