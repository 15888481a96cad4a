#include "engine/notification_center.h"

#include <algorithm>

namespace engine {

NotificationCenter& NotificationCenter::instance() {
    static NotificationCenter c;
    return c;
}

void NotificationCenter::addObserver(const void* target, const std::string& name, Callback cb) {
    observers_.push_back(std::make_shared<Observer>(Observer{target, name, std::move(cb)}));
}

void NotificationCenter::removeObserver(const void* target, const std::string& name) {
    for (auto& o : observers_)
        if (o->target == target && o->name == name) o->valid = false;
    if (depth_ == 0) sweep();
}

void NotificationCenter::removeAllObservers(const void* target) {
    for (auto& o : observers_)
        if (o->target == target) o->valid = false;
    if (depth_ == 0) sweep();
}

int NotificationCenter::post(const std::string& name, Object* object) {
    ++depth_;
    int called = 0;
    const std::size_t n = observers_.size();
    for (std::size_t i = 0; i < n && i < observers_.size(); ++i) {
        auto o = observers_[i];
        if (!o->valid || o->name != name) continue;
        ++called;
        o->cb(object);
    }
    --depth_;
    if (depth_ == 0) sweep();
    return called;
}

bool NotificationCenter::isObserving(const void* target, const std::string& name) const {
    return std::any_of(observers_.begin(), observers_.end(),
                       [&](const auto& o) { return o->valid && o->target == target && o->name == name; });
}

std::size_t NotificationCenter::observerCount(const std::string& name) const {
    return std::count_if(observers_.begin(), observers_.end(),
                         [&](const auto& o) { return o->valid && o->name == name; });
}

void NotificationCenter::sweep() {
    std::erase_if(observers_, [](const auto& o) { return !o->valid; });
}

void NotificationCenter::clear() {
    for (auto& o : observers_) o->valid = false;
    if (depth_ == 0) sweep();
}

}  // namespace engine
