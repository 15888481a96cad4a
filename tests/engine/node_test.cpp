#include <cmath>
#include <string>
#include <vector>

#include "engine/actions.h"
#include "engine/widgets.h"
#include "tests/support/fixture.h"

using namespace engine;
using tilecore::testing::EngineTest;

namespace {

class NodeTest : public EngineTest {};

struct Counted : Node {
    static int alive;
    Counted() { ++alive; }
    ~Counted() override { --alive; }
};
int Counted::alive = 0;

struct Failing : Node {
    bool init() override { return false; }
};

std::vector<std::string> names(const Node* n) {
    std::vector<std::string> out;
    for (const Node* c : n->getChildren()) out.push_back(c->getName());
    return out;
}

TEST_F(NodeTest, ChildrenAreOrderedByZThenByInsertionAndReorderMovesToTheBackOfTies) {
    Node* p = Node::create();
    p->addChild(Node::create(), 1, "a");
    p->addChild(Node::create(), 0, "b");
    p->addChild(Node::create(), 1, "c");
    p->addChild(Node::create(), -1, "d");
    EXPECT_EQ(names(p), (std::vector<std::string>{"d", "b", "a", "c"}));
    p->reorderChild(p->getChildByName("a"), 1);
    EXPECT_EQ(names(p), (std::vector<std::string>{"d", "b", "c", "a"}));
}

// A child that changes its siblings while it enters: the children as they were are entered once each,
// a sibling removed before its turn is skipped and one added is entered by being added. Short and long
// lists alike.
struct Meddler : Node {
    Node* toRemove = nullptr;
    Node* toAdd = nullptr;
    int entered = 0;
    void onEnter() override {
        ++entered;
        Node::onEnter();
        if (toRemove) toRemove->removeFromParent();
        if (toAdd) getParent()->addChild(toAdd);
        toRemove = toAdd = nullptr;
    }
};

TEST_F(NodeTest, AChildThatChangesItsSiblingsWhileEnteringLeavesTheOthersEnteredOnce) {
    for (int count : {3, 40}) {
        SCOPED_TRACE(count);
        Node* parent = Node::create();
        std::vector<Meddler*> kids;
        for (int i = 0; i < count; ++i) {
            kids.push_back(makeObject<Meddler>());
            parent->addChild(kids.back());
        }
        Ref<Node> removed(kids[2]);
        kids[0]->toRemove = kids[2];
        Meddler* added = makeObject<Meddler>();
        kids[1]->toAdd = added;
        scene()->addChild(parent);
        EXPECT_FALSE(kids[2]->isRunning());
        EXPECT_EQ(kids[2]->getParent(), nullptr);
        EXPECT_EQ(kids[2]->entered, 0);
        EXPECT_TRUE(added->isRunning());
        EXPECT_EQ(added->entered, 1);
        for (int i = 0; i < count; ++i) {
            if (i == 2) continue;
            EXPECT_EQ(kids[static_cast<std::size_t>(i)]->entered, 1) << i;
        }
        EXPECT_EQ(parent->getChildrenCount(), static_cast<std::size_t>(count));
        parent->removeFromParent();
        for (const Node* c : parent->getChildren()) EXPECT_FALSE(c->isRunning());
    }
}

TEST_F(NodeTest, FindingChildrenDirectlyAndRecursively) {
    Node* root = Node::create();
    Node* mid = Node::create();
    Node* leaf = Node::create();
    root->addChild(mid, 0, "mid");
    mid->addChild(leaf, 0, 7);
    leaf->setName("leaf");
    EXPECT_EQ(root->getChildByName("mid"), mid);
    EXPECT_EQ(root->getChildByName("leaf"), nullptr);
    EXPECT_EQ(root->findChildByName("leaf"), leaf);
    EXPECT_EQ(root->getChildByTag(7), nullptr);
    EXPECT_EQ(root->findChildByTag(7), leaf);
    EXPECT_EQ(leaf->getParent(), mid);
}

TEST_F(NodeTest, TheReleasePoolFreesWhatNobodyKeptAtTheEndOfTheFrame) {
    Counted::alive = 0;
    makeObject<Counted>();
    Ref<Counted> kept(makeObject<Counted>());
    scene()->addChild(makeObject<Counted>());
    EXPECT_EQ(Counted::alive, 3);
    frame();
    EXPECT_EQ(Counted::alive, 2);
    kept.reset();
    EXPECT_EQ(Counted::alive, 1);
    scene()->removeAllChildren();
    EXPECT_EQ(Counted::alive, 0);
    EXPECT_EQ(makeObject<Failing>(), nullptr);
}

TEST_F(NodeTest, RemovingWithCleanupStopsActionsAndTimersWithoutCleanupKeepsThem) {
    Node* a = Node::create();
    Node* b = Node::create();
    scene()->addChild(a);
    scene()->addChild(b);
    for (Node* n : {a, b}) {
        n->runAction(MoveBy::create(1.0f, Vec2(100, 0)));
        n->schedule([](float) {}, 1.0f, "t");
    }
    Ref<Node> keepA(a), keepB(b);
    a->removeFromParentAndCleanup(true);
    b->removeFromParentAndCleanup(false);
    EXPECT_EQ(a->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(a->isScheduled("t"));
    EXPECT_EQ(b->getNumberOfRunningActions(), 1u);
    EXPECT_TRUE(b->isScheduled("t"));
    EXPECT_FALSE(b->isRunning());
}

TEST_F(NodeTest, WorldAndNodeSpaceThroughScaledRotatedParents) {
    Node* outer = Node::create();
    outer->setPosition(100, 200);
    outer->setScale(2.0f);
    outer->setRotation(90);  // clockwise
    Node* inner = Node::create();
    inner->setContentSize(Size(10, 20));
    inner->setAnchorPoint(Vec2(0.5f, 0.5f));
    inner->setPosition(5, 0);
    outer->addChild(inner);
    // The inner anchor sits 5 to the right of the outer origin, which after a clockwise quarter turn
    // and a scale of 2 lies 10 below it.
    Vec2 w = inner->worldPosition();
    EXPECT_NEAR(w.x, 100, 1e-3);
    EXPECT_NEAR(w.y, 190, 1e-3);
    Vec2 p(3, 4);
    Vec2 back = inner->convertToNodeSpace(inner->convertToWorldSpace(p));
    EXPECT_NEAR(back.x, 3, 1e-3);
    EXPECT_NEAR(back.y, 4, 1e-3);
    Rect box = inner->getBoundingBox();
    EXPECT_NEAR(box.minX(), 0, 1e-3);
    EXPECT_NEAR(box.maxY(), 10, 1e-3);
}

TEST_F(NodeTest, OpacityAndColourCascadeUnlessTurnedOff) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    parent->setOpacity(128);
    parent->setColor(Color3B(255, 0, 128));
    child->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(child->getDisplayedColor(), Color3B(255, 0, 128));
    parent->setCascadeOpacityEnabled(false);
    parent->setCascadeColorEnabled(false);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    EXPECT_EQ(child->getDisplayedColor(), Color3B::white());
}

TEST_F(NodeTest, DumpShowsTypesNamesTagsAndTheNonDefaultState) {
    Node* root = Node::create();
    Node* c = Node::create();
    c->setVisible(false);
    c->setUserData("2*3");
    root->addChild(c, 0, "child");
    c->setTag(4);
    std::string dump = dumpTree(root);
    EXPECT_NE(dump.find("\n  Node 'child' tag=4"), std::string::npos) << dump;
    EXPECT_NE(dump.find("hidden"), std::string::npos);
    EXPECT_NE(dump.find("data=\"2*3\""), std::string::npos);
}

class DirectorTest : public EngineTest {};

TEST_F(DirectorTest, AFadeSwitchesAtTheNextFrameAndSwallowsTouchesUntilItEnds) {
    auto& d = Director::instance();
    Scene* first = scene();
    int firstTicks = 0;
    first->schedule([&](float) { ++firstTicks; }, 0.0f, "tick");
    Scene* second = Scene::create();
    int clicks = 0;
    auto* button = Button::create();
    button->setContentSize(Size(100, 100));
    button->setPosition(360, 640);
    button->addClickEventListener([&](Widget*) { ++clicks; });
    second->addChild(button);

    d.replaceScene(second, 0.6f);
    EXPECT_EQ(d.getRunningScene(), first);
    frame();
    EXPECT_EQ(d.getRunningScene(), second);
    int ticksAtSwitch = firstTicks;
    EXPECT_FALSE(d.tap(Vec2(360, 640)));
    advance(0.5);
    EXPECT_FALSE(d.tap(Vec2(360, 640)));
    EXPECT_EQ(clicks, 0);
    advance(0.2);
    EXPECT_TRUE(d.tap(Vec2(360, 640)));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(firstTicks, ticksAtSwitch);  // the old scene's timers stopped with it
}

TEST_F(DirectorTest, AStoppedLoopRunsNoFramesAndAnEndedOneNeverAgain) {
    auto& d = Director::instance();
    scene();
    d.stopAnimation();
    EXPECT_FALSE(d.step(1.0f / 60));
    EXPECT_EQ(d.frameCount(), 0u);
    d.startAnimation();
    d.advance(1.0);
    EXPECT_EQ(d.frameCount(), 60u);
    EXPECT_NEAR(d.totalTime(), 1.0, 1e-6);
    d.end();
    EXPECT_FALSE(d.step(1.0f / 60));
}

TEST_F(DirectorTest, QueuedWorkRunsAtTheStartOfTheNextFrameInOrder) {
    auto& d = Director::instance();
    std::vector<int> order;
    scene()->schedule([&](float) { order.push_back(0); }, 0.0f, "tick");
    d.postToGameThread([&] { order.push_back(1); });
    d.postToGameThread([&] { order.push_back(2); });
    EXPECT_TRUE(order.empty());
    frame();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 0}));
}

}  // namespace
