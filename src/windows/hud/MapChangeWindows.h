#pragma once

// What the windows do when the player enters a map; the map control calls it once per
// entered map, after the map's objects are placed. Forms the interface lacks are skipped.
void gfun_MapChangeWindows(int nPrevMapId, int nPrevMapIndex, int nMapId, const char* szMapName);
