#pragma once
// Actions: timed changes of a node, stepped once per frame by the action manager.
//
// Timing: an action started at simulated time t (during a frame, or between frames, which counts as the
// last frame's time) first steps in the same frame's action pass with the time since t, so an interval
// of duration d ends exactly at t + d. A running action holds its target.
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/object.h"

namespace engine {

class Node;

class Action : public Object {
public:
    static constexpr int kInvalidTag = -1;
    // Called once when the action starts on a target.
    virtual void startWithTarget(Node* target) { target_ = target; original_ = target; }
    // Called when the action ends or is stopped.
    virtual void stop() { target_ = nullptr; }
    // Advances by dt seconds of simulated time.
    virtual void step(float dt) = 0;
    // Sets the action's state at fraction t (0..1) of its run.
    virtual void update(float /*t*/) {}
    virtual bool isDone() const { return true; }
    virtual Action* clone() const = 0;
    Node* getTarget() const { return target_; }
    Node* getOriginalTarget() const { return original_; }
    int getTag() const { return tag_; }
    void setTag(int t) { tag_ = t; }

protected:
    Node* target_ = nullptr;
    Node* original_ = nullptr;
    int tag_ = kInvalidTag;
};

class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void setDuration(float d) { duration_ = d; }
    FiniteTimeAction* clone() const override = 0;

protected:
    float duration_ = 0;
};

// An action spread over its duration: update(t) receives elapsed / duration, clamped to 0..1.
class ActionInterval : public FiniteTimeAction {
public:
    bool initWithDuration(float d);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    double getElapsed() const { return elapsed_; }
    ActionInterval* clone() const override = 0;

protected:
    double elapsed_ = 0;
    bool firstTick_ = true;
};

// An action that happens at once (duration 0).
class ActionInstant : public FiniteTimeAction {
public:
    void step(float) override { update(1.0f); }
    bool isDone() const override { return true; }
    ActionInstant* clone() const override = 0;
};

// Nodes that show a percentage (progress timers, loading bars) take part in the progress actions.
class HasPercentage {
public:
    virtual ~HasPercentage() = default;
    virtual float getPercentage() const = 0;
    virtual void setPercentage(float percent) = 0;
};

class ActionManager {
public:
    static ActionManager& instance();
    void addAction(Action* action, Node* target);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t numberOfRunningActions(const Node* target) const;
    // Steps every action of a running target; ends at simulated time now.
    void update(float dt, double now);
    void clear();

private:
    struct Entry;
    // In the order added; a finished or removed entry stays, invalid, until enough have gathered.
    std::vector<std::shared_ptr<Entry>> entries_;
    // The valid entries of each target, so that a node leaving the tree costs only its own actions.
    std::unordered_map<const Node*, std::vector<Entry*>> byTarget_;
    // Invalid entries whose references are still held, let go by the next sweep.
    std::vector<Entry*> released_;
    // Entries taken out by clear during a pass: kept until the pass ends.
    std::vector<std::shared_ptr<Entry>> retired_;
    std::size_t dead_ = 0;  // invalid entries still in entries_
    double now_ = 0;
    int depth_ = 0;
    void invalidate(Entry& e);
    void stopMatching(const Node* target, const std::function<bool(const Entry&)>& match, bool first);
    void sweep();
};

}  // namespace engine
