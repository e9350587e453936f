#pragma once
#include <cstdint>
#include <list>
#include <string>

// Pieces of text between occurrences of sep, in order; empty pieces are kept ("1|2|" gives
// "1", "2", ""; "" gives one empty piece). An empty separator gives the whole text.
std::list<std::string> SpliceString(std::string text, std::string sep);

// Digit mask of the first width characters of text: bit i is set when character i is not
// '0'. A text shorter than width counts the position right after its end as set and the
// positions beyond as clear (the defaults always have the full width). Null text gives 0.
uint32_t ChangeToJob(const char* text, int width);
