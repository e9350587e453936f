#pragma once

struct xnList;

// Heap copies of sprite-sheet paths remembered for gFun_ClearSpriteCache, each at most once.
extern xnList* s_pListSprCache;

// Remembers the path (when asked) and tells whether resource root + path is an existing
// file. Paths that leave the resource root, or whose full path exceeds 255 bytes, count
// as missing.
bool gfun_CheckSprCache(const char* path, bool remember);

// Drops the frames of every remembered sheet from the sprite-frame cache, front first, and
// empties the list. Run when a new map is set up.
void gFun_ClearSpriteCache();
