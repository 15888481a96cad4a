#pragma once
// Timers and per-frame updates.
//
// Order within one frame: first the per-frame updates (by priority, then by the order they were
// scheduled), then the timers in the order they were scheduled. A timer counts time from the frame in
// which it was scheduled (or from the last frame, when scheduled between frames). When one frame covers
// several intervals the timer fires once per interval that has passed (each call receives the
// interval), until its repeats run out. Only timers of running nodes count time. Timers scheduled
// during a pass first run in the next frame; timers removed during a pass do not run again.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Node;

class Scheduler {
public:
    using Callback = std::function<void(float)>;
    static Scheduler& instance();

    // target may be null for a timer that belongs to no node (it always counts).
    void schedule(Node* target, Callback cb, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void unschedule(Node* target, const std::string& key);
    void unscheduleAll(Node* target);
    bool isScheduled(const Node* target, const std::string& key) const;
    void scheduleUpdate(Node* target, int priority);
    void unscheduleUpdate(Node* target);

    // Runs one frame ending at simulated time now.
    void update(float dt, double now);
    void clear();
    std::size_t timerCount() const;

private:
    struct Timer;
    struct Updater;
    std::vector<std::shared_ptr<Timer>> timers_;
    std::vector<std::shared_ptr<Updater>> updaters_;
    uint64_t sequence_ = 0;
    double now_ = 0;
    int depth_ = 0;
    void sweep();
};

}  // namespace engine
