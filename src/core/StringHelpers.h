#pragma once
#include <string>
#include <vector>

// Empties out, then appends the pieces of text between the separators, empty pieces
// included; a text without the separator gives itself. An empty separator gives the
// whole text as one piece.
void StringSplit(std::string text, const std::string& sep, std::vector<std::string>& out);

// Replaces every occurrence of one character by another.
void StringReplace(std::string& text, char from, char to);
void StringReplace(char* text, char from, char to);

// Cuts the text at the first "//" and removes every space and tab before it, in place.
void FixDescString(char* text);
