/*
 * Holds the active backend pointer, cleared when that backend is destroyed.
 */
#include "engine/render/RenderBackend.h"

namespace engine {

RenderBackend* RenderBackend::s_active = nullptr;

RenderBackend::~RenderBackend() {
    if (s_active == this) s_active = nullptr;
}

} // namespace engine
