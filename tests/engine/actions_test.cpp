/*
 * Runs actions on nodes in a live scene and checks what they have done to the node after known
 * amounts of time. A test takes a node from addNode, starts an action with runAction, moves the
 * clock with frame (one step of a given length, or 1/60 s) or advance (a span made of such short
 * frames), then reads the node back. The groups go from single interval actions through
 * composites, instant actions and stopping to easing. Halfway values get a small tolerance, while
 * end values are mostly compared exactly or to float precision, because an action has to finish on
 * its target whatever the frame lengths were.
 */
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/actions.h"
#include "engine/easing.h"
#include "tests/support/fixture.h"

using namespace engine;
using tilecore::testing::EngineTest;

namespace {

// A node that shows a percentage, as progress bars do.
struct Bar : Node, HasPercentage {
    float percent = 0;
    float getPercentage() const override { return percent; }
    // The progress actions reach a node through this interface; a plain Node has no percentage to
    // set, a case with its own test below.
    void setPercentage(float p) override { percent = p; }
};

// Counts its destruction, to see that a removal really let the node go.
struct Probe : Node {
    // May stay null, in which case the destruction goes uncounted. When set, the counter has to
    // outlive the node, since the destructor writes through it.
    int* destroyed = nullptr;
    ~Probe() override {
        if (destroyed) ++*destroyed;
    }
};

class ActionsTest : public EngineTest {
protected:
    // The returned pointer is borrowed: the scene's reference keeps the node alive. A test that
    // removes the node with cleanup and still wants to read it must take a Ref first.
    template <class T = Node>
    T* addNode() {
        T* n = makeObject<T>();
        scene()->addChild(n);
        return n;
    }
    // Falls to 0 when the node's actions have finished or been stopped, so the tests use it to
    // tell an ended action from one that merely has nothing left to change.
    static std::size_t running(const Node* n) { return n->getNumberOfRunningActions(); }
};

// --- interval actions

TEST_F(ActionsTest, IntervalActionsAndTheirClonesReachHalfwayAndEndValues) {
    using Read = std::function<std::vector<float>(Bar*)>;
    const Read pos = [](Bar* n) { return std::vector<float>{n->getPositionX(), n->getPositionY()}; };
    const Read scale = [](Bar* n) { return std::vector<float>{n->getScaleX(), n->getScaleY()}; };
    const Read rot = [](Bar* n) { return std::vector<float>{n->getRotation()}; };
    const Read opacity = [](Bar* n) { return std::vector<float>{float(n->getOpacity())}; };
    const Read color = [](Bar* n) {
        return std::vector<float>{float(n->getColor().r), float(n->getColor().g), float(n->getColor().b)};
    };
    const Read percent = [](Bar* n) { return std::vector<float>{n->percent}; };
    // One row per action: how to make it, which properties to read, and what they should be at 0.5
    // s and at 1 s. half and end need as many values as read returns.
    struct Case {
        const char* name;
        std::function<FiniteTimeAction*()> make;
        Read read;
        std::vector<float> half, end;
    };
    // Every node starts at (10, 20), scale 2, rotation 30, opacity 200, colour (100, 150, 200), 40 %.
    const std::vector<Case> cases = {
        {"MoveTo", [] { return MoveTo::create(1, {110, -80}); }, pos, {60, -30}, {110, -80}},
        {"MoveBy", [] { return MoveBy::create(1, {100, -100}); }, pos, {60, -30}, {110, -80}},
        {"ScaleTo uniform", [] { return ScaleTo::create(1, 4); }, scale, {3, 3}, {4, 4}},
        {"ScaleTo x/y", [] { return ScaleTo::create(1, 3, 0); }, scale, {2.5f, 1}, {3, 0}},
        {"ScaleBy uniform", [] { return ScaleBy::create(1, 3); }, scale, {4, 4}, {6, 6}},
        {"ScaleBy x/y", [] { return ScaleBy::create(1, 0.5f, 2); }, scale, {1.5f, 3}, {1, 4}},
        {"RotateTo", [] { return RotateTo::create(1, -90); }, rot, {-30}, {-90}},
        {"RotateBy", [] { return RotateBy::create(1, 720); }, rot, {390}, {750}},
        {"FadeTo", [] { return FadeTo::create(1, 100); }, opacity, {150}, {100}},
        {"FadeIn", [] { return FadeIn::create(1); }, opacity, {228}, {255}},  // 227.5 rounds up
        {"FadeOut", [] { return FadeOut::create(1); }, opacity, {100}, {0}},
        {"TintTo", [] { return TintTo::create(1, Color3B(0, 250, 100)); }, color, {50, 200, 150}, {0, 250, 100}},
        // Channels move at the given rate and stop at the limits.
        {"TintBy", [] { return TintBy::create(1, -100, 200, 55); }, color, {50, 250, 228}, {0, 255, 255}},
        // One hop: at halfway the node is at the top of the arc.
        {"JumpBy", [] { return JumpBy::create(1, {100, 0}, 50, 1); }, pos, {60, 70}, {110, 20}},
        // Three hops: halfway is the top of the second.
        {"JumpTo", [] { return JumpTo::create(1, {0, 0}, 40, 3); }, pos, {5, 50}, {0, 0}},
        // Halfway on a cubic curve: 1/8 start + 3/8 each control point + 1/8 end.
        {"BezierBy", [] { return BezierBy::create(1, {0, 100}, {100, 100}, {100, 0}); }, pos, {60, 95}, {110, 20}},
        {"BezierTo", [] { return BezierTo::create(1, {10, 120}, {110, 120}, {110, 20}); }, pos, {60, 95}, {110, 20}},
        {"ProgressTo", [] { return ProgressTo::create(1, 100); }, percent, {70}, {100}},
        {"ProgressFromTo", [] { return ProgressFromTo::create(1, 0, 50); }, percent, {25}, {50}},
        {"DelayTime", [] { return DelayTime::create(1); }, pos, {10, 20}, {10, 20}},
    };
    // Worked rows: ScaleTo x/y goes from 2 to 3 and from 2 to 0, so halfway is (2.5, 1). JumpTo is
    // at (5, 10) on the straight line, plus the height of 40, giving (5, 50). TintBy ends green at
    // 150 + 200 = 350, held to 255. BezierBy takes its points relative to the start, so y halfway
    // is 20/8 + 3/8 * 120 + 3/8 * 120 + 20/8 = 95.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bar* nodes[2] = {addNode<Bar>(), addNode<Bar>()};
        for (Bar* n : nodes) {
            n->setPosition(10, 20);
            n->setScale(2);
            n->setRotation(30);
            n->setOpacity(200);
            n->setColor(Color3B(100, 150, 200));
            n->percent = 40;
        }
        FiniteTimeAction* original = c.make();
        ASSERT_NE(original, nullptr);
        nodes[0]->runAction(original);
        // The clone is taken after the original was started on the other node, so it must bring
        // the settings along but none of the running state: both nodes have to show the same
        // values.
        nodes[1]->runAction(original->clone());
        frame(0.5f);
        for (Bar* n : nodes) {
            std::vector<float> got = c.read(n);
            // Stops the test before the loop below could index past the expected values.
            ASSERT_EQ(got.size(), c.half.size());
            for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.half[i], 1e-3) << "value " << i;
            EXPECT_EQ(running(n), 1u);
        }
        frame(0.5f);
        for (Bar* n : nodes) {
            std::vector<float> got = c.read(n);
            // Stricter than the halfway check: the end has to match to within float rounding, with
            // no error left over from the step before.
            for (std::size_t i = 0; i < got.size(); ++i) EXPECT_FLOAT_EQ(got[i], c.end[i]) << "value " << i;
            // The action is gone in the same frame that reaches its duration, not one frame later.
            EXPECT_EQ(running(n), 0u);
        }
    }
}

