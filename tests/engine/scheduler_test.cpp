/*
 * Checks when scheduled callbacks fire, in which order, and what happens if they change the
 * schedule while it is being run. Timers belong to nodes and count time only while their node is
 * in the running scene. In a frame the per-frame updates go first, lower priority numbers before
 * higher ones, and timers follow.
 */
#include <string>
#include <vector>

#include "tests/support/fixture.h"

using namespace engine;
using tilecore::testing::EngineTest;

namespace {

class SchedulerTest : public EngineTest {};

TEST_F(SchedulerTest, IntervalDelayAndRepeatFireAtExactTimes) {
    Node* n = Node::create();
    scene()->addChild(n);
    std::vector<double> fires;
    // An interval of 0.5, 2 repeats and a delay of 1.0 give three calls, at 1.0, 1.5 and 2.0
    // seconds; then the timer removes itself.
    n->schedule([&](float) { fires.push_back(Director::instance().totalTime()); }, 0.5f, 2, 1.0f, "k");
    advance(5.0);
    // First at the delay, then every interval, two repeats.
    ASSERT_EQ(fires.size(), 3u);
    EXPECT_NEAR(fires[0], 1.0, 1e-4);
    EXPECT_NEAR(fires[1], 1.5, 1e-4);
    EXPECT_NEAR(fires[2], 2.0, 1e-4);
    EXPECT_FALSE(n->isScheduled("k"));
}

TEST_F(SchedulerTest, OneLongFrameCatchesUpEveryInterval) {
    Node* n = Node::create();
    scene()->addChild(n);
    std::vector<float> dts;
    n->schedule([&](float dt) { dts.push_back(dt); }, 1.0f, "tick");
    // 3.5 seconds hold three whole intervals, each reported as 1.0 and not as the long frame. The
    // half second left over is kept, so another 0.5 completes the fourth.
    frame(3.5f);
    ASSERT_EQ(dts.size(), 3u);
    EXPECT_FLOAT_EQ(dts[0], 1.0f);
    frame(0.5f);
    EXPECT_EQ(dts.size(), 4u);
}

TEST_F(SchedulerTest, UpdatesRunBeforeTimersAndInPriorityOrder) {
    struct Probe : Node {
        std::vector<std::string>* log = nullptr;
        std::string id;
        void update(float) override { log->push_back(id); }
    };
    std::vector<std::string> log;
    auto make = [&](std::string id) {
        auto* p = makeObject<Probe>();
        p->log = &log;
        p->id = std::move(id);
        scene()->addChild(p);
        return p;
    };
    Probe* a = make("a");
    Probe* b = make("b");
    // The timer is set up before both updates, so its last place in the log comes from the kind of
    // callback and not from the order of calls.
    a->schedule([&](float) { log.push_back("timer"); }, 0.0f, "t");
    a->scheduleUpdate(5);
    b->scheduleUpdate(-1);
    frame();
    EXPECT_EQ(log, (std::vector<std::string>{"b", "a", "timer"}));
}

TEST_F(SchedulerTest, RemovingNodesAndTimersFromInsideCallbacksIsSafe) {
    Node* a = Node::create();
    Node* b = Node::create();
    scene()->addChild(a);
    scene()->addChild(b);
    int bFired = 0, again = 0;
    a->schedule(
        [&](float) {
            b->removeFromParent();  // b is destroyed: its timer must not run
            // The callback removes its own timer and then goes on using its captures, so the
            // scheduler has to keep the callable alive until it returns.
            a->unschedule("a");
            a->schedule([&](float) { ++again; }, 0.0f, "a2");
        },
        0.0f, "a");
    b->schedule([&](float) { ++bFired; }, 0.0f, "b");
    frame();
    EXPECT_EQ(bFired, 0);
    EXPECT_EQ(again, 0);  // scheduled during the pass: next frame
    frame();
    EXPECT_EQ(again, 1);
}

TEST_F(SchedulerTest, NodesOutsideTheRunningSceneDoNotCountTime) {
    // The reference keeps the node alive while it has no parent, both before it is added and after
    // its removal at the end.
    Ref<Node> n(Node::create());
    int fired = 0;
    n->schedule([&](float) { ++fired; }, 1.0f, "t");
    advance(3.0);
    EXPECT_EQ(fired, 0);
    scene()->addChild(n.get());
    advance(1.0);
    // Had the three seconds outside the scene counted, more than one call would have come by now.
    EXPECT_EQ(fired, 1);
    // Moving keeps the timer; removing with cleanup stops it.
    Node* other = Node::create();
    scene()->addChild(other);
    n->moveToParent(other);
    advance(1.0);
    EXPECT_EQ(fired, 2);
    n->removeFromParent();
    EXPECT_FALSE(n->isScheduled("t"));
}

}  // namespace
