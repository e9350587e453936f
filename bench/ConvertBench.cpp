// GBK to UTF-8 conversion throughput: the 4096-byte buffer call the client makes for every
// label, and one large conversion.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/TextConvert.h"

namespace {

// Mixed text as the tables hold it: Chinese with some ASCII digits and punctuation.
std::string makeGbk(size_t bytes)
{
    const char piece[] = "\xC9\xF1\xB1\xF8 +12 \xB9\xA5\xBB\xF7\xC1\xA6:\xD2\xBB\xB0\xD1";
    std::string s;
    while (s.size() + sizeof(piece) < bytes)
        s += piece;
    return s;
}

void BM_GBKToUTF8_Label(benchmark::State& state)
{
    // As long as still fits the static buffer once converted.
    const std::string text = makeGbk(size_t(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(IConvConvert_GBKToUTF8(text.c_str()));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_GBKToUTF8_Label)->Arg(32)->Arg(2048);

void BM_GBKToUTF8_1MB(benchmark::State& state)
{
    const std::string text = makeGbk(1u << 20);
    std::vector<char> out(text.size() * 2);
    for (auto _ : state)
        benchmark::DoNotOptimize(IConvConvert("GBK", "utf-8", text.data(), text.size(), out.data(), out.size()));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_GBKToUTF8_1MB)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
