#include "catalog/CEntryPool.h"

#include <atomic>
#include <memory>
#include <new>
#include <vector>

#include "catalog/CFileEntry.h"

#if defined(__SANITIZE_ADDRESS__)
#define ORVANE_POOL_BYPASS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORVANE_POOL_BYPASS 1
#endif
#endif

#ifndef ORVANE_POOL_BYPASS
namespace {

struct Block {
    alignas(CFileEntry) unsigned char storage[sizeof(CFileEntry)];
};

constexpr std::size_t kBlocksPerChunk = 4096;

// A spin lock: the pool's critical sections are a few instructions long.
class CSpinLock {
public:
    void lock() noexcept {
        while (m_flag.test_and_set(std::memory_order_acquire)) {
        }
    }
    void unlock() noexcept { m_flag.clear(std::memory_order_release); }

private:
    std::atomic_flag m_flag = ATOMIC_FLAG_INIT;
};

class CBlockPool {
public:
    void* Take() {
        std::lock_guard<CSpinLock> guard(m_lock);
        if (!m_free.empty()) {
            Block* block = m_free.back();
            m_free.pop_back();
            return block;
        }
        if (m_used == kBlocksPerChunk) {
            m_chunks.push_back(std::make_unique<Block[]>(kBlocksPerChunk));
            // Room for every block ever made, so that giving one back never allocates.
            m_free.reserve(m_chunks.size() * kBlocksPerChunk);
            m_used = 0;
        }
        return &m_chunks.back()[m_used++];
    }
    void Give(void* pointer) noexcept {
        std::lock_guard<CSpinLock> guard(m_lock);
        m_free.push_back(static_cast<Block*>(pointer));
    }

private:
    CSpinLock m_lock;
    // Free blocks are kept in an array rather than linked through themselves: taking one then
    // touches no block memory, so a load of many entries is not a chain of cache misses.
    std::vector<Block*> m_free;
    std::vector<std::unique_ptr<Block[]>> m_chunks;
    std::size_t m_used = kBlocksPerChunk;
};

CBlockPool& Pool() {
    static CBlockPool* pool = new CBlockPool; // never destroyed: entries may outlive statics
    return *pool;
}

} // namespace
#endif

void* CEntryPool::Allocate(std::size_t size) {
#ifdef ORVANE_POOL_BYPASS
    return ::operator new(size);
#else
    return size == sizeof(CFileEntry) ? Pool().Take() : ::operator new(size);
#endif
}

void CEntryPool::Free(void* pointer, std::size_t size) noexcept {
#ifdef ORVANE_POOL_BYPASS
    static_cast<void>(size);
    ::operator delete(pointer);
#else
    if (pointer == nullptr) {
        return;
    }
    if (size == sizeof(CFileEntry)) {
        Pool().Give(pointer);
    } else {
        ::operator delete(pointer);
    }
#endif
}
