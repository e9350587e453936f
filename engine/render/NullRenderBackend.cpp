/*
 * Records the quads and batch sizes handed over between two beginFrame calls, so a test can
 * inspect a frame after endFrame without a GPU.
 */
#include "engine/render/NullRenderBackend.h"

#include "engine/resources/Image.h"

namespace engine {

bool NullRenderBackend::beginFrame(float, float, const float*) {
    m_quads.clear();
    m_batches.clear();
    return true;
}

void NullRenderBackend::drawBatch(const QuadCommand* quads, size_t count) {
    m_quads.insert(m_quads.end(), quads, quads + count);
    m_batches.push_back(count);
}

} // namespace engine

namespace engine {

std::unique_ptr<Image> NullRenderBackend::readFrame() { return nullptr; }

} // namespace engine