TEST_F(ActionsTest, IntervalEndsExactlyItsDurationAfterItStarted) {
    Node* n = addNode();
    advance(0.3);  // start between frames, away from zero
    const double start = Director::instance().totalTime();
    n->runAction(MoveBy::create(0.5f, {60, 0}));
    int frames = 0;
    // The bound of 100 frames keeps an action that fails to end from hanging the test; the count
    // check after the loop then reports it.
    while (running(n) > 0 && frames < 100) {
        frame();
        ++frames;
        // 15 frames of 1/60 s are 0.25 s, half of the duration, so half of the 60 units.
        if (frames == 15) {
            EXPECT_NEAR(n->getPositionX(), 30, 1e-3);
        }
    }
    EXPECT_EQ(frames, 30);
    EXPECT_NEAR(Director::instance().totalTime() - start, 0.5, 1e-4);
    EXPECT_FLOAT_EQ(n->getPositionX(), 60);

    // A last step whose end does not add up exactly in float still ends on its value.
    Node* m = addNode();
    // 1/3 and 1/7 have no exact float form, so the summed step times can miss the total by a
    // rounding error. The checks below use EXPECT_EQ to show that the error does not reach the
    // node: the move ends on 100, and seven doublings from scale 1 give 2^7 = 128.
    m->runAction(Sequence::create({DelayTime::create(1.0f / 3), MoveBy::create(1.0f / 7, {100, 0})}));
    m->runAction(Repeat::create(ScaleBy::create(1.0f / 7, 2), 7));
    advance(1.0);
    EXPECT_EQ(m->getPositionX(), 100);
    EXPECT_EQ(m->getScale(), 128);
}

