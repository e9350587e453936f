#pragma once
// What the benchmarks that draw, open windows or load a map's sheets set up alike.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "support/HeadlessRenderer.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine

// The client's 960 x 640 design screen, one interface pixel per engine point.
void SetBenchScreen();

// The design screen drawn by a renderer over the headless GLES2 backend. Without a GL context
// the benchmark is skipped and ok() is false.
class BenchScreen {
public:
    explicit BenchScreen(benchmark::State& state);
    BenchScreen(const BenchScreen&) = delete;
    BenchScreen& operator=(const BenchScreen&) = delete;

    bool ok() const { return m_drawing.ok(); }
    engine::Renderer& renderer() { return *m_drawing.renderer; }
    engine::GLES2Backend* gl() { return m_drawing.backend; }
    // One frame of the tree, which counts until the GPU has drawn it.
    void DrawFrame(engine::Node* root);

private:
    HeadlessRenderer m_drawing;
};

// The interface layer on a running scene over the design screen, with the forms of an
// interface file (none for null). After, the globals of the forms and the layer are cleared
// and the textures nothing holds any more let go.
class BenchInterface {
public:
    explicit BenchInterface(const char* interfaceFile);
    ~BenchInterface();
    BenchInterface(const BenchInterface&) = delete;
    BenchInterface& operator=(const BenchInterface&) = delete;
};

// The figure sheets a map change loads on its frame: a dozen skins of the generated tree,
// loaded at once as they are once the account is in.
class MapChangeSheets {
public:
    MapChangeSheets();
    ~MapChangeSheets();
    MapChangeSheets(const MapChangeSheets&) = delete;
    MapChangeSheets& operator=(const MapChangeSheets&) = delete;

    // Every sheet and its texture asked of the texture loader, as the map layer does for
    // the figures about to get a sprite.
    void Prefetch();
    // Every sheet loaded at once; false when one did not load.
    bool Load();
    // What the loader still had handed over and the sheets' frames let go, as after the map.
    void Forget();
    const std::vector<std::string>& Textures() const { return m_textures; }
    // Textures decoded since the sheets were made.
    size_t Decodes() const;

private:
    std::vector<std::string> m_plists, m_textures;
    uint8_t m_lock;
    size_t m_decodedBefore;
};
