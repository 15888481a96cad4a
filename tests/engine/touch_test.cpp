#include <string>
#include <vector>

#include "tests/support/fixture.h"

using namespace engine;
using tilecore::testing::EngineTest;

namespace {

class TouchTest : public EngineTest {
protected:
    // A listener that records its name on every event and claims when told to.
    TouchListener* probe(const std::string& name, bool claims = false, bool swallows = false) {
        TouchListener* l = TouchListener::create();
        l->onBegan = [this, name, claims](const Touch&) {
            log.push_back(name);
            return claims;
        };
        l->onMoved = [this, name](const Touch&) { log.push_back(name + ":moved"); };
        l->onEnded = [this, name](const Touch&) { log.push_back(name + ":ended"); };
        l->onCancelled = [this, name](const Touch&) { log.push_back(name + ":cancelled"); };
        l->swallowTouches = swallows;
        return l;
    }
    Node* child(Node* parent, int z) {
        Node* n = Node::create();
        parent->addChild(n, z);
        return n;
    }
    bool began(Vec2 p = {}, int id = 0) { return Director::instance().touchBegan(p, id); }
    bool moved(Vec2 p = {}, int id = 0) { return Director::instance().touchMoved(p, id); }
    bool ended(Vec2 p = {}, int id = 0) { return Director::instance().touchEnded(p, id); }
    TouchDispatcher& dispatcher() { return TouchDispatcher::instance(); }

    std::vector<std::string> log;
};

using Names = std::vector<std::string>;

// A screen of many rows registers and drops its buttons one by one: what is left still gets the touch
// front-most first, and nothing removed is asked again.
TEST_F(TouchTest, ManyListenersRemovedLeaveTheOthersInOrder) {
    std::vector<Node*> rows;
    std::vector<TouchListener*> listeners;
    for (int i = 0; i < 200; ++i) {
        rows.push_back(child(scene(), 0));
        listeners.push_back(probe(std::to_string(i)));
        dispatcher().addListenerWithSceneGraphPriority(listeners.back(), rows.back());
    }
    for (int i = 0; i < 200; ++i)
        if (i % 50 != 7) dispatcher().removeListener(listeners[i]);
    EXPECT_EQ(dispatcher().listenerCount(), 4u);
    EXPECT_FALSE(dispatcher().hasListener(listeners[8]));
    EXPECT_TRUE(dispatcher().hasListener(listeners[57]));
    began();
    EXPECT_EQ(log, (Names{"157", "107", "57", "7"}));
    // One removed and added again is a listener like any other.
    dispatcher().addListenerWithSceneGraphPriority(listeners[199], rows[199]);
    log.clear();
    began();
    EXPECT_EQ(log, (Names{"199", "157", "107", "57", "7"}));
}

TEST_F(TouchTest, BeganIsOfferedFrontMostFirstBetweenTheFixedPriorities) {
    // Drawn: c (z -1), a1 (z -1 under a), a, a2, b. Front-most first: b, a2, a, a1, c.
    Node* a = child(scene(), 0);
    Node* b = child(scene(), 0);
    Node* c = child(scene(), -1);
    Node* a1 = child(a, -1);
    Node* a2 = child(a, 1);
    auto& d = dispatcher();
    d.addListenerWithSceneGraphPriority(probe("a"), a);
    d.addListenerWithSceneGraphPriority(probe("c"), c);
    d.addListenerWithSceneGraphPriority(probe("a1"), a1);
    d.addListenerWithSceneGraphPriority(probe("b"), b);
    d.addListenerWithSceneGraphPriority(probe("a2"), a2);
    d.addListenerWithSceneGraphPriority(probe("b-second"), b);
    d.addListenerWithFixedPriority(probe("+3"), 3);
    d.addListenerWithFixedPriority(probe("-1"), -1);
    d.addListenerWithFixedPriority(probe("+1"), 1);
    d.addListenerWithFixedPriority(probe("-5"), -5);
    d.addListenerWithFixedPriority(probe("+1-second"), 1);
    TouchListener* off = probe("off");
    off->enabled = false;
    d.addListenerWithFixedPriority(off, -9);

    EXPECT_FALSE(began());
    EXPECT_EQ(log, (Names{"-5", "-1", "b", "b-second", "a2", "a", "a1", "c", "+1", "+1-second", "+3"}));
}

TEST_F(TouchTest, ReorderingHidingAndLeavingTheSceneChangeTheOffer) {
    Node* a = child(scene(), 0);
    Node* b = child(scene(), 0);
    Node* inner = child(b, 0);
    Ref<Node> loose(Node::create());  // never in the scene
    auto& d = dispatcher();
    d.addListenerWithSceneGraphPriority(probe("a"), a);
    d.addListenerWithSceneGraphPriority(probe("inner"), inner);
    d.addListenerWithSceneGraphPriority(probe("loose"), loose.get());

    began();
    EXPECT_EQ(log, (Names{"inner", "a"}));

    log.clear();
    a->setLocalZOrder(2);
    began();
    EXPECT_EQ(log, (Names{"a", "inner"}));

    // Same z again: the later reorder counts as added later.
    log.clear();
    b->setLocalZOrder(2);
    began();
    EXPECT_EQ(log, (Names{"inner", "a"}));

    log.clear();
    b->setVisible(false);  // hides the subtree
    began();
    EXPECT_EQ(log, (Names{"a"}));
}

TEST_F(TouchTest, SwallowingStopsTheBeganOnlyWhenTheTouchIsClaimed) {
    struct Case {
        bool frontClaims, frontSwallows;
        Names expected;
    };
    const Case cases[] = {
        {true, true, {"front", "front:ended"}},
        {true, false, {"front", "back", "front:ended", "back:ended"}},
        {false, true, {"front", "back", "back:ended"}},
        {false, false, {"front", "back", "back:ended"}},
    };
    Node* backNode = child(scene(), 0);
    Node* frontNode = child(scene(), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "claims=" << c.frontClaims << " swallows=" << c.frontSwallows);
        dispatcher().clear();
        log.clear();
        dispatcher().addListenerWithSceneGraphPriority(probe("back", true), backNode);
        dispatcher().addListenerWithSceneGraphPriority(probe("front", c.frontClaims, c.frontSwallows), frontNode);
        EXPECT_TRUE(began());
        EXPECT_TRUE(ended());
        EXPECT_EQ(log, c.expected);
    }
}