TEST_F(ActionsTest, ActionStartedDuringAFrameCountsFromThatFrame) {
    Node* byTimer = addNode();
    Node* byAction = addNode();
    byTimer->scheduleOnce([&](float) { byTimer->runAction(MoveBy::create(1, {100, 0})); }, 0.25f, "go");
    byAction->runAction(Sequence::create({DelayTime::create(0.25f), CallFunc::create([&] {
                                              byAction->runAction(MoveBy::create(1, {100, 0}));
                                          })}));
    // The timer and the call both fire inside this frame and start their moves there. The frame's
    // own 0.25 s must not be credited to the new actions, hence 0 now and 50 rather than 75 after
    // the next 0.5 s.
    frame(0.25f);
    EXPECT_FLOAT_EQ(byTimer->getPositionX(), 0);
    EXPECT_FLOAT_EQ(byAction->getPositionX(), 0);
    frame(0.5f);
    EXPECT_FLOAT_EQ(byTimer->getPositionX(), 50);
    EXPECT_FLOAT_EQ(byAction->getPositionX(), 50);
}

TEST_F(ActionsTest, ZeroDurationIntervalsCompleteOnTheirFirstStep) {
    Node* n = addNode();
    // The moves of this node add up: 5 from this one and 3 times 1 from the repeat make the 8
    // checked below.
    n->runAction(MoveBy::create(0, {5, 0}));
    n->runAction(Repeat::create(MoveBy::create(0, {1, 0}), 3));
    n->runAction(ScaleTo::create(-1, 3));  // a negative duration counts as none
    // Composites without steps must not linger either; they count towards the zero running actions
    // expected at the end.
    n->runAction(Sequence::create({}));
    n->runAction(Spawn::create({}));
    n->runAction(DelayTime::create(0));
    // A frame of no length is enough: completion must not depend on time passing, nor on dividing
    // by the duration.
    frame(0.0f);
    EXPECT_FLOAT_EQ(n->getPositionX(), 8);
    EXPECT_FLOAT_EQ(n->getScale(), 3);
    EXPECT_EQ(running(n), 0u);
}

TEST_F(ActionsTest, ProgressLeavesATargetWithoutPercentageAlone) {
    Node* n = addNode();
    n->setPosition(3, 4);
    // With nothing to set, the action still takes its full 0.5 s, so a sequence built around it
    // would keep its timing.
    n->runAction(ProgressFromTo::create(0.5f, 0, 100));
    frame(0.25f);
    EXPECT_EQ(running(n), 1u);
    frame(0.25f);
    EXPECT_EQ(running(n), 0u);
    EXPECT_EQ(n->getPosition(), Vec2(3, 4));
}

TEST_F(ActionsTest, MovementsOfOneNodeAddUp) {
    Node* n = addNode();
    // Both steps write the position of the same node. Each has to add its own change since the
    // last frame; writing an absolute position would wipe out the other's axis.
    n->runAction(Spawn::create({MoveBy::create(1, {100, 0}), MoveBy::create(1, {0, 50})}));
    Node* m = addNode();
    m->runAction(MoveTo::create(1, {100, 0}));
    frame(0.5f);
    EXPECT_NEAR(n->getPositionX(), 50, 1e-4);
    EXPECT_NEAR(n->getPositionY(), 25, 1e-4);
    m->setPositionY(30);  // moved by someone else: the rest of the path moves with it
    // The second half of the path adds (50, 0) to the node's current (50, 30), which gives (100,
    // 30) and not the (100, 0) the action was created with.
    frame(0.5f);
    EXPECT_EQ(n->getPosition(), Vec2(100, 50));
    EXPECT_EQ(m->getPosition(), Vec2(100, 30));
}

// --- composites

