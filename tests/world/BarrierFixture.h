#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "world/MapBarrier.h"

// Barrier files drawn as text: one string per cell row, '#' blocked, anything else free.
// Rows are 4 * w cells wide and there are 4 * h of them (w, h the file's 64-pixel units).
inline std::vector<unsigned char> barrierFile(const std::vector<std::string>& rows)
{
    const size_t cols = rows.empty() ? 0 : rows[0].size();
    EXPECT_TRUE(cols % 4 == 0 && rows.size() % 4 == 0) << "rows must be whole 64-pixel units";
    const uint32_t w = uint32_t(cols / 4), h = uint32_t(rows.size() / 4);
    std::vector<unsigned char> f;
    for (uint32_t v : {w, h})
        for (int i = 0; i < 4; ++i) f.push_back(uint8_t(v >> (8 * i)));
    const size_t stride = (cols + 7) / 8;
    for (const std::string& row : rows) {
        EXPECT_EQ(row.size(), cols);
        std::vector<unsigned char> bytes(stride, 0);
        for (size_t c = 0; c < row.size() && c < cols; ++c)
            if (row[c] == '#') bytes[c / 8] |= uint8_t(0x80 >> (c % 8));
        f.insert(f.end(), bytes.begin(), bytes.end());
    }
    return f;
}

// Loads the drawn grid into a barrier; fails the calling test when it does not load.
inline void loadBarrier(MapBarrier& grid, const std::vector<std::string>& rows)
{
    std::vector<unsigned char> f = barrierFile(rows);
    ASSERT_TRUE(grid.LoadData(f.data(), f.size(), "drawn grid"));
}
