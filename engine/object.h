#pragma once
// Intrusive reference counting, the per-frame release pool and the Ref<T> handle.
//
// A static factory returns a new object whose only owner is the release pool; the pool lets go of it at
// the end of the frame. Whoever keeps the object longer adds a reference: by adding it as a child, by a
// running action, or by holding a Ref<T>.
#include <cstddef>
#include <new>
#include <utility>
#include <vector>

namespace engine {

class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    // Objects come from free lists of blocks by size, kept per thread: a scene makes and drops
    // nodes and actions by the hundred in a frame, and the general heap is slow at that. Sizes past
    // the largest block, and builds with a sanitizer (which must see every block), use the heap.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;
    static void* operator new(std::size_t size, std::align_val_t align) { return ::operator new(size, align); }
    static void operator delete(void* p, std::size_t, std::align_val_t align) noexcept { ::operator delete(p, align); }

    void retain() { ++refs_; }
    void release();
    // Hands one reference to the release pool of the current frame.
    Object* autorelease();
    int referenceCount() const { return refs_; }

private:
    int refs_ = 1;
};

// Drained at the end of every frame (and by the test fixture).
class ReleasePool {
public:
    static ReleasePool& instance();
    void add(Object* o) { objects_.push_back(o); }
    // Releases everything added so far; objects released by that may add more, which are released too.
    void drain();
    bool contains(const Object* o) const;
    std::size_t size() const { return objects_.size(); }

private:
    std::vector<Object*> objects_;
};

// Owning handle: retains on construction, releases on destruction.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* p) : p_(p) { if (p_) p_->retain(); }  // NOLINT: implicit by design
    Ref(const Ref& o) : Ref(o.p_) {}
    Ref(Ref&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <class U>
    Ref(const Ref<U>& o) : Ref(o.get()) {}
    ~Ref() { reset(); }
    Ref& operator=(const Ref& o) { Ref(o).swap(*this); return *this; }
    Ref& operator=(Ref&& o) noexcept { Ref(std::move(o)).swap(*this); return *this; }
    Ref& operator=(T* p) { Ref(p).swap(*this); return *this; }
    void reset() { if (p_) { T* p = std::exchange(p_, nullptr); p->release(); } }
    void swap(Ref& o) noexcept { std::swap(p_, o.p_); }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    bool operator==(const T* p) const { return p_ == p; }

private:
    T* p_ = nullptr;
};

// The factory pattern used everywhere: allocate, run init(args...), and either hand the object to the
// release pool or, when init fails, destroy it and return null.
template <class T, class... Args>
T* makeObject(Args&&... args) {
    T* p = new T();
    if (!p->init(std::forward<Args>(args)...)) {
        delete p;
        return nullptr;
    }
    p->autorelease();
    return p;
}

}  // namespace engine
