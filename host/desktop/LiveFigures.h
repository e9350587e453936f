#pragma once
#include <cstdint>
#include <string>

namespace host {

// What the client holds at one moment, in figures that do not move with the machine's load:
// the live heap as the address sanitizer's allocator counts it (blocks allocated and not yet
// freed, without its quarantine or shadow), and counts of the things a leak would pile up.
// A correct client shows the same figures, within a small margin, each time a script passes
// the same point; resident memory does not (it follows the heap's history and the drivers).
// The storage the renderer keeps from released textures for a later upload lives in the
// driver's heap and goes after a quiet minute, so it depends on how long a run took: it is
// counted apart and left out of the heap figure.
struct LiveFigures {
    int64_t heapBytes = -1;      // -1 in a build without the address sanitizer
    size_t keptBytes = 0;        // released texture storage the renderer keeps for reuse
    size_t textures = 0;         // textures alive
    size_t textureBytes = 0;     // their pixels, as drawn
    size_t nodes = 0;            // engine nodes alive, in a scene or not
    size_t viewRecords = 0;      // map-object view records alive, linked or waiting to go
    size_t items = 0;            // item records alive, wherever held
    size_t forms = 0;            // forms open

    // Reads the figures on the frame thread, between frames.
    static LiveFigures Read();
    // "heap 123456 bytes, kept 4096 bytes, textures 80, texture bytes 2345678, nodes 1500, view records 12,
    // items 40, forms 9" ("heap -" without the sanitizer).
    std::string Line() const;
};

} // namespace host
