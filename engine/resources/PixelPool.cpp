#include "engine/resources/PixelPool.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "engine/base/Clock.h"

#if defined(__has_include)
#if __has_include(<sanitizer/asan_interface.h>)
#include <sanitizer/asan_interface.h>
#endif
#endif
#ifndef ASAN_POISON_MEMORY_REGION
#define ASAN_POISON_MEMORY_REGION(addr, size) ((void)(addr), (void)(size))
#define ASAN_UNPOISON_MEMORY_REGION(addr, size) ((void)(addr), (void)(size))
#endif

namespace engine {

namespace {

// Blocks are mapped in steps of this, so buffers of nearly one size share blocks.
constexpr size_t kStep = size_t(64) << 10;

struct Idle {
    void* block;
    size_t length;
    uint32_t since;  // engine clock, ms
};

struct Pool {
    std::mutex mutex;
    std::unordered_map<void*, size_t> taken;  // block -> mapped length
    std::vector<Idle> idle;                   // oldest first
    size_t idleBytes = 0;

    void unmapIdle(size_t i) {
        ASAN_UNPOISON_MEMORY_REGION(idle[i].block, idle[i].length);
        ::munmap(idle[i].block, idle[i].length);
        idleBytes -= idle[i].length;
        idle.erase(idle.begin() + std::ptrdiff_t(i));
    }
    void trimLocked(uint32_t now) {
        while (!idle.empty() && uint32_t(now - idle.front().since) > PixelPool::kQuietMs) unmapIdle(0);
    }
};

Pool& pool() {
    // Never destroyed: buffers of static objects may be let go after the pool would be.
    static Pool* p = new Pool;
    return *p;
}

size_t rounded(size_t bytes) { return (bytes + kStep - 1) / kStep * kStep; }

} // namespace

void* PixelPool::take(size_t bytes) {
    if (bytes == 0 || bytes > (SIZE_MAX >> 2)) return nullptr;
    const size_t length = rounded(bytes);
    Pool& p = pool();
    {
        std::lock_guard<std::mutex> lock(p.mutex);
        p.trimLocked(Clock::tickMs());
        size_t best = p.idle.size();
        for (size_t i = 0; i < p.idle.size(); ++i) {
            const size_t len = p.idle[i].length;
            if (len >= length && len <= 2 * length && (best == p.idle.size() || len < p.idle[best].length)) best = i;
        }
        if (best != p.idle.size()) {
            const Idle found = p.idle[best];
            p.idle.erase(p.idle.begin() + std::ptrdiff_t(best));
            p.idleBytes -= found.length;
            p.taken[found.block] = found.length;
            // The block's tail past the size asked stays poisoned: a write past the buffer
            // shows in the sanitized build as it would on the allocator's heap.
            ASAN_UNPOISON_MEMORY_REGION(found.block, bytes);
            return found.block;
        }
    }
    void* block = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) return nullptr;
    std::lock_guard<std::mutex> lock(p.mutex);
    p.taken[block] = length;
    ASAN_POISON_MEMORY_REGION(static_cast<char*>(block) + bytes, length - bytes);
    return block;
}

void PixelPool::give(void* block, size_t bytes) {
    (void)bytes;
    if (!block) return;
    Pool& p = pool();
    std::lock_guard<std::mutex> lock(p.mutex);
    auto it = p.taken.find(block);
    if (it == p.taken.end()) return;
    const size_t length = it->second;
    p.taken.erase(it);
    const uint32_t now = Clock::tickMs();
    p.trimLocked(now);
    if (length > kMaxIdleBytes) {
        ::munmap(block, length);
        return;
    }
    // The system may take these pages while the block waits; until it does, the next user
    // writes into them without a fault.
#ifdef MADV_FREE
    ::madvise(block, length, MADV_FREE);
#endif
    ASAN_POISON_MEMORY_REGION(block, length);
    p.idle.push_back({block, length, now});
    p.idleBytes += length;
    while (p.idleBytes > kMaxIdleBytes) p.unmapIdle(0);
}

void PixelPool::trim() {
    Pool& p = pool();
    std::lock_guard<std::mutex> lock(p.mutex);
    p.trimLocked(Clock::tickMs());
}

void PixelPool::releaseIdle() {
    Pool& p = pool();
    std::lock_guard<std::mutex> lock(p.mutex);
    while (!p.idle.empty()) p.unmapIdle(0);
}

size_t PixelPool::idleBytes() {
    Pool& p = pool();
    std::lock_guard<std::mutex> lock(p.mutex);
    return p.idleBytes;
}

size_t PixelPool::idleCount() {
    Pool& p = pool();
    std::lock_guard<std::mutex> lock(p.mutex);
    return p.idle.size();
}

void PixelPool::fillIdle(uint8_t value) {
    Pool& p = pool();
    std::lock_guard<std::mutex> lock(p.mutex);
    for (const Idle& i : p.idle) {
        ASAN_UNPOISON_MEMORY_REGION(i.block, i.length);
        std::memset(i.block, value, i.length);
        ASAN_POISON_MEMORY_REGION(i.block, i.length);
    }
}

} // namespace engine
