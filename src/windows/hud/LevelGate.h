#pragma once

// The level gate of the tabs that open from a character level: true at the level and
// above, else the tip (GBK) and false.
bool gfun_LevelGate(int nMinLevel, const char* szTip);
