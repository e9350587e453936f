#pragma once
#include <cstdint>

// The boxed integers the script bindings hand out and take back: distinct types on the
// script side, plain unsigned integers here.
typedef uint8_t BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
