#pragma once

// Old callers invoke members of the plain utility records (xnList, xnExtstr) through a
// pointer that may be null and rely on the documented "nothing happens" result. The
// compiler may assume `this` is never null; hiding the pointer keeps the check in place.
inline bool xnIsNullSelf(const void* self)
{
    __asm__("" : "+r"(self));
    return self == nullptr;
}
