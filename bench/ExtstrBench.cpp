// Reading a generated 8 MB table: parse only (ImportFromMemory over a fresh copy) and the
// whole load from disk (Import through the file utilities).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/xnExtstr.h"
#include "engine/base/FileUtils.h"

namespace {

const size_t kTableBytes = 8u << 20;

// Rows shaped like the item table: numeric section ids, a dozen keys, GBK names,
// "|" lists, a comment now and then, CR LF line ends.
std::string makeTable()
{
    std::string t;
    t.reserve(kTableBytes + 1024);
    char line[256];
    for (int id = 10000; t.size() < kTableBytes; id++) {
        if (id % 50 == 0)
            t += "# \xCE\xE4\xC6\xF7 block\r\n";
        std::snprintf(line, sizeof(line),
                      "[%d]\r\nname=\xC9\xF1\xB1\xF8%d\r\ntype = %d\r\nlv=%d\r\njob=10110\r\n"
                      "icon=item/%d.png\r\nprice=%d\r\nparam=%d|%d|%d|0|0|0|0|0|0\r\n"
                      "desc=\xD2\xBB\xB0\xD1\xC9\xF1\xB1\xF8 //remark\r\nflag=%d\r\n\r\n",
                      id, id, id % 9, id % 120, id, id * 3, id % 7, id % 11, id % 13, id % 4);
        t += line;
    }
    return t;
}

const std::string& table()
{
    static const std::string t = makeTable();
    return t;
}

void BM_ExtstrParse8MB(benchmark::State& state)
{
    const std::string& t = table();
    std::vector<char> buf(t.size() + 1);
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(buf.data(), t.data(), t.size());
        buf[t.size()] = 0;
        state.ResumeTiming();
        xnExtstr* ex = xnExtstr::ImportFromMemory(buf.data(), int(buf.size()));
        benchmark::DoNotOptimize(ex->nSectionCnt);
        ex->Free();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(t.size()));
}
BENCHMARK(BM_ExtstrParse8MB)->Unit(benchmark::kMillisecond);

// Import plus the walk every table loader does: each section, a few keys by name.
void BM_ExtstrImportAndRead8MB(benchmark::State& state)
{
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("extstr_bench_" + std::to_string(::getpid()));
    fs::create_directories(dir / "cfg");
    {
        std::ofstream f(dir / "cfg" / "bigtable.txt", std::ios::binary);
        f << table();
    }
    auto* fu = engine::FileUtils::getInstance();
    fu->setResourceRoot(dir.string());
    long sum = 0;
    for (auto _ : state) {
        xnExtstr* ex = xnExtstr::Import("cfg/bigtable.txt");
        if (!ex) {
            state.SkipWithError("table not readable");
            break;
        }
        for (int i = 0; ex->SetSection(i); i++) {
            sum += std::atoi(ex->szSection);
            sum += std::atoi(ex->ReadString("lv", "0"));
            sum += std::atoi(ex->ReadString("flag", "0"));
            benchmark::DoNotOptimize(ex->ReadString("name", ""));
        }
        ex->Free();
    }
    benchmark::DoNotOptimize(sum);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(table().size()));
    fs::remove_all(dir);
}
BENCHMARK(BM_ExtstrImportAndRead8MB)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
