/*
 * Keeps a stack of pools, the last being the current one, with a permanent pool at the front. The
 * public constructor and current() both create that bottom pool first, so the stack is not empty
 * when its last entry is read.
 */
#include "engine/base/AutoreleasePool.h"

#include <algorithm>

#include "engine/base/Ref.h"

namespace engine {
namespace {

std::vector<AutoreleasePool*>& poolStack() {
    static std::vector<AutoreleasePool*> stack;
    return stack;
}

} // namespace

AutoreleasePool::AutoreleasePool(BottomTag) {
    poolStack().insert(poolStack().begin(), this);
}

AutoreleasePool& AutoreleasePool::bottom() {
    // Never destroyed: objects may still be autoreleased during static destruction.
    static AutoreleasePool* pool = new AutoreleasePool(BottomTag{});
    return *pool;
}

AutoreleasePool::AutoreleasePool() {
    bottom();
    poolStack().push_back(this);
}

AutoreleasePool::~AutoreleasePool() {
    // Cleared while still on the stack, so objects autoreleased by destructors can land here and
    // be drained too.
    clear();
    auto& stack = poolStack();
    // Removed by value rather than popped, so pools may be destroyed out of order.
    stack.erase(std::remove(stack.begin(), stack.end(), this), stack.end());
}

AutoreleasePool* AutoreleasePool::current() {
    bottom();
    return poolStack().back();
}

void AutoreleasePool::addObject(Ref* obj) {
    // Takes over one reference without retaining; an object added twice is released twice.
    m_objects.push_back(obj);
}

void AutoreleasePool::clear() {
    // Destructors may autorelease more objects; keep going until the pool stays empty.
    while (!m_objects.empty()) {
        std::vector<Ref*> batch;
        batch.swap(m_objects);
        for (Ref* obj : batch) obj->release();
    }
}

bool AutoreleasePool::contains(const Ref* obj) const {
    return std::find(m_objects.begin(), m_objects.end(), obj) != m_objects.end();
}

} // namespace engine
