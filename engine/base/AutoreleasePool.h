#pragma once
#include <cstddef>
#include <vector>

namespace engine {

class Ref;

// Objects handed over by Ref::autorelease, released together at clear(). Pools stack:
// constructing one makes it current until it is destroyed (destruction clears it).
// The bottom pool always exists; the Director clears it after every frame.
class AutoreleasePool {
public:
    AutoreleasePool();
    ~AutoreleasePool();
    AutoreleasePool(const AutoreleasePool&) = delete;
    AutoreleasePool& operator=(const AutoreleasePool&) = delete;

    static AutoreleasePool* current();

    void addObject(Ref* obj);
    // Releases every object once, including those autoreleased while clearing.
    void clear();
    bool contains(const Ref* obj) const;
    size_t size() const { return m_objects.size(); }

private:
    struct BottomTag {};
    explicit AutoreleasePool(BottomTag);
    static AutoreleasePool& bottom();

    std::vector<Ref*> m_objects;
};

} // namespace engine
