#include "engine/keyboard.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/node.h"

namespace engine {

KeyboardDispatcher& KeyboardDispatcher::instance() {
    // Never destroyed: nodes released during static destruction may still call in.
    static KeyboardDispatcher* d = new KeyboardDispatcher();
    return *d;
}

void KeyboardDispatcher::addListener(KeyboardListener* listener, Node* node) {
    if (!listener || !node) {
        TC_WARN("keyboard: a listener needs a listener object and a node");
        return;
    }
    if (hasListener(listener)) {
        TC_WARN("keyboard: listener added twice");
        return;
    }
    node->hadKeyListeners_ = true;
    entries_.push_back(std::make_shared<Entry>(Entry{listener, node, true}));
}

void KeyboardDispatcher::removeListener(KeyboardListener* listener) {
    for (const EntryPtr& e : entries_)
        if (e->alive && e->listener.get() == listener) e->alive = false;
    compact();
}

void KeyboardDispatcher::removeListenersForNode(Node* node) {
    for (const EntryPtr& e : entries_)
        if (e->alive && e->node == node) e->alive = false;
    compact();
}

bool KeyboardDispatcher::hasListener(const KeyboardListener* listener) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const EntryPtr& e) { return e->alive && e->listener.get() == listener; });
}

std::size_t KeyboardDispatcher::listenerCount() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const EntryPtr& e) { return e->alive; }));
}

int KeyboardDispatcher::dispatchRelease(KeyCode code) {
    // A copy: callbacks may add or remove listeners, or close their node.
    const std::vector<EntryPtr> order = entries_;
    int heard = 0;
    for (const EntryPtr& e : order) {
        if (!e->alive || !e->listener->enabled || !e->listener->onKeyReleased) continue;
        if (!e->node->isRunning()) continue;
        Ref<Node> hold(e->node);
        Ref<KeyboardListener> listener = e->listener;
        auto fn = listener->onKeyReleased;  // a callback may replace itself
        fn(code);
        ++heard;
    }
    compact();
    return heard;
}

void KeyboardDispatcher::compact() {
    // Letting a listener go may destroy what its callback captured, which may call back in here: take
    // the dead entries out first.
    std::vector<EntryPtr> dead;
    auto keep =
        std::stable_partition(entries_.begin(), entries_.end(), [](const EntryPtr& e) { return e->alive; });
    dead.assign(keep, entries_.end());
    entries_.erase(keep, entries_.end());
}

void KeyboardDispatcher::clear() {
    std::vector<EntryPtr> all;
    all.swap(entries_);
    for (const EntryPtr& e : all) e->alive = false;
}

}  // namespace engine
