#include "catalog/CEntryArena.h"

#include <algorithm>
#include <atomic>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define ORVANE_SINGLE_ENTRIES 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORVANE_SINGLE_ENTRIES 1
#endif
#endif

// The memory of an arena: this header, then its blocks. Each block is a pointer to the
// storage it belongs to (null for a single entry) followed by the entry.
struct CEntryArena::Storage {
    std::atomic<std::size_t> references; // entries made from it, plus one for the arena
    std::size_t capacity = 0;
    std::size_t used = 0;
};

namespace {

using Owner = CEntryArena::Storage*;

constexpr std::size_t RoundUp(std::size_t size, std::size_t alignment) {
    return (size + alignment - 1) / alignment * alignment;
}

constexpr std::size_t kOwnerSize = RoundUp(sizeof(Owner), alignof(CFileEntry));
constexpr std::size_t kBlockSize =
    RoundUp(kOwnerSize + sizeof(CFileEntry), std::max(alignof(CFileEntry), alignof(Owner)));
static_assert(alignof(CFileEntry) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);

constexpr std::size_t kStorageHeaderSize = RoundUp(sizeof(CEntryArena::Storage), kBlockSize);

unsigned char* BlockAt(CEntryArena::Storage* storage, std::size_t index) {
    return reinterpret_cast<unsigned char*>(storage) + kStorageHeaderSize + index * kBlockSize;
}

// Drops one reference to the storage, freeing it with the last.
void Release(CEntryArena::Storage* storage) noexcept {
    if (storage->references.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        storage->~Storage();
        ::operator delete(storage);
    }
}

} // namespace

CEntryArena::CEntryArena(std::size_t count) {
#ifndef ORVANE_SINGLE_ENTRIES
    if (count == 0) {
        return;
    }
    void* memory = ::operator new(kStorageHeaderSize + count * kBlockSize);
    m_storage = new (memory) Storage{};
    m_storage->references.store(1, std::memory_order_relaxed);
    m_storage->capacity = count;
#else
    static_cast<void>(count);
#endif
}

CEntryArena::~CEntryArena() {
    if (m_storage != nullptr) {
        Release(m_storage);
    }
}

CHeldEntry CEntryArena::Make() {
    if (m_storage == nullptr || m_storage->used == m_storage->capacity) {
        return MakeSingle(CFileEntry{});
    }
    unsigned char* block = BlockAt(m_storage, m_storage->used++);
    new (block) Owner(m_storage);
    m_storage->references.fetch_add(1, std::memory_order_relaxed);
    // Default-initialised: every member has its initialiser, and the object is not cleared
    // first as value-initialisation would.
    return CHeldEntry(::new (block + kOwnerSize) CFileEntry);
}

CHeldEntry CEntryArena::MakeSingle(CFileEntry&& fields) {
    unsigned char* block =
        static_cast<unsigned char*>(::operator new(kOwnerSize + sizeof(CFileEntry)));
    new (block) Owner(nullptr);
    return CHeldEntry(::new (block + kOwnerSize) CFileEntry(std::move(fields)));
}

void CEntryRelease::operator()(CFileEntry* entry) const noexcept {
    if (entry == nullptr) {
        return;
    }
    entry->~CFileEntry();
    unsigned char* block = reinterpret_cast<unsigned char*>(entry) - kOwnerSize;
    CEntryArena::Storage* owner = *std::launder(reinterpret_cast<Owner*>(block));
    if (owner == nullptr) {
        ::operator delete(block);
    } else {
        Release(owner);
    }
}
