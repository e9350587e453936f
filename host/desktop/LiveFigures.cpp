/*
 * Takes one snapshot of what the client holds and formats it as a line of text. Read asks the
 * renderer, the engine and the game state for their live counts, and Line prints the result
 * without reading anything again.
 */
#include "LiveFigures.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

#include "engine/nodes/Node.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Texture2D.h"
#include "state/ItemObj.h"
#include "ui/DForm.h"
#include "ui/DInterface.h"
#include "world/MapSprObj.h"

#if defined(__SANITIZE_ADDRESS__)
#if __has_include(<sanitizer/allocator_interface.h>)
#include <sanitizer/allocator_interface.h>
#else
// GCC's runtime has the sanitizers' allocator interface without shipping its header.
extern "C" size_t __sanitizer_get_current_allocated_bytes(void);
#endif
#endif

namespace host {

LiveFigures LiveFigures::Read() {
    LiveFigures f;
    if (const engine::RenderBackend* backend = engine::RenderBackend::active()) f.keptBytes = backend->keptBytes();
#if defined(__SANITIZE_ADDRESS__)
    // The kept bytes must be read before this, as they are subtracted here: 5000000 allocated with
    // 4096 kept gives 4995904. The floor of 0 keeps a negative result from passing for the -1 that
    // means no sanitizer.
    f.heapBytes = std::max<int64_t>(0, int64_t(__sanitizer_get_current_allocated_bytes()) - int64_t(f.keptBytes));
#endif
    f.textures = engine::Texture2D::LiveCount();
    f.textureBytes = engine::Texture2D::LiveBytes();
    f.nodes = engine::Node::LiveCount();
    f.viewRecords = MapSprObj::LiveCount();
    f.items = ItemObj::LiveCount();
    // Without an interface the loop never starts and forms stays 0.
    for (int i = 0; pMainInterface && i < pMainInterface->pListForm->nCount; ++i)
        f.forms += static_cast<const DForm*>(pMainInterface->pListForm->pItems[i])->bOpened ? 1 : 0;
    return f;
}

std::string LiveFigures::Line() const {
    char heap[32] = "-";
    if (heapBytes >= 0) std::snprintf(heap, sizeof heap, "%" PRId64 " bytes", heapBytes);
    char line[320];
    std::snprintf(line, sizeof line, "heap %s, kept %zu bytes, textures %zu, texture bytes %zu, nodes %zu, view records %zu, items %zu, forms %zu",
                  heap, keptBytes, textures, textureBytes, nodes, viewRecords, items, forms);
    return line;
}

} // namespace host
