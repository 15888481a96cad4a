#include "engine/touch.h"

#include <algorithm>

#include "engine/director.h"
#include "engine/log.h"
#include "engine/node.h"

namespace engine {

namespace {

// The drawing order of the listeners' nodes in the visible part of the running scene: larger is
// nearer the front. Only the nodes that have listeners are looked for, so a walk of a large scene
// keeps no table of every node.
constexpr std::size_t kNotDrawn = static_cast<std::size_t>(-1);
// Injected touches run after one outer dispatch at most: far more than any replay needs.
constexpr std::size_t kMaxQueued = 1000;

using Ranks = std::unordered_map<const Node*, std::size_t>;

void walk(const Node* n, Ranks& wanted, std::size_t& next) {
    if (!n->isVisible()) return;
    const auto& children = n->getChildren();
    auto it = children.begin();
    for (; it != children.end() && (*it)->getLocalZOrder() < 0; ++it) walk(*it, wanted, next);
    const std::size_t rank = next++;
    if (auto w = wanted.find(n); w != wanted.end()) w->second = rank;
    for (; it != children.end(); ++it) walk(*it, wanted, next);
}

bool inRunningScene(const Node* n) {
    Scene* running = Director::instance().getRunningScene();
    return running && n->isRunning() && n->getScene() == running && n->isVisibleInTree();
}

}  // namespace

TouchDispatcher& TouchDispatcher::instance() {
    // Never destroyed: nodes released during static destruction may still call in.
    static TouchDispatcher* d = new TouchDispatcher();
    return *d;
}

void TouchDispatcher::add(TouchListener* listener, Node* node, int priority) {
    if (!listener) {
        TC_ERROR("touch: no listener to add");
        return;
    }
    if (hasListener(listener)) {
        TC_WARN("touch: listener added twice");
        return;
    }
    auto e = std::make_shared<Entry>();
    e->listener = listener;
    e->node = node;
    e->priority = priority;
    e->sequence = ++sequence_;
    byListener_.emplace(listener, e);
    if (node) maxPerNode_ = std::max(maxPerNode_, ++perNode_[node]);
    entries_.push_back(std::move(e));
}

void TouchDispatcher::addListenerWithSceneGraphPriority(TouchListener* listener, Node* node) {
    if (!node) {
        TC_ERROR("touch: scene-graph listener without a node");
        return;
    }
    add(listener, node, 0);
}

void TouchDispatcher::addListenerWithFixedPriority(TouchListener* listener, int priority) {
    add(listener, nullptr, priority);
}

bool TouchDispatcher::hasListener(const TouchListener* listener) const {
    return byListener_.count(listener) != 0;
}

void TouchDispatcher::drop(std::vector<EntryPtr> dead) {
    for (auto& e : dead) {
        if (!e->alive) continue;
        e->alive = false;
        ++dead_;
        byListener_.erase(e->listener.get());
        if (e->node) {
            auto it = perNode_.find(e->node.get());
            if (it != perNode_.end() && --it->second <= 0) perNode_.erase(it);
        }
    }
    for (auto& e : dead) {
        // A dispatch running this entry holds its own references, so letting go here is safe.
        Ref<Node> node = std::move(e->node);
        Ref<TouchListener> listener = std::move(e->listener);
    }
    compact();
}

void TouchDispatcher::compact() {
    if (dead_ == 0 || dead_ * 2 < entries_.size()) return;
    std::erase_if(entries_, [](const EntryPtr& e) { return !e->alive; });
    dead_ = 0;
}

void TouchDispatcher::removeListener(TouchListener* listener) {
    if (!listener) return;
    auto it = byListener_.find(listener);
    if (it == byListener_.end()) return;
    drop({it->second});
}

void TouchDispatcher::removeListenersForNode(Node* node) {
    if (!node) return;
    std::vector<EntryPtr> dead;
    for (const EntryPtr& e : entries_)
        if (e->alive && e->node.get() == node) dead.push_back(e);
    drop(std::move(dead));
}

void TouchDispatcher::prune() {
    // Dropping one node can free another (a child whose parent only we held): repeat until stable.
    for (;;) {
        std::vector<EntryPtr> dead;
        for (const EntryPtr& e : entries_) {
            if (!e->alive || !e->node) continue;
            // A node held more often than any node holds our listeners is held by someone else.
            const int refs = e->node->referenceCount();
            if (refs > maxPerNode_) continue;
            auto it = perNode_.find(e->node.get());
            if (it != perNode_.end() && refs <= it->second) dead.push_back(e);
        }
        if (dead.empty()) return;
        drop(std::move(dead));
    }
}

std::vector<TouchDispatcher::EntryPtr> TouchDispatcher::beganOrder() const {
    Ranks wanted;
    for (const EntryPtr& e : entries_)
        if (e->alive && e->node) wanted.emplace(e->node.get(), kNotDrawn);
    std::size_t next = 0;
    if (Scene* s = Director::instance().getRunningScene(); s && !wanted.empty()) walk(s, wanted, next);
    auto rankOf = [&](const Node* n) {
        auto it = wanted.find(n);
        return it == wanted.end() ? kNotDrawn : it->second;
    };

    std::vector<EntryPtr> before, graph, after;
    for (auto& e : entries_) {
        if (!e->alive) continue;
        if (!e->node)
            (e->priority < 0 ? before : after).push_back(e);
        else if (rankOf(e->node.get()) != kNotDrawn)
            graph.push_back(e);
    }
    auto byPriority = [](const EntryPtr& a, const EntryPtr& b) {
        return a->priority != b->priority ? a->priority < b->priority : a->sequence < b->sequence;
    };
    std::sort(before.begin(), before.end(), byPriority);
    std::sort(after.begin(), after.end(), byPriority);
    // Front-most first: the higher global z, then the later drawn, then the order added.
    std::sort(graph.begin(), graph.end(), [&](const EntryPtr& a, const EntryPtr& b) {
        const float za = a->node->getGlobalZOrder(), zb = b->node->getGlobalZOrder();
        if (za != zb) return za > zb;
        std::size_t oa = rankOf(a->node.get()), ob = rankOf(b->node.get());
        return oa != ob ? oa > ob : a->sequence < b->sequence;
    });
    before.insert(before.end(), graph.begin(), graph.end());
    before.insert(before.end(), after.begin(), after.end());
    return before;
}

bool TouchDispatcher::began(int id, Vec2 location) {
    prune();
    Touch t{id, location, location, location};
    active_[id] = Active{t, {}};
    bool claimed = false;
    for (const EntryPtr& e : beganOrder()) {
        if (!e->alive || !e->listener->enabled || !e->listener->onBegan) continue;
        // The tree may have changed since the order was taken.
        if (e->node && !inRunningScene(e->node.get())) continue;
        Ref<TouchListener> listener = e->listener;
        Ref<Node> node = e->node;
        auto fn = listener->onBegan;  // a callback may replace itself
        if (!fn(t)) continue;
        claimed = true;
        if (e->alive) active_[id].claimers.push_back(e);
        if (listener->swallowTouches) break;
    }
    auto it = active_.find(id);
    if (it != active_.end() && it->second.claimers.empty()) active_.erase(it);
    return claimed;
}

bool TouchDispatcher::follow(TouchPhase phase, int id, Vec2 location) {
    auto it = active_.find(id);
    if (it == active_.end()) return false;
    Touch t = it->second.touch;
    t.previousLocation = t.location;
    t.location = location;
    it->second.touch = t;
    std::vector<EntryPtr> claimers = it->second.claimers;
    if (phase != TouchPhase::Moved) active_.erase(it);

    bool received = false;
    for (const EntryPtr& e : claimers) {
        if (!e->alive || !e->listener->enabled) continue;
        if (e->node && !e->node->isRunning()) continue;
        Ref<TouchListener> listener = e->listener;
        Ref<Node> node = e->node;
        received = true;
        auto fn = phase == TouchPhase::Moved   ? listener->onMoved
                  : phase == TouchPhase::Ended ? listener->onEnded
                                               : listener->onCancelled;
        if (fn) fn(t);
    }
    return received;
}

bool TouchDispatcher::run(TouchPhase phase, int id, Vec2 location) {
    if (phase == TouchPhase::Began) return began(id, location);
    return follow(phase, id, location);
}

bool TouchDispatcher::dispatch(TouchPhase phase, int id, Vec2 location) {
    if (dispatching_) {
        queued_.push_back({phase, id, location, {}});
        return false;
    }
    dispatching_ = true;
    bool taken = run(phase, id, location);
    drainQueue();
    dispatching_ = false;
    return taken;
}

void TouchDispatcher::whenIdle(std::function<void()> fn) {
    if (!fn) return;
    if (dispatching_) {
        queued_.push_back({TouchPhase::Began, 0, {}, std::move(fn)});
        return;
    }
    fn();
}

void TouchDispatcher::drainQueue() {
    // What the queued items inject in turn goes to the back, so the order stays the order injected.
    // The guard stops a handler that replays a tap into itself for ever.
    std::size_t ran = 0;
    while (!queued_.empty()) {
        if (++ran > kMaxQueued) {
            TC_ERROR("touch: %zu injected touches dropped, a handler keeps injecting", queued_.size());
            queued_.clear();
            return;
        }
        Queued q = std::move(queued_.front());
        queued_.pop_front();
        if (q.fn)
            q.fn();
        else
            run(q.phase, q.id, q.location);
    }
}

void TouchDispatcher::clear() {
    std::vector<EntryPtr> all;
    all.swap(entries_);
    maxPerNode_ = 0;
    active_.clear();
    queued_.clear();
    sequence_ = 0;
    drop(std::move(all));
    // What destructors added meanwhile stays; the dead shells go.
    std::erase_if(entries_, [](const EntryPtr& e) { return !e->alive; });
    dead_ = 0;
}

}  // namespace engine
