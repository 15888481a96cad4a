#include <string>
#include <vector>

#include "engine/notification_center.h"
#include "tests/support/fixture.h"

using namespace engine;
using tilecore::testing::EngineTest;

namespace {

class NotificationTest : public EngineTest {
protected:
    NotificationCenter& center() { return NotificationCenter::instance(); }
};

TEST_F(NotificationTest, PostReachesTheObserversOfThatNameWithTheObject) {
    Ref<Node> payload = Node::create();
    int a = 0, b = 0;
    std::vector<Object*> seen;
    center().addObserver(&a, "coins_changed", [&](Object* o) {
        ++a;
        seen.push_back(o);
    });
    center().addObserver(&b, "coins_changed", [&](Object*) { ++b; });
    center().addObserver(&b, "level_won", [&](Object*) { b += 100; });

    EXPECT_EQ(center().post("coins_changed", payload.get()), 2);
    EXPECT_EQ(center().post("coins_changed"), 2);
    EXPECT_EQ(center().post("nobody_listens"), 0);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(seen, (std::vector<Object*>{payload.get(), nullptr}));
}

TEST_F(NotificationTest, StopObservingOneNameOrAll) {
    int calls = 0;
    for (const char* name : {"one", "two", "three"}) center().addObserver(&calls, name, [&](Object*) { ++calls; });
    int other = 0;
    center().addObserver(&other, "two", [&](Object*) { ++other; });

    center().removeObserver(&calls, "two");
    EXPECT_FALSE(center().isObserving(&calls, "two"));
    EXPECT_TRUE(center().isObserving(&calls, "one"));
    EXPECT_EQ(center().post("two"), 1);  // the other observer of that name stays
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(center().post("one"), 1);
    EXPECT_EQ(calls, 1);

    center().removeAllObservers(&calls);
    EXPECT_EQ(center().post("one") + center().post("three"), 0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(center().observerCount("two"), 1u);
    center().post("two");
    EXPECT_EQ(other, 2);
}

// Many observers come and go (a list of rows, each with its own): those left are called in the order
// they were added, and the removed ones never again, however the center tidies up.
TEST_F(NotificationTest, ManyRemovalsKeepTheOrderOfThoseLeft) {
    std::vector<int> targets(300);
    std::vector<int> calls;
    for (int i = 0; i < 300; ++i)
        center().addObserver(&targets[i], i % 2 ? "odd" : "row", [&calls, i](Object*) { calls.push_back(i); });
    for (int i = 0; i < 300; i += 2)
        if (i % 3 != 0) center().removeAllObservers(&targets[i]);
    center().removeAllObservers(&targets[0]);
    EXPECT_EQ(center().post("row"), 49);
    std::vector<int> expected;
    for (int i = 6; i < 300; i += 6) expected.push_back(i);
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(center().observerCount("odd"), 150u);
    EXPECT_FALSE(center().isObserving(&targets[2], "row"));
    EXPECT_TRUE(center().isObserving(&targets[6], "row"));
    // A target added again after its removal is a new observer, at the end.
    center().addObserver(&targets[2], "row", [&calls](Object*) { calls.push_back(-2); });
    calls.clear();
    center().post("row");
    EXPECT_EQ(calls.back(), -2);
    EXPECT_EQ(calls.size(), 50u);
}

TEST_F(NotificationTest, ObserverAddedDuringAPostWaitsForTheNextPost) {
    int late = 0;
    int first = 0;
    center().addObserver(&first, "tick", [&](Object*) {
        ++first;
        if (first == 1) center().addObserver(&late, "tick", [&](Object*) { ++late; });
    });
    EXPECT_EQ(center().post("tick"), 1);
    EXPECT_EQ(late, 0);
    EXPECT_EQ(center().post("tick"), 2);
    EXPECT_EQ(late, 1);
}

TEST_F(NotificationTest, ObserverRemovedDuringAPostIsNotCalledAfterItsRemoval) {
    std::vector<std::string> calls;
    int a = 0, b = 0, c = 0;
    center().addObserver(&a, "tick", [&](Object*) {
        calls.push_back("a");
        center().removeObserver(&c, "tick");
    });
    center().addObserver(&b, "tick", [&](Object*) { calls.push_back("b"); });
    center().addObserver(&c, "tick", [&](Object*) { calls.push_back("c"); });
    EXPECT_EQ(center().post("tick"), 2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(center().observerCount("tick"), 2u);
}

TEST_F(NotificationTest, ObserverRemovingItselfDuringItsOwnCall) {
    // The callback owns captured state that must stay alive until it returns.
    auto state = std::make_shared<std::string>("alive");
    std::string seenAfterRemoval;
    int self = 0, next = 0;
    center().addObserver(&self, "tick", [&, state](Object*) {
        center().removeAllObservers(&self);
        seenAfterRemoval = *state;
    });
    center().addObserver(&next, "tick", [&](Object*) { ++next; });
    state.reset();  // the callback holds the only copy now
    EXPECT_EQ(center().post("tick"), 2);
    EXPECT_EQ(seenAfterRemoval, "alive");
    EXPECT_EQ(center().post("tick"), 1);
    EXPECT_EQ(next, 2);
    EXPECT_FALSE(center().isObserving(&self, "tick"));
}

TEST_F(NotificationTest, NestedPostsKeepTheOuterPostIntact) {
    int outer = 0, inner = 0, tail = 0;
    center().addObserver(&outer, "outer", [&](Object*) {
        ++outer;
        center().post("inner");
    });
    center().addObserver(&inner, "inner", [&](Object*) {
        ++inner;
        center().removeObserver(&inner, "inner");
    });
    center().addObserver(&tail, "outer", [&](Object*) { ++tail; });
    EXPECT_EQ(center().post("outer"), 2);
    EXPECT_EQ(center().post("outer"), 2);
    EXPECT_EQ(outer, 2);
    EXPECT_EQ(inner, 1);
    EXPECT_EQ(tail, 2);
}

}  // namespace