TEST_F(ActionsTest, SequenceCarriesLeftoverTimeIntoTheNextStep) {
    Node* n = addNode();
    int calls = 0;
    Vec2 atCall;
    n->runAction(Sequence::create({MoveBy::create(1, {100, 0}), CallFunc::create([&] {
                                       ++calls;
                                       atCall = n->getPosition();
                                   }),
                                   MoveBy::create(1, {0, 100})}));
    // One frame overruns the first step by 0.5 s. The call runs at the boundary, and the remaining
    // 0.5 s goes to the last step, which is therefore halfway at y = 50.
    frame(1.5f);
    EXPECT_EQ(atCall, Vec2(100, 0));  // the first step ended exactly before the call
    EXPECT_EQ(n->getPositionX(), 100);
    EXPECT_NEAR(n->getPositionY(), 50, 1e-4);
    EXPECT_EQ(calls, 1);
    // Far more time than the 0.5 s still needed: the surplus must neither push the node past its
    // end nor run the call again.
    frame(10.0f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(n->getPosition(), Vec2(100, 100));
    EXPECT_EQ(running(n), 0u);
}

TEST_F(ActionsTest, SequenceRunsEveryStepOnceWhenOneFrameJumpsOverAll) {
    Node* n = addNode();
    std::string order;
    // c is captured by value because it is a parameter that is gone once mark returns; order is
    // shared by reference and outlives the actions' use of it.
    auto mark = [&](char c) { return CallFunc::create([&order, c] { order += c; }); };
    n->runAction(Sequence::create({mark('a'), MoveBy::create(0.25f, {1, 0}), mark('b'), mark('c'),
                                   Sequence::create({DelayTime::create(0.25f), mark('d')}), mark('e')}));
    // The steps add up to 0.5 s, so this single frame crosses all of them, the nested sequence
    // included, and they still have to run in their listed order.
    frame(5.0f);
    EXPECT_EQ(order, "abcde");
    EXPECT_EQ(n->getPositionX(), 1);
    frame(5.0f);
    EXPECT_EQ(order, "abcde");
}

TEST_F(ActionsTest, InstantStepRunsWhenItsTimeIsReached) {
    Node* n = addNode();
    std::vector<double> at;
    n->runAction(Sequence::create({DelayTime::create(1),
                                   CallFunc::create([&] { at.push_back(Director::instance().totalTime()); }),
                                   DelayTime::create(1)}));
    advance(3.0);
    ASSERT_EQ(at.size(), 1u);
    EXPECT_NEAR(at[0], 1.0, 1e-4);  // the 60th frame, not the one before or after
}

TEST_F(ActionsTest, SpawnRunsStepsTogetherForTheLongestDuration) {
    Node* n = addNode();
    int calls = 0;
    n->runAction(Spawn::create(
        {MoveBy::create(1, {100, 0}), ScaleTo::create(0.5f, 2), CallFunc::create([&] { ++calls; })}));
    // The call has no duration, so it runs on the spawn's first frame. The scale is halfway
    // through its own 0.5 s, at 1.5, while the move has done a quarter of its second.
    frame(0.25f);
    EXPECT_NEAR(n->getPositionX(), 25, 1e-4);
    EXPECT_FLOAT_EQ(n->getScale(), 1.5f);
    EXPECT_EQ(calls, 1);
    frame(0.5f);
    EXPECT_NEAR(n->getPositionX(), 75, 1e-4);
    // At 0.75 s the shorter step is over and holds its end value, while the spawn goes on until
    // the 1 s move is done.
    EXPECT_FLOAT_EQ(n->getScale(), 2);
    EXPECT_EQ(running(n), 1u);
    frame(0.25f);
    EXPECT_FLOAT_EQ(n->getPositionX(), 100);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(running(n), 0u);
}

TEST_F(ActionsTest, RepeatRunsTheInnerActionExactlyTheGivenTimes) {
    Node* n = addNode();
    int ticks = 0;
    n->runAction(Repeat::create(Sequence::create({DelayTime::create(0.25f), CallFunc::create([&] { ++ticks; })}), 3));
    // 0.6 s holds two whole runs of 0.25 s and 0.1 s of the third, so two ticks. The 10 s after
    // that can add only the one run that is left.
    frame(0.6f);
    EXPECT_EQ(ticks, 2);
    frame(10.0f);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(running(n), 0u);

    // Each run starts where the last one ended, with the leftover time.
    n->runAction(Repeat::create(MoveBy::create(1, {10, 0}), 3));
    // Two whole runs give 20 and half of the third gives 5.
    frame(2.5f);
    EXPECT_NEAR(n->getPositionX(), 25, 1e-4);
    frame(0.5f);
    EXPECT_FLOAT_EQ(n->getPositionX(), 30);
    EXPECT_EQ(running(n), 0u);

    // An instant inner action runs all its times at once.
    int calls = 0;
    n->runAction(Repeat::create(CallFunc::create([&] { ++calls; }), 4));
    frame();
    EXPECT_EQ(calls, 4);
}

TEST_F(ActionsTest, RepeatedShortStepsTickOnTheirExactFrames) {
    // Step boundaries fall on frame boundaries; rounding must not move a tick to the next frame.
    const float lengths[] = {1.0f / 60, 1.0f / 30, 1.0f / 12, 0.1f, 0.15f, 1.0f / 3};
    for (float length : lengths)
        for (bool forever : {false, true}) {
            SCOPED_TRACE(testing::Message() << "step " << length << (forever ? " forever" : " repeat 40"));
            // Rounds instead of truncating: a product such as 0.15f * 60 may land just below 9 and
            // would be cut to 8.
            const int framesPerTick = static_cast<int>(std::lround(length * 60));
            Node* n = addNode();
            int ticks = 0;
            auto* body = Sequence::create({DelayTime::create(length), CallFunc::create([&] { ++ticks; })});
            n->runAction(forever ? static_cast<Action*>(RepeatForever::create(body)) : Repeat::create(body, 40));
            for (int f = 1; f <= 40 * framesPerTick; ++f) {
                frame();
                // The integer division gives the number of ticks due by frame f. With 0.15 s a
                // tick takes 9 frames, so frames 1 to 8 expect 0 and frame 9 expects 1. The
                // assertion stops at the first frame that is early or late.
                ASSERT_EQ(ticks, f / framesPerTick) << "frame " << f;
            }
            // After 40 ticks the repeat has to end on that very frame, while the endless one
            // carries on.
            EXPECT_EQ(running(n), forever ? 1u : 0u);
            // The endless action's call refers to ticks, which ends with this pass of the loop.
            // Removing the node stops the action before a later frame could run that call.
            n->removeFromParent();
        }
}

TEST_F(ActionsTest, RepeatForeverCarriesOverAndNeverEnds) {
    Node* n = addNode();
    int laps = 0;
    n->runAction(RepeatForever::create(
        Sequence::create({MoveBy::create(1, {10, 0}), CallFunc::create([&] { ++laps; })})));
    frame(2.5f);
    EXPECT_EQ(laps, 2);
    EXPECT_NEAR(n->getPositionX(), 25, 1e-4);
    // 2.5 s and 100 s make 102.5 laps: 102 calls and x = 1025. The tolerance is wider here because
    // the position is summed up over a hundred laps in float.
    frame(100.0f);
    EXPECT_EQ(laps, 102);
    EXPECT_NEAR(n->getPositionX(), 1025, 1e-2);
    EXPECT_EQ(running(n), 1u);

    // A body without duration runs once a frame.
    int calls = 0;
    Node* m = addNode();
    m->runAction(RepeatForever::create(Sequence::create({CallFunc::create([&] { ++calls; })})));
    // With no duration to use up the frame's time, running laps until the time is spent would not
    // end. One lap a frame is the rule, unlike Repeat, which runs an instant action all its times
    // in one frame.
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_EQ(calls, 3);
}

TEST_F(ActionsTest, CompositesRefuseMissingAndEndlessSteps) {
    // Makes a new endless action for each use. Such an action has no end, so a sequence, spawn,
    // repeat or easing could not work out when its own end comes.
    auto endless = [] { return RepeatForever::create(DelayTime::create(1)); };
    // A refused composite comes back as null, so a caller has to expect null when a step may be
    // missing; the reason goes to the log as an error.
    EXPECT_EQ(Sequence::create({DelayTime::create(1), nullptr}), nullptr);
    EXPECT_EQ(Spawn::create({endless()}), nullptr);
    EXPECT_EQ(Repeat::create(endless(), 2), nullptr);
    EXPECT_EQ(Repeat::create(nullptr, 2), nullptr);
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
    EXPECT_EQ(EaseSineIn::create(nullptr), nullptr);
    EXPECT_EQ(EaseBackOut::create(endless()), nullptr);
    EXPECT_TRUE(Log::contains("endless", LogLevel::Error));
    EXPECT_TRUE(Log::contains("missing", LogLevel::Error));
}

// --- instant actions

TEST_F(ActionsTest, InstantActionsChangeTheNodeOnTheirFrame) {
    Node* n = addNode();
    n->runAction(Sequence::create({Hide::create(), DelayTime::create(0.5f), Show::create(), Place::create({7, 8})}));
    frame(0.25f);
    EXPECT_FALSE(n->isVisible());
    // Reaches 0.5 s exactly, and the two instant steps after the delay both run in this frame.
    frame(0.25f);
    EXPECT_TRUE(n->isVisible());
    EXPECT_EQ(n->getPosition(), Vec2(7, 8));
}

TEST_F(ActionsTest, RemoveSelfInsideAnyCompositeLetsTheNodeGo) {
    struct Case {
        const char* name;
        // The argument is a Sequence in each case, which is what makes the downcasts to
        // ActionInterval in the rows below valid.
        std::function<Action*(FiniteTimeAction* removeThenCall)> wrap;
    };
    const std::vector<Case> cases = {
        {"sequence", [](FiniteTimeAction* a) { return a; }},
        {"spawn", [](FiniteTimeAction* a) { return Spawn::create({a, MoveBy::create(2, {1, 1})}); }},
        {"repeat", [](FiniteTimeAction* a) { return Repeat::create(a, 3); }},
        {"forever", [](FiniteTimeAction* a) { return RepeatForever::create(static_cast<ActionInterval*>(a)); }},
        {"eased", [](FiniteTimeAction* a) { return EaseSineIn::create(static_cast<ActionInterval*>(a)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int destroyed = 0, after = 0;
        auto* n = addNode<Probe>();  // the scene holds the only reference
        n->destroyed = &destroyed;
        n->runAction(c.wrap(Sequence::create(
            {DelayTime::create(0.25f), RemoveSelf::create(), CallFunc::create([&] { ++after; })})));
        // Runs past the removal at 0.25 s. The node is destroyed in the middle of its own action's
        // step, so the action and its wrapper must cope with losing it, and n must not be used
        // after this line.
        frame(1.0f);
        EXPECT_EQ(destroyed, 1);
        EXPECT_EQ(after, 0);  // removal with cleanup stopped the rest
        EXPECT_EQ(scene()->getChildrenCount(), 0u);
    }
}

TEST_F(ActionsTest, RemoveSelfOfANodeHeldElsewhereStopsItsActions) {
    // The Ref keeps the node alive through its removal, so its state can still be read afterwards.
    Ref<Node> keep(addNode());
    keep->runAction(Sequence::create({RemoveSelf::create(), MoveBy::create(1, {5, 0})}));
    keep->runAction(RotateBy::create(1, 90));
    frame(0.5f);
    EXPECT_EQ(keep->getParent(), nullptr);
    // The removal stops the separate rotation as well as the sequence that carried it out, and the
    // move after it does not start, which leaves x at 0.
    EXPECT_EQ(running(keep.get()), 0u);
    EXPECT_EQ(keep->getPositionX(), 0);
}

// Everything stopped from inside the action pass (a scene torn down by a call at the end of an action):
// the pass ends without touching what it let go, and a node that only the actions held is destroyed.
TEST_F(ActionsTest, ClearedDuringThePassEndsItSafely) {
    int destroyed = 0;
    Probe* held = addNode<Probe>();
    held->destroyed = &destroyed;
    Node* first = addNode();
    // Clears the manager from a call that the manager itself is making, while its pass over the
    // actions is still going.
    first->runAction(CallFunc::create([] { ActionManager::instance().clear(); }));
    held->runAction(MoveBy::create(1, {5, 0}));
    held->removeFromParentAndCleanup(false);  // only its action holds it now
    frame(0.1f);
    EXPECT_EQ(running(first), 0u);
    EXPECT_EQ(destroyed, 1);
    // Shows that the manager still works after being cleared: a new action runs at its normal
    // speed.
    Node* later = addNode();
    later->runAction(MoveBy::create(1, {10, 0}));
    frame(0.5f);
    EXPECT_NEAR(later->getPositionX(), 5, 1e-3);
}

// --- stopping and the scene

TEST_F(ActionsTest, StopByTagStopsOnlyThatAction) {
    Node* n = addNode();
    // runAction returns the action it was given, so the tag can be set in the same statement.
    n->runAction(MoveBy::create(1, {100, 0}))->setTag(1);
    n->runAction(RotateBy::create(1, 90))->setTag(2);
    frame(0.5f);
    n->stopActionByTag(1);
    EXPECT_EQ(n->getActionByTag(1), nullptr);
    EXPECT_NE(n->getActionByTag(2), nullptr);
    frame(0.5f);
    // Stopping leaves the node where it was at 0.5 s, with no jump to the end or back to the
    // start, and the rotation goes on to its full 90.
    EXPECT_NEAR(n->getPositionX(), 50, 1e-4);
    EXPECT_FLOAT_EQ(n->getRotation(), 90);
}

TEST_F(ActionsTest, StoppingACompositeStopsTheStepItIsIn) {
    Node* n = addNode();
    // Held by a Ref so that the step can still be asked for its target after stopAllActions has
    // let the composite go.
    Ref<MoveBy> step = MoveBy::create(1, {100, 0});
    int calls = 0;
    n->runAction(EaseSineIn::create(Sequence::create({step.get(), CallFunc::create([&] { ++calls; })})));
    frame(0.5f);
    EXPECT_EQ(step->getTarget(), n);
    n->stopAllActions();
    // The stop has to travel from the easing through the sequence to the step in progress; a step
    // that kept its target would still point at the node.
    EXPECT_EQ(step->getTarget(), nullptr);
    float x = n->getPositionX();
    frame(1.0f);
    EXPECT_EQ(n->getPositionX(), x);
    EXPECT_EQ(calls, 0);
}

TEST_F(ActionsTest, ActionsFollowTheNodesPlaceInTheRunningScene) {
    Node* removed = addNode();
    Node* moved = addNode();
    Node* paused = addNode();
    Node* otherParent = addNode();
    for (Node* n : {removed, moved, paused}) n->runAction(MoveBy::create(1, {100, 0}));
    frame(0.5f);
    // Taken before the removals below, because until now the scene has held the references that
    // keep these nodes alive.
    Ref<Node> keepRemoved(removed), keepPaused(paused);
    removed->removeFromParent();                // with cleanup: its actions stop
    moved->moveToParent(otherParent);           // keeps them running
    paused->removeFromParentAndCleanup(false);  // keeps them, but out of the scene they wait
    frame(0.25f);
    EXPECT_EQ(running(removed), 0u);
    EXPECT_NEAR(removed->getPositionX(), 50, 1e-4);
    EXPECT_NEAR(moved->getPositionX(), 75, 1e-4);
    EXPECT_NEAR(paused->getPositionX(), 50, 1e-4);
    scene()->addChild(paused);
    scene()->addChild(removed);
    // The kept action goes on from 50 without counting the time spent outside, so it reaches 75.
    // Adding a node back does not revive actions that a removal with cleanup has stopped.
    frame(0.25f);
    EXPECT_NEAR(paused->getPositionX(), 75, 1e-4);
    EXPECT_NEAR(removed->getPositionX(), 50, 1e-4);
    EXPECT_FLOAT_EQ(moved->getPositionX(), 100);
}

TEST_F(ActionsTest, ActionsOfNodesOutsideTheRunningSceneDoNotAdvance) {
    scene();
    Ref<Node> loose = Node::create();
    Ref<Scene> elsewhere = Scene::create();
    // This node has a scene above it, but not the running one, so a parent alone is not enough for
    // its action to advance.
    Node* inOtherScene = Node::create();
    elsewhere->addChild(inOtherScene);
    loose->runAction(MoveBy::create(1, {100, 0}));
    inOtherScene->runAction(MoveBy::create(1, {100, 0}));
    frame(0.5f);
    EXPECT_EQ(loose->getPositionX(), 0);
    EXPECT_EQ(inOtherScene->getPositionX(), 0);
    EXPECT_EQ(running(loose.get()), 1u);
    // Its time starts to count when it joins the running scene.
    scene()->addChild(loose.get());
    // 0.25 s in the running scene gives 25; the 0.5 s spent waiting outside must not be made up,
    // which would give 75.
    frame(0.25f);
    EXPECT_NEAR(loose->getPositionX(), 25, 1e-4);
    EXPECT_EQ(inOtherScene->getPositionX(), 0);
}

// --- easing

TEST_F(ActionsTest, EasingCurvesAndEasedActionsAtExactTimes) {
    struct Case {
        const char* name;
        float (*curve)(float);
        std::function<ActionInterval*(ActionInterval*)> wrap;
        // Cubic in at 0.25 is 0.25^3 = 0.015625, and cubic out is 1 - 0.75^3 = 0.578125. The back
        // curves leave the range 0 to 1 on purpose: in dips below 0 first, out rises above 1
        // before it settles.
        float at[4];  // t = 0, 0.25, 0.5, 1
    };
    const std::vector<Case> cases = {
        {"sine in", easeSineIn, [](ActionInterval* a) { return EaseSineIn::create(a); },
         {0, 0.0761205f, 0.2928932f, 1}},
        {"sine out", easeSineOut, [](ActionInterval* a) { return EaseSineOut::create(a); },
         {0, 0.3826834f, 0.7071068f, 1}},
        {"sine in-out", easeSineInOut, [](ActionInterval* a) { return EaseSineInOut::create(a); },
         {0, 0.1464466f, 0.5f, 1}},
        {"cubic in", easeCubicIn, [](ActionInterval* a) { return EaseCubicIn::create(a); },
         {0, 0.015625f, 0.125f, 1}},
        {"cubic out", easeCubicOut, [](ActionInterval* a) { return EaseCubicOut::create(a); },
         {0, 0.578125f, 0.875f, 1}},
        {"back in", easeBackIn, [](ActionInterval* a) { return EaseBackIn::create(a); },
         {0, -0.0641366f, -0.0876975f, 1}},
        {"back out", easeBackOut, [](ActionInterval* a) { return EaseBackOut::create(a); },
         {0, 0.8174097f, 1.0876975f, 1}},
    };
    const float times[4] = {0, 0.25f, 0.5f, 1};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both ends are compared exactly, since an error at 1 would leave an eased action beside
        // its target.
        EXPECT_EQ(c.curve(0), 0.0f);
        EXPECT_EQ(c.curve(1), 1.0f);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(c.curve(times[i]), c.at[i], 1e-6) << "t = " << times[i];

        // The eased action follows the curve at the same times (overshoot included) and ends exactly.
        Node* n = addNode();
        ActionInterval* eased = c.wrap(MoveBy::create(2, {100, 0}));
        ASSERT_NE(eased, nullptr);
        EXPECT_FLOAT_EQ(eased->getDuration(), 2);
        n->runAction(eased);
        float previous = 0;
        for (int i = 1; i < 4; ++i) {
            // The move lasts 2 s, so curve times are doubled into seconds: the frames are 0.5, 0.5
            // and 1 s long. With back out the node stands at about 108.77 after the second one,
            // beyond its target, and returns to 100.
            frame(2 * (times[i] - previous));
            previous = times[i];
            EXPECT_NEAR(n->getPositionX(), 100 * c.at[i], 1e-3) << "t = " << times[i];
        }
        EXPECT_EQ(n->getPositionX(), 100);
        EXPECT_EQ(running(n), 0u);
    }
}

TEST_F(ActionsTest, OutCurvesMirrorInCurves) {
    const std::pair<float (*)(float), float (*)(float)> pairs[] = {
        {easeSineIn, easeSineOut}, {easeCubicIn, easeCubicOut}, {easeBackIn, easeBackOut}};
    for (auto [in, out] : pairs)
        for (int i = 0; i <= 20; ++i) {
            float t = i / 20.0f;
            // An out curve is its in curve turned around both axes. For the cubic pair at t =
            // 0.25, out is 0.578125 and 1 - in(0.75) is 1 - 0.421875, the same value.
            EXPECT_NEAR(out(t), 1 - in(1 - t), 1e-6) << "t = " << t;
            EXPECT_NEAR(easeSineInOut(t), 1 - easeSineInOut(1 - t), 1e-6) << "t = " << t;
        }
}

TEST_F(ActionsTest, EasingsNestAndCloneWithTheirInnerAction) {
    Node* a = addNode();
    Node* b = addNode();
    EaseSineOut* twice = EaseSineOut::create(EaseSineOut::create(RotateBy::create(1, 360)));
    a->runAction(twice);
    // Cloned while the original is already running; both easings and the rotation inside have to
    // be copied, as one inner action cannot serve two nodes.
    b->runAction(twice->clone());
    frame(0.5f);
    // The curve is applied twice: 0.5 becomes about 0.7071, then about 0.896, so both nodes stand
    // near 322.6 degrees.
    for (Node* n : {a, b}) EXPECT_NEAR(n->getRotation(), 360 * easeSineOut(easeSineOut(0.5f)), 1e-3);
    frame(0.5f);
    for (Node* n : {a, b}) EXPECT_EQ(n->getRotation(), 360);
}

TEST_F(ActionsTest, OvershootingEasingRunsEachInstantStepOnce) {
    Node* n = addNode();
    int calls = 0;
    // Back out takes the sequence past its end before half the time is up and then brings it back
    // to the end. The closing call is crossed on the way and must not run again on the return, so
    // the total stays at one run for each of the two calls.
    n->runAction(EaseBackOut::create(
        Sequence::create({CallFunc::create([&] { ++calls; }), MoveBy::create(1, {100, 0}),
                          CallFunc::create([&] { ++calls; })})));
    advance(2.0);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(running(n), 0u);
}

TEST_F(ActionsTest, EasedSpawnOvershootsWithItsLongestStep) {
    Node* n = addNode();
    n->runAction(EaseBackOut::create(Spawn::create({MoveTo::create(1, {100, 0}), ScaleTo::create(0.5f, 2)})));
    frame(0.5f);
    // At half time the curve gives about 1.0877, so the longest step moves to about 108.77.
    EXPECT_NEAR(n->getPositionX(), 100 * easeBackOut(0.5f), 1e-3);
    EXPECT_GT(n->getPositionX(), 100);
    // The shorter step has already ended and stays on its end value; the overshoot of the whole
    // spawn must not carry the scale beyond 2.
    EXPECT_FLOAT_EQ(n->getScale(), 2);
    frame(0.5f);
    EXPECT_EQ(n->getPositionX(), 100);
}

}  // namespace
