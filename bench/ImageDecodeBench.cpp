// Decoding a full-window picture (a form's background, 960 x 640 RGBA) on the frame thread:
// the cost a form pays the first time it opens.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/base/FileUtils.h"
#include "engine/resources/Image.h"

namespace {

void BM_DecodeWindowBackground(benchmark::State& state) {
    std::vector<unsigned char> bytes;
    if (!engine::FileUtils::readFile(std::string(DUSKMERE_GENERATED_RES) + "/ui/BK_XUANJUE.png", bytes)) {
        state.SkipWithError("no generated ui/BK_XUANJUE.png");
        return;
    }
    for (auto _ : state) {
        auto img = engine::Image::decode(bytes.data(), bytes.size(), "ui/BK_XUANJUE.png");
        benchmark::DoNotOptimize(img);
        if (!img) state.SkipWithError("decode failed");
    }
    state.counters["pixels"] = 960.0 * 640.0;
}
BENCHMARK(BM_DecodeWindowBackground)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
