#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "engine/resources/PixelPool.h"

namespace engine {

// An allocator whose growth leaves new elements as the allocation had them instead of
// value-initialising them. Only for storage that its writer fills whole before anything
// reads it: a sheet's unpacked texture is several megabytes whose zero fill the unpacker
// would overwrite at once. Large buffers come from the pixel pool, so they reuse pages that
// an earlier picture faulted in (and may hold its bytes).
template <class T>
struct DefaultInitAllocator : std::allocator<T> {
    using value_type = T;
    template <class U>
    struct rebind {
        using other = DefaultInitAllocator<U>;
    };
    DefaultInitAllocator() noexcept = default;
    template <class U>
    DefaultInitAllocator(const DefaultInitAllocator<U>&) noexcept {}

    T* allocate(size_t n) {
        if (n > SIZE_MAX / sizeof(T)) throw std::bad_alloc();
        if (n * sizeof(T) < PixelPool::kMinBytes) return std::allocator<T>::allocate(n);
        void* block = PixelPool::take(n * sizeof(T));
        if (!block) throw std::bad_alloc();
        return static_cast<T*>(block);
    }
    void deallocate(T* p, size_t n) noexcept {
        if (n * sizeof(T) < PixelPool::kMinBytes) std::allocator<T>::deallocate(p, n);
        else PixelPool::give(p, n * sizeof(T));
    }

    template <class U>
    void construct(U* p) noexcept(noexcept(::new (static_cast<void*>(p)) U)) {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

template <class T, class U>
bool operator==(const DefaultInitAllocator<T>&, const DefaultInitAllocator<U>&) noexcept { return true; }
template <class T, class U>
bool operator!=(const DefaultInitAllocator<T>&, const DefaultInitAllocator<U>&) noexcept { return false; }

// Decoded pixels and unpacked texture files. `PixelBytes(n)` and `resize(n)` leave the bytes
// unset; a writer that skips some asks for a value (`PixelBytes(n, 0)`).
using PixelBytes = std::vector<uint8_t, DefaultInitAllocator<uint8_t>>;

} // namespace engine
