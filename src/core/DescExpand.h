#pragma once

// Output buffers of the expanders hold 1024 bytes; results that would not fit are cut at
// a GBK character boundary.
const int DESC_OUT_SIZE = 1024;

// "$playername$" tokens replaced by roleName. out must be DESC_OUT_SIZE bytes, zeroed by the
// caller. Returns 1 when the text began a token at its first "$" and was expanded, else 0
// (then show the text as it is).
int gfun_ReplaceTxtName(const char* text, char* out, const char* roleName);
// The same with the signed-in role's name (empty before there is a player record).
int gfun_ReplaceTxtName(const char* text, char* out);

// Value of an expression letter: value for X/x, level for L/l, -1 otherwise; a following
// "!" turns r into r + (r - 1) + ... + 1.
int GetValByChar(int value, char letter, char next, int level);
// The same with the player's level (0 before there is a player record).
int GetValByChar(int value, char letter, char next);

// Replaces every "$expr$" by its value followed by suffix. Operands: X/x (value), L/l
// (level) or decimal numbers; operators + - * / % strictly left to right. Returns 1 when
// the first expression was expanded; 0 (out untouched) when there is none or it is not a
// valid expression, division or remainder by zero included.
int AnalyDesc(const char* text, int value, const char* suffix, char* out, int level);
// The same with the player's level.
int AnalyDesc(const char* text, int value, const char* suffix, char* out);
