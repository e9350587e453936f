#pragma once
#include <new>
#include <utility>

namespace engine {

// Intrusive reference count. A new object holds one reference owned by its creator;
// autorelease() hands that reference to the current autorelease pool, which the
// Director drains after every frame. Frame thread only.
class Ref {
public:
    virtual ~Ref();

    void retain();
    // Drops one reference; the object deletes itself when none is left.
    void release();
    // Releases the object at the next drain of the current pool; returns this.
    Ref* autorelease();
    unsigned getReferenceCount() const { return m_refCount; }

protected:
    Ref() = default;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

private:
    unsigned m_refCount = 1;
};

// The create() pattern: construct, run init(args...), autorelease. A failed init
// deletes the object and yields null. T::init may be private if T befriends this.
template <class T, class... Args>
T* createAutoreleased(Args&&... args) {
    T* obj = new (std::nothrow) T();
    if (obj && obj->init(std::forward<Args>(args)...)) {
        obj->autorelease();
        return obj;
    }
    delete obj;
    return nullptr;
}

// Retain/release helpers for members holding a counted object.
template <class T>
void safeRetain(T* obj) {
    if (obj) obj->retain();
}
template <class T>
void safeRelease(T*& obj) {
    if (obj) {
        T* old = obj;
        obj = nullptr;
        old->release();
    }
}
// Replaces a retained member: retains the new value before releasing the old one.
template <class T>
void assignRetained(T*& member, T* value) {
    if (member == value) return;
    if (value) value->retain();
    T* old = member;
    member = value;
    if (old) old->release();
}

} // namespace engine
