#include "world/MapBarrier.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>

#include "core/Geometry.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

namespace {

const int kHeaderSize = 8;
// From a blocked start a free end this close is reachable without a walk, so an object
// pushed onto a barrier can step off it.
const int kStepOffRange = 149;

int32_t readInt32(const unsigned char* p)
{
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

// One line walk: step i (1 .. n - 1) tests the pixel at main = m1 + s * i on the main axis and
// minor = (acc0 + i * step) / 256 (8.8 fixed point, truncated) on the other.
struct LineWalk {
    bool xMain;
    int64_t m1;
    int s;
    int64_t acc0;
    int64_t step;
    int64_t n;

    int64_t mainAt(int64_t i) const { return m1 + s * i; }
    int64_t minorAt(int64_t i) const { return (acc0 + i * step) / 256; }
};

// Generations are unique across all grids, so a grid made where an old one lay never looks
// like the old one to a holder of derived data.
std::atomic<uint32_t> s_generations{0};

int64_t abs64(int64_t v) { return v < 0 ? -v : v; }

int64_t mod10(int64_t v)
{
    int64_t r = v % 10;
    return r < 0 ? r + 10 : r;
}

} // namespace

MapBarrier::MapBarrier() : width(0), height(0), bits(nullptr), m_generation(++s_generations) {}

MapBarrier::~MapBarrier() { delete[] bits; }

void MapBarrier::Clear()
{
    delete[] bits;
    bits = nullptr;
    width = 0;
    height = 0;
    m_generation = ++s_generations;
}

bool MapBarrier::InitMapBarrier(const char* path)
{
    Clear();
    if (!path)
        return false;
    std::vector<unsigned char> data;
    if (!engine::FileUtils::getInstance()->getFileData(path, data))
        return false;
    return LoadData(data.data(), data.size(), path);
}

bool MapBarrier::LoadData(const unsigned char* data, size_t size, const char* what)
{
    Clear();
    if (!what)
        what = "barrier";
    if (!data || size < size_t(kHeaderSize)) {
        engine::logf(engine::LogLevel::Warn, "barrier %s: %zu bytes, no header; no grid", what, size);
        return false;
    }
    const int32_t w = readInt32(data);
    const int32_t h = readInt32(data + 4);
    if (w <= 0 || h <= 0 || w > kMaxUnits || h > kMaxUnits || int64_t(w) * h * 16 > kMaxCells) {
        engine::logf(engine::LogLevel::Warn, "barrier %s: size %d x %d is not a map; no grid", what, int(w), int(h));
        return false;
    }
    const size_t stride = size_t(4 * w + 7) / 8;
    const size_t need = stride * size_t(4 * h);
    const size_t have = size - kHeaderSize;
    if (have < need) {
        // The missing rows would read past the copy; a short file is a damaged one.
        engine::logf(engine::LogLevel::Warn, "barrier %s: %zu bytes of cells where %d x %d needs %zu; no grid",
                     what, have, int(w), int(h), need);
        return false;
    }
    bits = new unsigned char[have];
    std::memcpy(bits, data + kHeaderSize, have);
    width = w * kUnitSize;
    height = h * kUnitSize;
    m_generation = ++s_generations;
    return true;
}

bool MapBarrier::GetBlock(int x, int y) const
{
    if (!bits)
        return false;
    if (x < 0 || y < 0 || x >= width || y >= height)
        return true;
    return CellBit(x / kCellSize, y / kCellSize);
}

bool MapBarrier::CheckLineBlock(int x1, int y1, int x2, int y2, int* outX, int* outY) const
{
    const bool wantOut = outX || outY;
    if (outX)
        *outX = x1;
    if (outY)
        *outY = y1;
    const bool endBlocked = GetBlock(x2, y2);
    if (GetBlock(x1, y1) && !endBlocked && CalcDistance(x1, y1, x2, y2) <= kStepOffRange)
        return false;
    if (!wantOut && endBlocked)
        return true;
    const int64_t dx = abs64(int64_t(x2) - x1);
    const int64_t dy = abs64(int64_t(y2) - y1);
    if (dx == 0 && dy == 0)
        return false;

    LineWalk line;
    line.xMain = dx >= dy;
    const int64_t n = line.xMain ? dx : dy;
    const int64_t dMain = line.xMain ? int64_t(x2) - x1 : int64_t(y2) - y1;
    const int64_t dMinor = line.xMain ? int64_t(y2) - y1 : int64_t(x2) - x1;
    line.m1 = line.xMain ? x1 : y1;
    line.s = dMain > 0 ? 1 : -1;
    line.step = dMinor * 256 / n;
    line.acc0 = int64_t(line.xMain ? y1 : x1) * 256;
    line.n = n;

    auto blockedAt = [&](int64_t i) {
        const int64_t m = line.mainAt(i), o = line.minorAt(i);
        const int64_t px = line.xMain ? m : o, py = line.xMain ? o : m;
        if (px < 0 || py < 0 || px >= width || py >= height)
            return true;
        return CellBit(int(px) / kCellSize, int(py) / kCellSize);
    };

    // First blocked step, or n when the walk gets through. The walk moves at most one pixel
    // on the minor axis per step, so a stretch inside one main-axis cell touches exactly the
    // cells between its end pixels; only a stretch that touches a set or outside cell is
    // walked pixel by pixel.
    int64_t hit = n;
    if (bits) {
        const int64_t mainSize = line.xMain ? width : height;
        const int64_t minorSize = line.xMain ? height : width;
        for (int64_t i = 1; i < n;) {
            const int64_t m = line.mainAt(i);
            if (m < 0 || m >= mainSize) {
                hit = i;
                break;
            }
            const int64_t cellEdge = line.s > 0 ? (m / kCellSize) * kCellSize + kCellSize - 1 : (m / kCellSize) * kCellSize;
            const int64_t last = std::min(n - 1, i + abs64(cellEdge - m));
            int64_t lo = line.minorAt(i), hi = line.minorAt(last);
            if (lo > hi)
                std::swap(lo, hi);
            bool touches = lo < 0 || hi >= minorSize;
            const int mainCell = int(m / kCellSize);
            for (int64_t c = lo / kCellSize; !touches && c <= hi / kCellSize; ++c)
                touches = line.xMain ? CellBit(mainCell, int(c)) : CellBit(int(c), mainCell);
            if (touches) {
                for (int64_t j = i; j <= last; ++j)
                    if (blockedAt(j)) {
                        hit = j;
                        break;
                    }
                if (hit != n)
                    break;
            }
            i = last + 1;
        }
    }

    if (wantOut) {
        // The out-point follows the walk: the last free step whose main coordinate is a
        // multiple of 10.
        const int64_t lastFree = hit - 1;
        if (lastFree >= 1) {
            const int64_t back = line.s > 0 ? mod10(line.mainAt(lastFree)) : (10 - mod10(line.mainAt(lastFree))) % 10;
            const int64_t i = lastFree - back;
            if (i >= 1) {
                const int64_t m = line.mainAt(i), o = line.minorAt(i);
                if (outX)
                    *outX = int(line.xMain ? m : o);
                if (outY)
                    *outY = int(line.xMain ? o : m);
            }
        }
    }
    return hit != n;
}
