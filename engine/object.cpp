#include "engine/object.h"

#include <algorithm>

namespace engine {

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

// Blocks are multiples of the heap's own alignment, so every block keeps it.
constexpr std::size_t kGrain = __STDCPP_DEFAULT_NEW_ALIGNMENT__;
constexpr std::size_t kLargestBlock = 512;
constexpr std::size_t kSizeClasses = kLargestBlock / kGrain;
constexpr std::size_t kChunkBytes = 32 * 1024;

struct FreeBlock {
    FreeBlock* next;
};

// Only raw pointers, so nothing runs when a thread ends: an object released by a static destructor
// still finds its list. The chunks are kept for the life of the process.
thread_local FreeBlock* freeBlocks[kSizeClasses] = {};

std::size_t sizeClass(std::size_t size) { return size == 0 ? 0 : (size - 1) / kGrain; }

FreeBlock* carveChunk(std::size_t blockBytes) {
    auto* chunk = static_cast<unsigned char*>(::operator new(kChunkBytes));
    const std::size_t count = kChunkBytes / blockBytes;
    FreeBlock* head = nullptr;
    for (std::size_t i = count; i-- > 0;) {
        auto* b = reinterpret_cast<FreeBlock*>(chunk + i * blockBytes);
        b->next = head;
        head = b;
    }
    return head;
}

}  // namespace

void* Object::operator new(std::size_t size) {
    if (!kPooled || size > kLargestBlock) return ::operator new(size);
    FreeBlock*& head = freeBlocks[sizeClass(size)];
    if (!head) head = carveChunk((sizeClass(size) + 1) * kGrain);
    FreeBlock* b = head;
    head = b->next;
    // The free list runs through memory that has gone cold: fetch the next block while this one is built.
    if (head) __builtin_prefetch(head, 1);
    return b;
}

void Object::operator delete(void* p, std::size_t size) noexcept {
    if (!p) return;
    if (!kPooled || size > kLargestBlock) {
        ::operator delete(p);
        return;
    }
    auto* b = static_cast<FreeBlock*>(p);
    FreeBlock*& head = freeBlocks[sizeClass(size)];
    b->next = head;
    head = b;
}

void Object::release() {
    if (--refs_ == 0) delete this;
}

Object* Object::autorelease() {
    ReleasePool::instance().add(this);
    return this;
}

ReleasePool& ReleasePool::instance() {
    static ReleasePool pool;
    return pool;
}

void ReleasePool::drain() {
    while (!objects_.empty()) {
        std::vector<Object*> batch;
        batch.swap(objects_);
        for (Object* o : batch) o->release();
        // Keep the room for the next frame's objects.
        if (objects_.empty() && batch.capacity() > objects_.capacity()) {
            batch.clear();
            objects_.swap(batch);
        }
    }
}

bool ReleasePool::contains(const Object* o) const {
    return std::find(objects_.begin(), objects_.end(), o) != objects_.end();
}

}  // namespace engine