TEST_F(TouchTest, OnlyClaimersFollowATouchAndEachIdIsItsOwn) {
    Node* n = child(scene(), 0);
    std::vector<Touch> seen;
    TouchListener* claimer = TouchListener::create();
    claimer->onBegan = [&](const Touch& t) {
        seen.push_back(t);
        return t.id == 1;  // claims touch 1 only
    };
    claimer->onMoved = [&](const Touch& t) { seen.push_back(t); };
    claimer->onEnded = [&](const Touch& t) { seen.push_back(t); };
    dispatcher().addListenerWithSceneGraphPriority(claimer, n);
    dispatcher().addListenerWithFixedPriority(probe("decliner"), 1);

    EXPECT_TRUE(began({10, 10}, 1));
    EXPECT_FALSE(began({50, 50}, 2));
    EXPECT_TRUE(moved({12, 15}, 1));
    EXPECT_FALSE(moved({55, 55}, 2));  // nobody claimed touch 2
    EXPECT_TRUE(moved({20, 30}, 1));
    EXPECT_TRUE(ended({21, 31}, 1));
    EXPECT_FALSE(moved({22, 32}, 1));  // the claim ended with the touch
    EXPECT_FALSE(ended({0, 0}, 7));    // a touch that never began

    EXPECT_EQ(log, (Names{"decliner", "decliner"}));
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[3].location, Vec2(20, 30));
    EXPECT_EQ(seen[3].previousLocation, Vec2(12, 15));
    EXPECT_EQ(seen[3].startLocation, Vec2(10, 10));
    EXPECT_EQ(seen[4].location, Vec2(21, 31));
    EXPECT_EQ(seen[4].previousLocation, Vec2(20, 30));
}

