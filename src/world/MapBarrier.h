#pragma once
#include <cstddef>
#include <cstdint>

// One bit per 16 x 16 map-pixel cell over a map: walkability (the block grid) or where an
// object is drawn translucent (the alpha grid). File: int32 w, int32 h in units of 64 map
// pixels, then 4h rows of (4w + 7) / 8 bytes, the first cell of a byte in its top bit.
class MapBarrier {
public:
    static constexpr int kCellSize = 16;
    static constexpr int kUnitSize = 64;      // the file's width and height unit
    // Largest grid a file may announce; more is a damaged file, not a map.
    static constexpr int kMaxUnits = 8192;    // per side
    static constexpr int64_t kMaxCells = int64_t(1) << 22;

    MapBarrier();
    ~MapBarrier();
    MapBarrier(const MapBarrier&) = delete;
    MapBarrier& operator=(const MapBarrier&) = delete;

    // Drops what was loaded, then loads the file from the resource tree. False (an empty
    // grid, every point free) when the file is missing or damaged; a damaged one is logged.
    bool InitMapBarrier(const char* path);
    // Same from the file's bytes; `what` names the source in the log line.
    bool LoadData(const unsigned char* data, size_t size, const char* what);
    void Clear();

    // Map pixels. Nothing loaded: free. Outside the map: blocked.
    bool GetBlock(int x, int y) const;
    // True when the line is blocked. The out-point, when asked for, ends as the last pixel
    // before the block whose main coordinate is a multiple of 10 (the start when none).
    bool CheckLineBlock(int x1, int y1, int x2, int y2, int* outX = nullptr, int* outY = nullptr) const;

    int Columns() const { return width / kCellSize; }
    int Rows() const { return height / kCellSize; }
    int Stride() const { return (Columns() + 7) / 8; }
    // Cell bit without bounds test; col and row must lie on a loaded grid.
    bool CellBit(int col, int row) const
    {
        return (bits[size_t(row) * size_t(Stride()) + size_t(col >> 3)] >> (7 - (col & 7))) & 1;
    }
    // Changes whenever the grid is loaded or dropped, so a holder of derived data can tell
    // it is stale.
    uint32_t Generation() const { return m_generation; }

    int width;            // map pixels (w * 64), 0 when nothing is loaded
    int height;           // map pixels (h * 64), 0 when nothing is loaded
    unsigned char* bits;  // owned copy of the cell bits, null when nothing is loaded

private:
    uint32_t m_generation;
};
