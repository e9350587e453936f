#pragma once
#include <cstddef>
#include <cstdint>

namespace engine {

// Storage for large pixel buffers (decoded pictures, unpacked texture files), kept once let go
// so the next buffer of about that size takes pages that are already mapped and resident. A
// map change decodes a dozen sheets of a few megabytes each: fresh storage for every one of
// them costs a page fault per 4 KB on the frame, and the allocator gives such blocks back to
// the system as soon as they are freed.
//
// A block let go keeps its bytes (nothing clears it): every writer fills what it later reads.
// Idle blocks are marked free for the system, which takes their pages under memory pressure
// (they then come back zeroed, still without a fault until written), and unmapped once unused
// for kQuietMs of the engine clock or beyond kMaxIdleBytes. Safe from any thread.
class PixelPool {
public:
    // Smaller buffers stay the allocator's: its own free lists serve them without faults.
    static constexpr size_t kMinBytes = size_t(256) << 10;
    // The most kept idle: about a map change's sheets.
    static constexpr size_t kMaxIdleBytes = size_t(64) << 20;
    static constexpr uint32_t kQuietMs = 60000;

    // Storage of at least `bytes`, an idle block when one fits (never more than twice the
    // size asked), else a new one; null when the system has none.
    static void* take(size_t bytes);
    // A block from take(), with the size asked for it.
    static void give(void* block, size_t bytes);
    // Unmaps the blocks idle for longer than kQuietMs; every take and give does it as well.
    static void trim();
    // Unmaps every idle block (the system asks for memory back).
    static void releaseIdle();

    static size_t idleBytes();
    static size_t idleCount();
    // Tests: writes `value` over every idle block, as bytes a buffer's last user left.
    static void fillIdle(uint8_t value);
};

} // namespace engine
