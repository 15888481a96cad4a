/*
 * Checks which key listeners hear a released key as nodes join, leave and close themselves.
 * Listeners are tied to a node and write the codes they hear into a vector owned by the test.
 * Releasing a key returns how many listeners were called, so a test can tell a silent listener
 * from one that heard something else.
 */
#include <vector>

#include "tests/support/fixture.h"

using namespace engine;
using tilecore::testing::EngineTest;

namespace {

class KeyboardTest : public EngineTest {
protected:
    // Keeps a reference to heard, so the vector must live as long as the listener can still be
    // called.
    KeyboardListener* listen(Node* node, std::vector<int>& heard) {
        KeyboardListener* l = KeyboardListener::create();
        l->onKeyReleased = [&heard](KeyCode code) { heard.push_back(static_cast<int>(code)); };
        KeyboardDispatcher::instance().addListener(l, node);
        return l;
    }
    int release(KeyCode code) { return Director::instance().releaseKey(code); }
};

TEST_F(KeyboardTest, ReleasedKeysReachAListenerWithTheDeviceCodes) {
    Node* n = Node::create();
    scene()->addChild(n);
    std::vector<int> heard;
    listen(n, heard);
    for (KeyCode k : {KeyCode::A, KeyCode::Q, KeyCode::S, KeyCode::W, KeyCode::D, KeyCode::E}) release(k);
    EXPECT_EQ(heard, (std::vector<int>{124, 140, 142, 146, 127, 128}));
    // A code without a name is passed on as it is.
    release(static_cast<KeyCode>(7));
    EXPECT_EQ(heard.back(), 7);
}

TEST_F(KeyboardTest, AListenerHearsNothingOnceItsNodeLeavesOrGoes) {
    Node* kept = Node::create();
    Node* dropped = Node::create();
    scene()->addChild(kept);
    scene()->addChild(dropped);
    std::vector<int> keptHeard, droppedHeard;
    listen(kept, keptHeard);
    listen(dropped, droppedHeard);
    EXPECT_EQ(release(KeyCode::Q), 2);

    // Out of the scene but still held: silent; back in the scene: heard again.
    Ref<Node> hold(kept);
    // hold keeps this node alive outside the scene, so the same node and listener can be used
    // again below.
    kept->removeFromParent();
    dropped->removeFromParent();  // nobody holds it: it goes, with its listener, when the frame ends
    EXPECT_EQ(release(KeyCode::W), 0);
    frame();
    // The listener of kept is still registered although it was silent for W; the one that belonged
    // to dropped is gone.
    EXPECT_EQ(KeyboardDispatcher::instance().listenerCount(), 1u);
    scene()->addChild(kept);
    EXPECT_EQ(release(KeyCode::E), 1);
    EXPECT_EQ(keptHeard, (std::vector<int>{140, 128}));
    EXPECT_EQ(droppedHeard, (std::vector<int>{140}));

    KeyboardDispatcher::instance().removeListenersForNode(kept);
    EXPECT_EQ(release(KeyCode::A), 0);
    EXPECT_EQ(keptHeard.size(), 2u);
}

TEST_F(KeyboardTest, ANodeClosedByItsOwnKeyIsNotCalledAgain) {
    Node* screen = Node::create();
    scene()->addChild(screen);
    int calls = 0;
    std::vector<int> laterHeard, openedHeard;
    Node* later = Node::create();
    scene()->addChild(later);
    // The screen closes on its key and opens another, which hears only the keys after.
    KeyboardListener* l = KeyboardListener::create();
    // The closure takes screen by value and the rest by reference. Its node leaves the scene while
    // the dispatcher is still handing out this very key.
    l->onKeyReleased = [&, screen](KeyCode) {
        ++calls;
        screen->removeFromParent();
        Node* opened = Node::create();
        scene()->addChild(opened);
        listen(opened, openedHeard);
    };
    KeyboardDispatcher::instance().addListener(l, screen);
    listen(later, laterHeard);
    // Counts screen and later. The listener added during the call is left out, otherwise this
    // would be 3.
    EXPECT_EQ(release(KeyCode::S), 2);
    // Now later and opened are called; screen has left the scene, so calls stays at 1.
    EXPECT_EQ(release(KeyCode::D), 2);
    frame();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(laterHeard, (std::vector<int>{142, 127}));
    EXPECT_EQ(openedHeard, (std::vector<int>{127}));
    EXPECT_FALSE(KeyboardDispatcher::instance().hasListener(l));
}

}  // namespace
