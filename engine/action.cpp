#include "engine/action.h"

#include <algorithm>

#include "engine/director.h"
#include "engine/node.h"

namespace engine {

namespace {
constexpr double kEpsilon = 1e-6;  // absorbs the rounding of many 1/60 s steps
constexpr int kMaxStartRounds = 64;
}  // namespace

bool ActionInterval::initWithDuration(float d) {
    // A zero duration would divide by zero; it behaves as an instant change.
    duration_ = d > 0 ? d : 0.0f;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0;
    firstTick_ = true;
}

void ActionInterval::step(float dt) {
    if (firstTick_) {
        firstTick_ = false;
        elapsed_ = std::max(0.0f, dt);
    } else {
        elapsed_ += dt;
    }
    float t = 1.0f;
    if (duration_ > 0) {
        double r = elapsed_ / duration_;
        if (elapsed_ + kEpsilon >= duration_) r = 1.0;
        t = static_cast<float>(std::clamp(r, 0.0, 1.0));
    }
    update(t);
}

bool ActionInterval::isDone() const { return elapsed_ + kEpsilon >= duration_; }

struct ActionManager::Entry {
    Ref<Node> target;
    Ref<Action> action;
    const Node* key;  // the target, also after its reference was let go
    double addedAt;
    bool started = false;
    bool valid = true;
};

namespace {
// Fewer dead entries than this stay in the list: compacting walks every entry.
constexpr std::size_t kDeadBeforeCompact = 64;
}  // namespace

ActionManager& ActionManager::instance() {
    // Never destroyed: nodes released during static destruction may still call in.
    static ActionManager* m = new ActionManager();
    return *m;
}

void ActionManager::addAction(Action* action, Node* target) {
    if (!action || !target) return;
    auto e = std::make_shared<Entry>();
    e->target = target;
    e->action = action;
    e->key = target;
    // Started during a frame (a timer, a touch, another action): that frame's time; between frames: the
    // last frame's. The director's clock already shows the frame's time before the action pass runs.
    e->addedAt = std::max(now_, Director::instance().totalTime());
    action->startWithTarget(target);
    byTarget_[target].push_back(e.get());
    entries_.push_back(std::move(e));
}

void ActionManager::invalidate(Entry& e) {
    e.valid = false;
    ++dead_;
    auto it = byTarget_.find(e.key);
    if (it != byTarget_.end()) {
        std::erase(it->second, &e);
        if (it->second.empty()) byTarget_.erase(it);
    }
    e.action->stop();
    released_.push_back(&e);
}

void ActionManager::stopMatching(const Node* target, const std::function<bool(const Entry&)>& match, bool first) {
    auto it = byTarget_.find(target);
    if (it == byTarget_.end()) return;
    // invalidate edits the target's list, so go through a copy of it.
    std::vector<Entry*> mine = it->second;
    for (Entry* e : mine) {
        if (!e->valid || !match(*e)) continue;
        invalidate(*e);
        if (first) break;
    }
    if (depth_ == 0) sweep();
}

void ActionManager::removeAction(Action* action) {
    if (!action || !action->getTarget()) return;
    stopMatching(action->getTarget(), [action](const Entry& e) { return e.action.get() == action; }, false);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    // Every node that leaves the tree asks; most have nothing running.
    stopMatching(target, [](const Entry&) { return true; }, false);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    stopMatching(target, [tag](const Entry& e) { return e.action->getTag() == tag; }, true);
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    stopMatching(target, [tag](const Entry& e) { return e.action->getTag() == tag; }, false);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    auto it = byTarget_.find(target);
    if (it == byTarget_.end()) return nullptr;
    for (const Entry* e : it->second)
        if (e->valid && e->action->getTag() == tag) return e->action.get();
    return nullptr;
}

std::size_t ActionManager::numberOfRunningActions(const Node* target) const {
    auto it = byTarget_.find(target);
    return it == byTarget_.end() ? 0 : it->second.size();
}

void ActionManager::update(float dt, double now) {
    now_ = now;
    ++depth_;
    std::size_t done = 0;
    const float stepDt = dt > 0 ? dt : 0.0f;
    // Actions started during this pass (by a call at the end of another) take their first step in the
    // same frame, so they too start at this frame's time.
    for (int round = 0; round < kMaxStartRounds && done < entries_.size(); ++round) {
        // By index, with no copy of the list: during a pass an entry is only marked, never removed,
        // and what is added goes to the end for the next round.
        const std::size_t end = entries_.size();
        for (std::size_t i = done; i < end && i < entries_.size(); ++i) {
            Entry* e = entries_[i].get();
            if (!e->valid) continue;
            if (!e->target->isRunning()) {
                // A paused target's time does not count; a paused start waits for the target.
                if (!e->started) e->addedAt = now;
                continue;
            }
            float step = stepDt;
            if (!e->started) {
                e->started = true;
                step = static_cast<float>(std::max(0.0, now - e->addedAt));
            }
            // No extra reference: during a pass an entry and its action are only let go by the sweep at
            // its end, whatever the step removes or clears.
            Action* a = e->action.get();
            a->step(step);
            if (e->valid && a->isDone()) invalidate(*e);
        }
        done = end;
    }
    --depth_;
    if (depth_ == 0) sweep();
}

void ActionManager::sweep() {
    // Releasing a target can destroy it, and a node's destructor calls back in here: the references go
    // only once the lists are consistent again, and the nested calls sweep nothing themselves.
    ++depth_;
    while (!released_.empty()) {
        std::vector<Entry*> batch;
        batch.swap(released_);
        std::vector<Ref<Node>> targets;
        std::vector<Ref<Action>> actions;
        targets.reserve(batch.size());
        actions.reserve(batch.size());
        for (Entry* e : batch) {
            targets.push_back(std::move(e->target));
            actions.push_back(std::move(e->action));
        }
        actions.clear();
        targets.clear();
    }
    --depth_;
    if (dead_ >= kDeadBeforeCompact && dead_ * 2 >= entries_.size()) {
        std::erase_if(entries_, [](const auto& e) { return !e->valid; });
        dead_ = 0;
    }
    std::vector<std::shared_ptr<Entry>> retired;
    retired.swap(retired_);
    ++depth_;
    retired.clear();
    --depth_;
}

void ActionManager::clear() {
    ++depth_;
    std::vector<std::shared_ptr<Entry>> all;
    all.swap(entries_);
    for (auto& e : all)
        if (e->valid) invalidate(*e);
    byTarget_.clear();
    dead_ = 0;
    // The entries stay alive until the pass that may still look at them has ended.
    retired_.insert(retired_.end(), std::make_move_iterator(all.begin()), std::make_move_iterator(all.end()));
    --depth_;
    if (depth_ == 0) sweep();
    now_ = 0;
}

}  // namespace engine