TEST_F(TouchTest, ListenersChangedDuringADispatch) {
    Node* back = child(scene(), 0);
    Node* front = child(scene(), 1);
    TouchListener* victim = probe("victim", true);
    TouchListener* late = probe("late", true);
    TouchListener* remover = TouchListener::create();
    remover->onBegan = [&](const Touch&) {
        log.push_back("remover");
        dispatcher().removeListener(victim);
        dispatcher().addListenerWithFixedPriority(late, 5);
        return true;
    };
    // Removes itself (and its node's listeners) while ending: the others still get the end.
    remover->onEnded = [&](const Touch&) {
        log.push_back("remover:ended");
        front->removeFromParent();
        dispatcher().removeListenersForNode(front);
    };
    dispatcher().addListenerWithSceneGraphPriority(remover, front);
    dispatcher().addListenerWithSceneGraphPriority(victim, back);
    dispatcher().addListenerWithFixedPriority(probe("tail", true), 9);

    began();
    ended();
    EXPECT_EQ(log, (Names{"remover", "tail", "remover:ended", "tail:ended"}));
    EXPECT_FALSE(dispatcher().hasListener(victim));

    log.clear();
    began();
    EXPECT_EQ(log, (Names{"late", "tail"}));
}

TEST_F(TouchTest, ANodeOnlyTheDispatcherHoldsIsDroppedWithItsListeners) {
    struct Tracked : Node {
        bool* gone = nullptr;
        ~Tracked() override {
            if (gone) *gone = true;
        }
    };
    bool droppedGone = false, keptGone = false;
    auto* dropped = makeObject<Tracked>();
    dropped->gone = &droppedGone;
    auto* kept = makeObject<Tracked>();
    kept->gone = &keptGone;
    scene()->addChild(dropped);
    scene()->addChild(kept);
    Ref<Node> holder(kept);
    dispatcher().addListenerWithSceneGraphPriority(probe("dropped"), dropped);
    dispatcher().addListenerWithSceneGraphPriority(probe("dropped-too"), dropped);
    dispatcher().addListenerWithSceneGraphPriority(probe("kept"), kept);
    frame();  // the release pool lets go

    dropped->removeFromParent();
    kept->removeFromParent();
    EXPECT_FALSE(droppedGone);  // the dispatcher still holds it: no callback can find it destroyed
    began();
    EXPECT_TRUE(droppedGone);
    EXPECT_FALSE(keptGone);
    EXPECT_EQ(dispatcher().listenerCount(), 1u);
    EXPECT_TRUE(log.empty());  // out of the scene, so not asked

    scene()->addChild(kept);
    began();
    EXPECT_EQ(log, (Names{"kept"}));
    kept->gone = nullptr;  // the scene outlives this test's locals
}

TEST_F(TouchTest, AFadeSwallowsTouches) {
    dispatcher().addListenerWithFixedPriority(probe("any", true), 1);
    scene();
    Director::instance().replaceScene(Scene::create(), 0.5f);
    frame();
    EXPECT_FALSE(began());
    advance(0.5);
    EXPECT_TRUE(began());
    EXPECT_EQ(log, (Names{"any"}));
}

}  // namespace

