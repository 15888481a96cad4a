/*
 * Keeps each observer in two maps that share one record, so a removal found through the target
 * marks the same record that a post finds through the name. Removal erases the target's entry at
 * once but only flags the one under the name. Flagged entries leave in a later sweep, which waits
 * until no post is running, since callbacks may add, remove or post again.
 */
#include "engine/notification_center.h"

#include <algorithm>

namespace engine {

namespace {
// Fewer dead entries than this are left where they are: a sweep walks every observer.
constexpr std::size_t kDeadBeforeSweep = 64;
}  // namespace

NotificationCenter& NotificationCenter::instance() {
    // Never destroyed: nodes released during static destruction may still call in.
    static NotificationCenter* c = new NotificationCenter();
    return *c;
}

void NotificationCenter::addObserver(const void* target, const std::string& name, Callback cb) {
    auto o = std::make_shared<Observer>(Observer{target, name, std::move(cb)});
    // Adding the same target and name twice makes two entries: a post calls both, and one
    // removeObserver drops both.
    byName_[name].push_back(o);
    byTarget_[target].push_back(std::move(o));
    ++total_;
}

void NotificationCenter::invalidate(Observer& o) {
    if (!o.valid) return;
    o.valid = false;
    ++dead_;
}

void NotificationCenter::removeObserver(const void* target, const std::string& name) {
    auto it = byTarget_.find(target);
    if (it == byTarget_.end()) return;
    std::erase_if(it->second, [&](const ObserverPtr& o) {
        if (o->name != name) return false;
        invalidate(*o);
        return true;
    });
    if (it->second.empty()) byTarget_.erase(it);
    sweep();
}

void NotificationCenter::removeAllObservers(const void* target) {
    auto it = byTarget_.find(target);
    if (it == byTarget_.end()) return;
    for (const ObserverPtr& o : it->second) invalidate(*o);
    byTarget_.erase(it);
    sweep();
}

int NotificationCenter::post(const std::string& name, Object* object) {
    auto it = byName_.find(name);
    if (it == byName_.end()) return 0;
    // The map's values stay where they are while names are added; the list may grow, so by index.
    std::vector<ObserverPtr>& list = it->second;
    // Counts nested posts, so an inner one ending cannot erase entries an outer loop is still
    // walking.
    ++depth_;
    int called = 0;
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n && i < list.size(); ++i) {
        // A copy, not a reference: a callback that adds an observer under this name may reallocate
        // the list.
        ObserverPtr o = list[i];
        if (!o->valid) continue;
        ++called;
        o->cb(object);
    }
    --depth_;
    // This may erase the list itself, so it is not touched afterwards.
    sweep();
    return called;
}

bool NotificationCenter::isObserving(const void* target, const std::string& name) const {
    auto it = byTarget_.find(target);
    return it != byTarget_.end() && std::any_of(it->second.begin(), it->second.end(), [&](const ObserverPtr& o) {
               return o->valid && o->name == name;
           });
}

std::size_t NotificationCenter::observerCount(const std::string& name) const {
    auto it = byName_.find(name);
    if (it == byName_.end()) return 0;
    return std::count_if(it->second.begin(), it->second.end(), [](const ObserverPtr& o) { return o->valid; });
}

void NotificationCenter::sweep() {
    // With 64 dead, a total of 100 is swept (128 >= 100) but 200 is not.
    if (depth_ != 0 || dead_ < kDeadBeforeSweep || dead_ * 2 < total_) return;
    for (auto it = byName_.begin(); it != byName_.end();) {
        std::erase_if(it->second, [](const ObserverPtr& o) { return !o->valid; });
        it = it->second.empty() ? byName_.erase(it) : std::next(it);
    }
    total_ -= dead_;
    dead_ = 0;
}

void NotificationCenter::clear() {
    for (auto& [target, list] : byTarget_)
        for (const ObserverPtr& o : list) invalidate(*o);
    byTarget_.clear();
    // During a post the flagged entries stay in byName_ and remain counted, for a later sweep.
    if (depth_ != 0) return;
    byName_.clear();
    total_ = 0;
    dead_ = 0;
}

}  // namespace engine
