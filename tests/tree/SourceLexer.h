#pragma once
// Enough of a C++ lexer for the repository's checks to tell string literals from comments,
// character literals and raw strings.
#include <cstddef>
#include <string>
#include <vector>

namespace tree {

struct Literal {
    size_t begin = 0, end = 0;  // the quotes, in the file
    int line = 0;
    std::string bytes;          // as the compiler makes them (UTF-8 source, UTF-8 execution)
    bool highEscape = false;    // holds a \x escape of 0x80 or above
};

struct Comment {
    size_t begin = 0, end = 0;
    int line = 0;
};

void lex(const std::string& src, std::vector<Literal>& literals, std::vector<Comment>& comments);

} // namespace tree