namespace {

// A guide's tap zone over a target: the zone takes the touch and, when it ends, replays a tap on the
// target beneath it with itself hidden, as a tutorial overlay does.
class TouchReplayTest : public TouchTest {
protected:
    void SetUp() override {
        TouchTest::SetUp();
        target = child(scene(), 0);
        zone = child(scene(), 1);
        targetListener = probe("target", true, true);
        dispatcher().addListenerWithSceneGraphPriority(targetListener, target);
        zoneListener = TouchListener::create();
        zoneListener->swallowTouches = true;
        zoneListener->onBegan = [this](const Touch&) {
            log.push_back("zone");
            return true;
        };
        dispatcher().addListenerWithSceneGraphPriority(zoneListener, zone);
    }
    Node* target = nullptr;
    Node* zone = nullptr;
    TouchListener* targetListener = nullptr;
    TouchListener* zoneListener = nullptr;
};

TEST_F(TouchReplayTest, ATapInjectedWhileEndingRunsAfterTheHandlerOnce) {
    bool tapResult = true;
    zoneListener->onEnded = [this, &tapResult](const Touch& t) {
        log.push_back("zone:ended");
        zone->setVisible(false);
        tapResult = Director::instance().tap(t.location);
        EXPECT_TRUE(dispatcher().isDispatching());
        EXPECT_EQ(dispatcher().queuedTouchCount(), 2u);
        log.push_back("zone:done");
    };
    EXPECT_TRUE(Director::instance().tap({5, 5}));
    // Queued: not known yet when the handler asks.
    EXPECT_FALSE(tapResult);
    EXPECT_EQ(log, (Names{"zone", "zone:ended", "zone:done", "target", "target:ended"}));
    EXPECT_FALSE(dispatcher().isDispatching());
    EXPECT_EQ(dispatcher().queuedTouchCount(), 0u);

    // Nothing is left over for the next touch: it reaches the zone again (shown once more).
    log.clear();
    zone->setVisible(true);
    zoneListener->onEnded = [this](const Touch&) { log.push_back("zone:ended"); };
    Director::instance().tap({5, 5});
    EXPECT_EQ(log, (Names{"zone", "zone:ended"}));
}

TEST_F(TouchReplayTest, AReplayOnAZoneStillShownGoesToTheZoneAfterItsEndNotInsideIt) {
    // The zone stays: the replay reaches the zone itself, but only once its first end has finished.
    int depth = 0, ends = 0;
    zoneListener->onEnded = [&](const Touch& t) {
        ++depth;
        EXPECT_EQ(depth, 1) << "the zone's end ran inside itself";
        log.push_back("zone:ended");
        if (++ends == 1) Director::instance().tap(t.location);
        --depth;
    };
    Director::instance().tap({5, 5});
    EXPECT_EQ(log, (Names{"zone", "zone:ended", "zone", "zone:ended"}));
}

TEST_F(TouchReplayTest, QueuedTouchesAndIdleWorkRunInTheOrderInjected) {
    // The zone lets the touch through only while its flag is clear, as a blocking panel that a guide
    // disables for its replay and enables once the replay has run.
    bool blocking = true;
    zoneListener->onBegan = [&](const Touch&) {
        log.push_back(blocking ? "zone:blocks" : "zone:passes");
        return blocking;
    };
    zoneListener->onEnded = [&](const Touch& t) {
        blocking = false;
        Director::instance().touchBegan(t.location, 3);
        dispatcher().whenIdle([&] {
            log.push_back("idle");
            blocking = true;
        });
        Director::instance().touchEnded(t.location, 3);
        log.push_back("zone:ended");
    };
    Director::instance().tap({5, 5});
    EXPECT_EQ(log, (Names{"zone:blocks", "zone:ended", "zone:passes", "target", "idle", "target:ended"}));
    EXPECT_TRUE(blocking);

    // Outside a dispatch the work runs at once.
    bool ran = false;
    dispatcher().whenIdle([&] { ran = true; });
    EXPECT_TRUE(ran);
}

TEST_F(TouchReplayTest, AHandlerThatAlwaysReplaysIsCutOff) {
    zoneListener->onEnded = [](const Touch& t) { Director::instance().tap(t.location); };
    Director::instance().tap({5, 5});
    EXPECT_TRUE(Log::contains("a handler keeps injecting", LogLevel::Error));
    EXPECT_FALSE(dispatcher().isDispatching());
    EXPECT_EQ(dispatcher().queuedTouchCount(), 0u);
}

}  // namespace
