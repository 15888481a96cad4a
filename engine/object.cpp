#include "engine/object.h"

#include <algorithm>

namespace engine {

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
    }
}

bool ReleasePool::contains(const Object* o) const {
    return std::find(objects_.begin(), objects_.end(), o) != objects_.end();
}

}  // namespace engine
