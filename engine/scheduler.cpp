/*
 * Calls nodes' per-frame updates by priority, then the timers in the order they were scheduled.
 * Cancelling only marks an entry as not valid; sweep erases the marked ones once depth_ shows that
 * no update is running. Callbacks may therefore schedule and cancel freely: the pass walks copies
 * of the lists, whose shared pointers keep the entries alive, and checks the valid flag before it
 * uses one.
 */
#include "engine/scheduler.h"

#include <algorithm>

#include "engine/node.h"

namespace engine {

namespace {
constexpr double kEpsilon = 1e-6;  // absorbs the rounding of many 1/60 s steps
}

struct Scheduler::Timer {
    Node* target;
    Callback cb;
    double interval;
    unsigned repeat;  // further fires after the first
    double delay;
    std::string key;
    uint64_t seq;
    double addedAt;
    bool started = false;
    bool delayDone = false;
    double elapsed = 0;
    unsigned fired = 0;
    bool valid = true;
};

struct Scheduler::Updater {
    Node* target;
    int priority;
    uint64_t seq;
    bool valid = true;
};

Scheduler& Scheduler::instance() {
    // Never destroyed: nodes released during static destruction may still call in.
    static Scheduler* s = new Scheduler();
    return *s;
}

void Scheduler::schedule(Node* target, Callback cb, float interval, unsigned repeat, float delay,
                         const std::string& key) {
    // A target has at most one valid timer per key: scheduling again replaces the old one and
    // starts its count afresh.
    unschedule(target, key);
    auto t = std::make_shared<Timer>();
    t->target = target;
    t->cb = std::move(cb);
    t->interval = std::max(0.0f, interval);
    t->repeat = repeat;
    t->delay = std::max(0.0f, delay);
    // Without a delay the first fire comes after one interval, not at once.
    t->delayDone = t->delay <= 0;
    t->key = key;
    t->seq = ++sequence_;
    t->addedAt = now_;
    timers_.push_back(std::move(t));
}

void Scheduler::unschedule(Node* target, const std::string& key) {
    for (auto& t : timers_)
        if (t->valid && t->target == target && t->key == key) t->valid = false;
    if (depth_ == 0) sweep();
}

void Scheduler::unscheduleAll(Node* target) {
    for (auto& t : timers_)
        if (t->target == target) t->valid = false;
    for (auto& u : updaters_)
        if (u->target == target) u->valid = false;
    if (depth_ == 0) sweep();
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const {
    for (auto& t : timers_)
        if (t->valid && t->target == target && t->key == key) return true;
    return false;
}

void Scheduler::scheduleUpdate(Node* target, int priority) {
    unscheduleUpdate(target);
    auto u = std::make_shared<Updater>(Updater{target, priority, ++sequence_});
    // Goes in before the first entry of higher priority, so equal priorities run in the order they
    // were added: a new 0 among 0, 0, 10 becomes the third.
    auto pos = std::find_if(updaters_.begin(), updaters_.end(),
                            [&](const auto& o) { return o->priority > priority; });
    updaters_.insert(pos, std::move(u));
}

void Scheduler::unscheduleUpdate(Node* target) {
    for (auto& u : updaters_)
        if (u->target == target) u->valid = false;
    if (depth_ == 0) sweep();
}

void Scheduler::sweep() {
    std::erase_if(timers_, [](const auto& t) { return !t->valid; });
    std::erase_if(updaters_, [](const auto& u) { return !u->valid; });
}

void Scheduler::update(float dt, double now) {
    now_ = now;
    ++depth_;
    // Snapshots: what is added during the pass waits for the next frame.
    auto updaters = updaters_;
    for (auto& u : updaters) {
        if (!u->valid || !u->target->isRunning()) continue;
        // Holds the node through its own update, which may drop the last other reference to it.
        Ref<Node> keep(u->target);
        u->target->update(dt);
    }
    auto timers = timers_;
    for (auto& t : timers) {
        if (!t->valid) continue;
        // A timer without a target is never paused.
        if (t->target && !t->target->isRunning()) {
            // Paused: its time does not count, and a timer not yet started starts when it runs.
            if (!t->started) t->addedAt = now;
            continue;
        }
        Ref<Node> keep(t->target);
        // The first step counts from the moment of scheduling rather than a whole dt: added at
        // 2.00 and first seen at 2.01, it has 0.01 s behind it.
        double step = t->started ? dt : now - t->addedAt;
        t->started = true;
        if (step <= 0) continue;
        t->elapsed += step;
        if (!t->delayDone) {
            if (t->elapsed + kEpsilon < t->delay) continue;
            t->delayDone = true;
            // The time beyond the delay counts towards the interval. With delay 0.5, interval 0.2
            // and 0.75 elapsed, the delay fires, 0.25 remains, and the loop below fires once more.
            t->elapsed -= t->delay;
            ++t->fired;
            t->cb(static_cast<float>(t->delay));
            // A repeat of 2 allows three fires in all. With the largest unsigned value this is
            // never true, so the timer runs until it is cancelled.
            if (t->fired > t->repeat) t->valid = false;
            if (!t->valid) continue;
        }
        if (t->interval <= 0) {
            // Every frame.
            t->elapsed = 0;
            ++t->fired;
            t->cb(dt);
            if (t->fired > t->repeat) t->valid = false;
            continue;
        }
        // A long frame catches up: interval 0.1 with 0.35 elapsed fires three times and carries
        // about 0.05 over. The valid flag is tested each time because the callback may cancel its
        // own timer.
        while (t->valid && t->elapsed + kEpsilon >= t->interval) {
            t->elapsed -= t->interval;
            ++t->fired;
            t->cb(static_cast<float>(t->interval));
            if (t->fired > t->repeat) t->valid = false;
        }
    }
    --depth_;
    if (depth_ == 0) sweep();
}

void Scheduler::clear() {
    for (auto& t : timers_) t->valid = false;
    for (auto& u : updaters_) u->valid = false;
    if (depth_ == 0) sweep();
    now_ = 0;
}

std::size_t Scheduler::timerCount() const {
    // Cancelled timers may still be in the list during an update, so only valid ones count.
    return std::count_if(timers_.begin(), timers_.end(), [](const auto& t) { return t->valid; });
}

}  // namespace engine
