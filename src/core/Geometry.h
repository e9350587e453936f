#pragma once

// Directions: 0 towards negative y, 2 towards positive x, 4 towards positive y, 6 towards
// negative x, odd numbers the diagonals between. Bearings: 0..359 degrees, 0 towards
// negative y, 90 towards positive x.

int CalcDistance(int x1, int y1, int x2, int y2);
// Squared distance; saturates at INT_MAX instead of overflowing.
int CalcDistance2(int x1, int y1, int x2, int y2);

// mode 2 or 3: four-way; 100: bearing; 200: the four diagonals; anything else: eight-way.
int CalcDirection(int x1, int y1, int x2, int y2, unsigned char mode);
int _calc8Direction(int x1, int y1, int x2, int y2);
int _calc4Direction(int x1, int y1, int x2, int y2);
int _calc4LeanDirection(int x1, int y1, int x2, int y2);
int _calc360Direction(int x1, int y1, int x2, int y2);

// Formation place of follower `slot` around a leader facing leaderDir (0..7); another
// direction leaves outX and outY unchanged.
void GetBattleGPos(int& outX, int& outY, int leaderX, int leaderY, int leaderDir, int slot);
