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
    double addedAt;
    bool started = false;
    bool valid = true;
};

ActionManager& ActionManager::instance() {
    static ActionManager m;
    return m;
}

void ActionManager::addAction(Action* action, Node* target) {
    if (!action || !target) return;
    auto e = std::make_shared<Entry>();
    e->target = target;
    e->action = action;
    // Started during a frame (a timer, a touch, another action): that frame's time; between frames: the
    // last frame's. The director's clock already shows the frame's time before the action pass runs.
    e->addedAt = std::max(now_, Director::instance().totalTime());
    action->startWithTarget(target);
    entries_.push_back(std::move(e));
    ++perTarget_[target];
}

void ActionManager::invalidate(Entry& e) {
    e.valid = false;
    dirty_ = true;
    auto it = perTarget_.find(e.target.get());
    if (it != perTarget_.end() && --it->second <= 0) perTarget_.erase(it);
}

bool ActionManager::hasActions(const Node* target) const { return perTarget_.count(target) != 0; }

void ActionManager::removeAction(Action* action) {
    for (auto& e : entries_)
        if (e->valid && e->action.get() == action) {
            invalidate(*e);
            e->action->stop();
        }
    if (depth_ == 0) sweep();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    // Every node that leaves the tree asks; most have nothing running.
    if (!hasActions(target)) return;
    for (auto& e : entries_)
        if (e->valid && e->target.get() == target) {
            invalidate(*e);
            e->action->stop();
        }
    if (depth_ == 0) sweep();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    if (!hasActions(target)) return;
    for (auto& e : entries_)
        if (e->valid && e->target.get() == target && e->action->getTag() == tag) {
            invalidate(*e);
            e->action->stop();
            break;
        }
    if (depth_ == 0) sweep();
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    if (!hasActions(target)) return;
    for (auto& e : entries_)
        if (e->valid && e->target.get() == target && e->action->getTag() == tag) {
            invalidate(*e);
            e->action->stop();
        }
    if (depth_ == 0) sweep();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (!hasActions(target)) return nullptr;
    for (auto& e : entries_)
        if (e->valid && e->target.get() == target && e->action->getTag() == tag) return e->action.get();
    return nullptr;
}

std::size_t ActionManager::numberOfRunningActions(const Node* target) const {
    auto it = perTarget_.find(target);
    return it == perTarget_.end() ? 0 : static_cast<std::size_t>(it->second);
}

void ActionManager::update(float dt, double now) {
    now_ = now;
    ++depth_;
    std::size_t done = 0;
    // Actions started during this pass (by a call at the end of another) take their first step in the
    // same frame, so they too start at this frame's time.
    for (int round = 0; round < kMaxStartRounds && done < entries_.size(); ++round) {
        // By index, with no copy of the list: an entry is only marked while a pass runs, never
        // removed, and what is added goes to the end for the next round.
        const std::size_t end = entries_.size();
        for (std::size_t i = done; i < end && i < entries_.size(); ++i) {
            Entry* e = entries_[i].get();
            if (!e->valid) continue;
            if (!e->target->isRunning()) {
                // A paused target's time does not count; a paused start waits for the target.
                if (!e->started) e->addedAt = now;
                continue;
            }
            double step = e->started ? dt : now - e->addedAt;
            e->started = true;
            Ref<Action> keep = e->action;
            keep->step(static_cast<float>(std::max(0.0, step)));
            if (e->valid && keep->isDone()) {
                invalidate(*e);
                keep->stop();
            }
        }
        done = end;
    }
    --depth_;
    if (depth_ == 0) {
        sweep();
        std::vector<std::shared_ptr<Entry>> retired;
        retired.swap(retired_);
        ++depth_;
        retired.clear();
        --depth_;
    }
}

void ActionManager::sweep() {
    // Releasing a target can destroy it, and a node's destructor calls back in here: let the dead
    // entries go only once the list is consistent again.
    if (!dirty_) return;
    dirty_ = false;
    std::vector<std::shared_ptr<Entry>> dead;
    auto keepEnd = std::stable_partition(entries_.begin(), entries_.end(), [](const auto& e) { return e->valid; });
    dead.assign(std::make_move_iterator(keepEnd), std::make_move_iterator(entries_.end()));
    entries_.erase(keepEnd, entries_.end());
    ++depth_;
    dead.clear();
    --depth_;
}

void ActionManager::clear() {
    ++depth_;
    std::vector<std::shared_ptr<Entry>> all;
    all.swap(entries_);
    for (auto& e : all)
        if (e->valid) {
            invalidate(*e);
            e->action->stop();
        }
    // Inside a pass the entries stay alive until it ends, as the pass still looks at them.
    if (depth_ > 1)
        retired_.insert(retired_.end(), std::make_move_iterator(all.begin()), std::make_move_iterator(all.end()));
    all.clear();
    --depth_;
    now_ = 0;
}

}  // namespace engine
