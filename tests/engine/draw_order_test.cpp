/*
 * Checks how a node's global z decides the drawing order and which node takes a touch, and what a
 * model sprite leaves in the draw records. The fixture makes named sprites and turns the
 * renderer's command list into a list of names, so an expected order can be written as plain text.
 * Renderer, touch dispatcher and director are shared instances, so nodes left in the scene by one
 * case would show up in the next.
 */
#include <string>
#include <vector>

#include "tests/support/fixture.h"

using namespace engine;
using tilecore::testing::EngineTest;

namespace {

using Names = std::vector<std::string>;

class DrawOrderTest : public EngineTest {
protected:
    Sprite* sprite(Node* parent, const std::string& name) {
        Sprite* s = Sprite::create("x.png");
        s->setName(name);
        parent->addChild(s);
        return s;
    }
    // Renders anew on each call, so z values set since the last render count. The names come in
    // drawing order, the sprite drawn last at the end.
    static Names drawn() {
        Renderer::instance().render();
        Names names;
        for (const DrawCommand& c : Renderer::instance().commands()) names.push_back(c.node->getName());
        return names;
    }
};

TEST_F(DrawOrderTest, GlobalZOrdersTheDrawRecordsBeforeTheTree) {
    struct Case {
        const char* name;
        float a, b, b1, c;
        Names order;
    };
    // b1 is b's child; a, b and c are the scene's, in that order.
    const std::vector<Case> cases = {
        {"all 0: the tree order", 0, 0, 0, 0, {"a", "b", "b1", "c"}},
        {"a parent raised leaves its child in the tree", 0, 5, 0, 0, {"a", "b1", "c", "b"}},
        {"lowered before everyone", 0, 0, 0, -2, {"c", "a", "b", "b1"}},
        {"a child above its parent", 0, 0, 1, 0, {"a", "b", "c", "b1"}},
        {"equal values keep the tree order", 3, 0, 3, 0, {"b", "c", "a", "b1"}},
    };
    // In the last case b and c stay at 0 and are drawn first; a and b1, both at 3, follow in tree
    // order.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Node* root = Node::create();
        scene()->addChild(root);
        Sprite* a = sprite(root, "a");
        Sprite* b = sprite(root, "b");
        Sprite* b1 = sprite(b, "b1");
        Sprite* c = sprite(root, "c");
        a->setGlobalZOrder(k.a);
        b->setGlobalZOrder(k.b);
        b1->setGlobalZOrder(k.b1);
        c->setGlobalZOrder(k.c);
        EXPECT_EQ(drawn(), k.order);
        // Without this the next case's list would also hold these four names.
        root->removeFromParent();
    }
}

TEST_F(DrawOrderTest, GlobalZDecidesWhichNodeTakesATouch) {
    Names log;
    auto claim = [&](Node* n) {
        TouchListener* l = TouchListener::create();
        l->onBegan = [&log, n](const Touch&) {
            log.push_back(n->getName());
            return true;
        };
        // Together with the true returned by onBegan this ends the touch at the first listener
        // asked, so each tap adds one name to the log.
        l->swallowTouches = true;
        TouchDispatcher::instance().addListenerWithSceneGraphPriority(l, n);
    };
    Sprite* back = sprite(scene(), "back");
    Sprite* front = sprite(scene(), "front");
    claim(back);
    claim(front);
    Director::instance().tap({0, 0});
    // front, later in the tree, wins the first tap. With back at 1 against front's 0 the second
    // tap goes to back, until front is raised to 2.
    back->setGlobalZOrder(1);
    Director::instance().tap({0, 0});
    front->setGlobalZOrder(2);
    Director::instance().tap({0, 0});
    EXPECT_EQ(log, (Names{"front", "back", "front"}));
}

TEST_F(DrawOrderTest, AModelSpriteRecordsItsModelTextureScaleAndPose) {
    Sprite3D* die = Sprite3D::create("dice.c3b");
    ASSERT_NE(die, nullptr);
    die->setName("die");
    die->setTexture("dice.png");
    die->setScale(1.5f);
    // The z angle is dumped as rot=45, the x and y angles as rot3d=(90,180).
    die->setRotation3D({90, 180, 45});
    scene()->addChild(die);
    Renderer::instance().render();
    ASSERT_EQ(Renderer::instance().commands().size(), 1u);
    EXPECT_EQ(Renderer::instance().commands()[0].what, "sprite3d model=dice.c3b texture=dice.png scale=(1.5,1.5)");
    const std::string dump = dumpTree(die);
    EXPECT_NE(dump.find("Sprite3D"), std::string::npos) << dump;
    EXPECT_NE(dump.find("rot=45 rot3d=(90,180) model=\"dice.c3b\" texture=\"dice.png\""), std::string::npos) << dump;
    EXPECT_EQ(Sprite3D::create(""), nullptr);
}

}  // namespace
