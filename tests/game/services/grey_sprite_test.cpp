/*
 * Checks how a sprite is drawn with shader effects, by rendering a frame and reading the
 * renderer's list of draw commands. A command is matched by the program state it uses, compared by
 * pointer, and by a name telling the sprite from its effects. The later tests cover the life of an
 * effect: it rebuilds its program when the renderer announces a new context, stops listening when
 * it is destroyed, and falls back to default drawing if its shader fails.
 */
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/effects.h"
#include "engine/log.h"
#include "engine/notification_center.h"
#include "engine/renderer.h"
#include "engine/sprites.h"
#include "game/services/grey_sprite.h"
#include "tests/support/fixture.h"

using tilecore::testing::EngineTest;

namespace {

class GreySpriteTest : public EngineTest {
protected:
    // A fragment shader of the test's own.
    SpriteEffect* effect(const std::string& file) {
        // The file has to exist before the effect is created from it. Its name later identifies
        // the effect in the draw commands.
        writeAsset(file, "void main() { gl_FragColor = vec4(1.0); }\n");
        SpriteEffect* e = SpriteEffect::createWithFragmentFile(file);
        // ASSERT needs a function returning void, so a failure is only recorded here and null can
        // still reach the caller.
        EXPECT_NE(e, nullptr) << file;
        return e;
    }
    // Renders one frame and returns a reference to the renderer's own list, so read the result
    // before rendering again.
    static const std::vector<engine::DrawCommand>& drawn() {
        engine::Renderer::instance().render();
        return engine::Renderer::instance().commands();
    }
};

TEST_F(GreySpriteTest, ACopyIsGreyWithTheOriginalsPlaceScaleAndPicture) {
    // Registered first, because the sprite below looks its frame up by this name.
    engine::SpriteFrameCache::instance().addSpriteFrame(
        engine::SpriteFrame::create("mail/read.png", "mail.png", {0, 0, 80, 40}), "mail/read.png");
    engine::Sprite* original = engine::Sprite::createWithSpriteFrameName("mail/read.png");
    original->setPosition(120, 300);
    // Different scales for x and y, so that swapping or merging them in the copy would show.
    original->setScale(0.5f, 2.0f);
    GreySprite* grey = GreySprite::createFrom(original);
    ASSERT_NE(grey, nullptr);
    EXPECT_EQ(grey->getPosition(), original->getPosition());
    EXPECT_FLOAT_EQ(grey->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(grey->getScaleY(), 2.0f);
    // The copy shares the frame object of the original.
    EXPECT_EQ(grey->getSpriteFrame(), original->getSpriteFrame());
    ASSERT_NE(grey->defaultEffect(), nullptr);
    EXPECT_EQ(grey->defaultEffect()->fragmentFile(), GreyEffect::kFragmentFile);
    // A copy made by createFrom starts with its default effect already applied.
    EXPECT_EQ(grey->getGLProgramState(), grey->defaultEffect()->getGLProgramState());
    engine::GLProgram* program = grey->getGLProgramState()->getGLProgram();
    // The shipped shader gives the colour's grey value, on the quad shader without a projection.
    EXPECT_NE(program->getFragmentSource().find("gl_FragColor = vec4(grey, grey, grey"), std::string::npos);
    EXPECT_EQ(program->getVertexSource(), engine::kPositionTextureColorNoMvpVert);
    EXPECT_EQ(program->getVertexSource().find("MVP"), std::string::npos);

    // Applying the effect it has changes nothing; null goes back to the default drawing.
    SpriteEffect* own = grey->defaultEffect();
    grey->applyShaderState(own);
    EXPECT_EQ(grey->getGLProgramState(), own->getGLProgramState());
    grey->applyShaderState(nullptr);
    EXPECT_EQ(grey->getGLProgramState(), nullptr);
    EXPECT_EQ(GreySprite::createFrom(nullptr), nullptr);
}

// Effects are kept sorted by order, and equal orders keep the sequence in which they were added.
// Negative ones are drawn before the sprite and those from 0 up after it, so the sprite comes
// between -1 and 0. Adding 1, -1, 0, -3, 1 therefore gives -3, -1, sprite, 0, 1, 1.
TEST_F(GreySpriteTest, AGreySpriteDrawsItsEffectsUnderAndOverItselfInOrder) {
    GreySprite* grey = GreySprite::createWithFile("lock.png");
    grey->setPosition(360, 640);
    scene()->addChild(grey);
    GreyEffect* look = GreyEffect::create();
    ASSERT_NE(look, nullptr);
    grey->applyShaderState(look);
    SpriteEffect* glowOver = effect("over_a.fsh");
    SpriteEffect* shadow = effect("under_near.fsh");
    SpriteEffect* outline = effect("over_b.fsh");
    SpriteEffect* farShadow = effect("under_far.fsh");
    SpriteEffect* sparkle = effect("over_c.fsh");
    grey->addEffect(glowOver, 1);
    grey->addEffect(shadow, -1);
    grey->addEffect(outline, 0);
    grey->addEffect(farShadow, -3);
    grey->addEffect(sparkle, 1);  // after the other effect of order 1
    std::vector<int> orders;
    for (const GreySprite::Effect& e : grey->effects()) orders.push_back(e.order);
    EXPECT_EQ(orders, (std::vector<int>{-3, -1, 0, 1, 1}));

    // The sprite's own command is called "sprite"; an effect's carries the name of its fragment
    // file.
    struct Expected {
        const engine::GLProgramState* state;
        std::string what;
    };
    const std::vector<Expected> expected = {
        {farShadow->getGLProgramState(), "under_far.fsh"}, {shadow->getGLProgramState(), "under_near.fsh"},
        {look->getGLProgramState(), "sprite"},           {outline->getGLProgramState(), "over_b.fsh"},
        {glowOver->getGLProgramState(), "over_a.fsh"},   {sparkle->getGLProgramState(), "over_c.fsh"},
    };
    const auto& commands = drawn();
    // Must stop the test on a mismatch, since the loop indexes the commands by the length of the
    // expected list.
    ASSERT_EQ(commands.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(commands[i].node, grey);
        EXPECT_EQ(commands[i].programState, expected[i].state);
        EXPECT_EQ(commands[i].what, expected[i].what);
    }

    // Off screen, or hidden, it draws nothing.
    struct Case {
        const char* what;
        engine::Vec2 position;
        bool visible;
        std::size_t commands;
    } cases[] = {
        {"beyond the right edge", {900, 640}, true, 0},
        {"half over the top edge", {360, 1300}, true, expected.size()},
        {"hidden", {360, 640}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        grey->setPosition(c.position);
        grey->setVisible(c.visible);
        EXPECT_EQ(drawn().size(), c.commands);
    }
}

// Each effect replaces the program inside its existing state object. Sprites hold on to that
// state, so they need no update and the uniforms set on it survive.
TEST_F(GreySpriteTest, EffectsBuildTheirProgramsAgainWhenTheContextComesBack) {
    GreySprite* grey = GreySprite::createWithFile("mail.png");
    scene()->addChild(grey);
    grey->setPosition(100, 100);
    GreyEffect* look = GreyEffect::create();
    grey->applyShaderState(look);
    SpriteEffect* glow = effect("glow.fsh");
    grey->addEffect(glow, 2);
    engine::GLProgramState* lookState = look->getGLProgramState();
    // Set before the loss, so that finding it afterwards shows the state was kept and not made
    // anew.
    lookState->setUniformFloat("u_strength", 0.75f);
    // The old programs are kept for comparing pointers only; they must not be dereferenced after
    // the renderer is recreated.
    engine::GLProgram* lookBefore = lookState->getGLProgram();
    engine::GLProgram* glowBefore = glow->getGLProgramState()->getGLProgram();
    // A program that no effect owns stays lost.
    engine::GLProgram* orphan = engine::GLProgram::create("v", "f");

    engine::Renderer::instance().recreate();
    EXPECT_FALSE(orphan->isCurrent());
    // The cast gives both entries one type, without which the braced list cannot be deduced.
    for (SpriteEffect* e : {static_cast<SpriteEffect*>(look), glow}) {
        SCOPED_TRACE(e->fragmentFile());
        engine::GLProgram* program = e->getGLProgramState()->getGLProgram();
        EXPECT_TRUE(program->isCurrent());
        EXPECT_EQ(program->getFragmentSource(), e->fragmentSource());
    }
    EXPECT_NE(lookState->getGLProgram(), lookBefore);
    EXPECT_NE(glow->getGLProgramState()->getGLProgram(), glowBefore);
    // The sprite keeps its state, with its uniforms, and draws grey again.
    EXPECT_EQ(look->getGLProgramState(), lookState);
    ASSERT_NE(lookState->getUniform("u_strength"), nullptr);
    const auto& commands = drawn();
    // One command for the sprite and one for its glow.
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].programState, lookState);
    EXPECT_TRUE(commands[0].programState->getGLProgram()->isCurrent());
    EXPECT_TRUE(commands[1].programState->getGLProgram()->isCurrent());

    // An effect that is gone no longer listens.
    const std::size_t listening = engine::NotificationCenter::instance().observerCount(engine::Renderer::kRecreatedEvent);
    {
        engine::Ref<SpriteEffect> shortLived(effect("short.fsh"));
        EXPECT_EQ(engine::NotificationCenter::instance().observerCount(engine::Renderer::kRecreatedEvent), listening + 1);
    }
    // Leaving the block drops only the Ref's hold. The release pool has one of its own from
    // creation, so the effect is destroyed, and its observer removed, at the drain.
    engine::ReleasePool::instance().drain();
    EXPECT_EQ(engine::NotificationCenter::instance().observerCount(engine::Renderer::kRecreatedEvent), listening);
    // Announces a new context once more; an observer left behind by the destroyed effect would be
    // called here.
    engine::Renderer::instance().recreate();
}

// A file that cannot be read and one that does not compile both give null, each with its own log
// message.
TEST_F(GreySpriteTest, AShaderThatCannotBeBuiltLeavesTheDefaultDrawing) {
    EXPECT_EQ(SpriteEffect::createWithFragmentFile("no_such.fsh"), nullptr);
    EXPECT_TRUE(engine::Log::contains("\"no_such.fsh\" cannot be read"));
    writeAsset("empty.fsh", "");
    EXPECT_EQ(SpriteEffect::createWithFragmentFile("empty.fsh"), nullptr);
    EXPECT_TRUE(engine::Log::contains("\"empty.fsh\" does not compile"));
    // The failed creations must not leave an observer behind for an object that was not handed
    // out.
    EXPECT_EQ(engine::NotificationCenter::instance().observerCount(engine::Renderer::kRecreatedEvent), 0u);

    // Without its shader the grey copy is drawn as the original.
    writeAsset(GreyEffect::kFragmentFile, "");
    engine::Sprite* original = engine::Sprite::create("item.png");
    GreySprite* grey = GreySprite::createFrom(original);
    ASSERT_NE(grey, nullptr);
    EXPECT_EQ(grey->defaultEffect(), nullptr);
    scene()->addChild(grey);
    grey->setPosition(50, 50);
    const auto& commands = drawn();
    ASSERT_EQ(commands.size(), 1u);
    // A null state means the default drawing, so the sprite still appears, just not grey.
    EXPECT_EQ(commands[0].programState, nullptr);
    EXPECT_EQ(grey->getFileName(), "item.png");
}

}  // namespace
