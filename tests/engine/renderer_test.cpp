/*
 * Checks the list of draw commands that a pass over the node tree leaves behind, and what becomes
 * of shader programs when the graphics context is recreated. Sprites are told apart by name, so a
 * drawing order can be compared as a list of strings. Recreating raises the renderer's generation,
 * which makes earlier programs stale, and then notifies observers, who can build new programs
 * straight away.
 */
#include <string>
#include <vector>

#include "engine/effects.h"
#include "engine/notification_center.h"
#include "engine/renderer.h"
#include "engine/sprites.h"
#include "tests/support/fixture.h"

using namespace engine;
using tilecore::testing::EngineTest;

namespace {

class RendererTest : public EngineTest {
protected:
    Sprite* sprite(Node* parent, const std::string& name, int z = 0) {
        Sprite* s = Sprite::create("pic.png");
        s->setName(name);
        parent->addChild(s, z);
        return s;
    }
    // Reads the renderer's current list, so it describes the latest pass and has to be called
    // after render or visit.
    static std::vector<std::string> drawn() {
        std::vector<std::string> names;
        for (const DrawCommand& c : Renderer::instance().commands()) names.push_back(c.node->getName());
        return names;
    }
};

TEST_F(RendererTest, ADrawPassRecordsTheSpritesInDrawingOrder) {
    Sprite* back = sprite(scene(), "back");
    Sprite* front = sprite(scene(), "front", 2);
    sprite(back, "under", -1);
    sprite(back, "over", 1);
    sprite(back, "over2", 1);
    sprite(front, "deepUnder", -5);
    Node* plain = Node::create();  // draws nothing itself, but its children do
    scene()->addChild(plain, 1);
    sprite(plain, "inPlain");
    Sprite* hidden = sprite(scene(), "hidden", 3);
    sprite(hidden, "underHidden");
    hidden->setVisible(false);

    Renderer::instance().render();
    // Children with a negative z come before their parent, the others after it, and equal z keeps
    // the order of adding. So "deepUnder" precedes "front" yet stays behind "inPlain", since its
    // -5 counts only among its siblings. A hidden node takes its children with it.
    EXPECT_EQ(drawn(), (std::vector<std::string>{"under", "back", "over", "over2", "inPlain", "deepUnder", "front"}));
    for (const DrawCommand& c : Renderer::instance().commands()) {
        EXPECT_EQ(c.what, "sprite");
        EXPECT_EQ(c.programState, nullptr) << c.node->getName();
    }

    // A sprite with a shader state draws with it; a pass over one tree starts a new list.
    GLProgramState* state = GLProgramState::create("vertex", "fragment");
    back->setGLProgramState(state);
    Renderer::instance().visit(back);
    ASSERT_EQ(drawn(), (std::vector<std::string>{"under", "back", "over", "over2"}));
    EXPECT_EQ(Renderer::instance().commands()[1].programState, state);
    // The state belongs to the one sprite and is not handed down to its children.
    EXPECT_EQ(Renderer::instance().commands()[0].programState, nullptr);
}

TEST_F(RendererTest, ARecreatedContextMakesOldProgramsStaleAndTellsTheirOwners) {
    GLProgram* before = GLProgram::create("vertex", "fragment");
    ASSERT_NE(before, nullptr);
    EXPECT_TRUE(before->isCurrent());
    int told = 0;
    // Its address alone serves as the observer's key, for adding and for removal at the end.
    int tag = 0;
    NotificationCenter::instance().addObserver(&tag, Renderer::kRecreatedEvent, [&](Object*) {
        ++told;
        // The owners build again in the new context.
        EXPECT_FALSE(before->isCurrent());
        EXPECT_TRUE(GLProgram::create("vertex", "fragment")->isCurrent());
    });
    // The renderer is shared, so the test compares with the generation found here and not with a
    // fixed number.
    const uint64_t generation = Renderer::instance().generation();
    Renderer::instance().recreate();
    EXPECT_EQ(told, 1);
    EXPECT_EQ(Renderer::instance().generation(), generation + 1);
    EXPECT_FALSE(before->isCurrent());

    // A state takes a program built again and keeps its uniforms; no program is refused.
    GLProgramState* state = GLProgramState::create(before);
    state->setUniformFloat("u_level", 0.5f);
    // The stale program still gives out its sources, which is what makes rebuilding it possible.
    GLProgram* again = GLProgram::create(before->getVertexSource(), before->getFragmentSource());
    state->setGLProgram(again);
    EXPECT_EQ(state->getGLProgram(), again);
    ASSERT_NE(state->getUniform("u_level"), nullptr);
    // A null program is ignored, so the state keeps the one it has.
    state->setGLProgram(nullptr);
    EXPECT_EQ(state->getGLProgram(), again);
    // The lambda refers to locals of this test, so it must not stay registered once they are gone.
    NotificationCenter::instance().removeAllObservers(&tag);
}

}  // namespace
