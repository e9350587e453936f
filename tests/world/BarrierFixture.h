#pragma once
#include <string>
#include <vector>

class MapBarrier;

// Barrier files drawn as text: one string per cell row, '#' blocked, anything else free.
// Rows are 4 * w cells wide and there are 4 * h of them (w, h the file's 64-pixel units).
std::vector<unsigned char> barrierFile(const std::vector<std::string>& rows);
// Loads the drawn grid into a barrier; fails the calling test when it does not load.
void loadBarrier(MapBarrier& grid, const std::vector<std::string>& rows);
