/*
 * Checks the free functions that play sounds, place sprites and effects, compute layout points and
 * delay calls, mostly by their visible results on a small scene. Tests with the fixture hang nodes
 * under scene() and move simulated time with advance(), so a timed helper is probed just before
 * and just after the moment it should act. The two plain TEST cases cover pure geometry and need
 * no scene. Two small actions, one counting its updates and one moving its target, make it visible
 * whether a helper keeps or copies an action.
 */
#include <string>
#include <vector>

#include "engine/action.h"
#include "engine/effects.h"
#include "engine/layout.h"
#include "engine/audio.h"
#include "engine/sprites.h"
#include "engine/timeline.h"
#include "game/services/display_helpers.h"
#include "game/services/settings_popup.h"
#include "game/services/stored_settings.h"
#include "tests/game/services/services_fixture.h"

using engine::Vec2;
using tilecore::testing::ServicesTest;

namespace {

class DisplayHelpersTest : public ServicesTest {};

// Gives the frame names in play order. The animation is dereferenced unchecked, so callers assert
// that it is not null first.
std::vector<std::string> frameNames(const engine::Animation* animation) {
    std::vector<std::string> names;
    for (const auto& f : animation->getFrames()) names.push_back(f->getName());
    return names;
}

// The stored value is inverted: nothing stored means on, and a non-zero value means off. While
// off, playSoundEffect returns -1 instead of an id.
TEST_F(DisplayHelpersTest, SoundCuesFollowTheSoundSwitch) {
    int id = playSoundEffect("aad_far_if", false);
    EXPECT_GE(id, 0);
    int looped = playSoundEffect("aad_int_variable", true);
    // Built after both calls because it holds their ids, which ties each returned id to its own
    // record. The cue name gets the folder in front and the extension behind.
    std::vector<engine::PlayedSound> expected = {{"light/aad_far_if.ogg", false, 1.0f, id},
                                                 {"light/aad_int_variable.ogg", true, 1.0f, looped}};
    EXPECT_EQ(engine::AudioEngine::played(), expected);

    for (int off : {1, 2, -1}) {
        writeStoredInt("asound", off);
        EXPECT_FALSE(SettingsPopup::isSoundOn());
        EXPECT_EQ(playSoundEffect("aad_abs_ghost", false), -1);
        EXPECT_EQ(playSoundEffect("aad_abs_ghost", true), -1);
    }
    // The six muted calls left no record, so the two from the start are still the whole list.
    EXPECT_EQ(engine::AudioEngine::played().size(), 2u);
}

TEST_F(DisplayHelpersTest, StoredSwitchesAreOnByDefault) {
    EXPECT_TRUE(SettingsPopup::isSoundOn());
    EXPECT_TRUE(SettingsPopup::isMusicOn());
    // 1 turns music off, and sound stays on because each switch has its own key.
    writeStoredInt("amusic", 1);
    EXPECT_FALSE(SettingsPopup::isMusicOn());
    EXPECT_TRUE(SettingsPopup::isSoundOn());
}

TEST_F(DisplayHelpersTest, TallScreenFlag) {
    EXPECT_FALSE(isTallScreen());
    // The setter takes a number, and a non-zero one counts as tall, the negative one too.
    for (int type : {1, 2, -1}) {
        setTallScreen(type);
        EXPECT_TRUE(isTallScreen()) << type;
    }
    setTallScreen(0);
    EXPECT_FALSE(isTallScreen());
}

// The xs are offsets from the centre, slot 0 being the leftmost. Integer halves make odd spacings
// uneven: in the row of five at 75 the middle slot gets 75 + 150 - 37 - 187 = 1 instead of 0,
// while the row of two at 75 sits at 37 on either side, a gap of 74.
TEST(RowSlotPosition, SlotsOfARow) {
    struct Case {
        int count, spacing;
        std::vector<float> xs;
    } cases[] = {
        {1, 100, {0}},
        {2, 100, {-50, 50}},
        {2, 75, {-37, 37}},  // halves are whole numbers
        {3, 100, {-100, 0, 100}},
        {4, 100, {-150, -50, 50, 150}},
        {5, 100, {-200, -100, 0, 100, 200}},
        {5, 75, {-149, -74, 1, 76, 151}},  // 75 + 75i - 37 - 187
    };
    const Vec2 centre(360, 640);
    for (const Case& c : cases) {
        for (int i = 0; i < c.count; ++i) {
            Vec2 p = rowSlotPosition(centre, i, c.count, c.spacing);
            EXPECT_FLOAT_EQ(p.x, centre.x + c.xs[static_cast<std::size_t>(i)]) << c.count << " slots, slot " << i;
            EXPECT_FLOAT_EQ(p.y, centre.y);
        }
    }
}

// The point is from + along * d + side * n, where d is to - from and n is d turned by a quarter,
// so both factors are fractions of the flight's length. For a flight of (0, 100) with side 0.2 and
// along 0.25, the step along is (0, 25) and the clockwise step is (20, 0), giving (20, 25);
// counter-clockwise only the sideways step changes sign.
TEST(BezierControlPoint, SidewaysOfTheFlight) {
    struct Case {
        Vec2 from, to;
        float side, along;
        Vec2 clockwise, counter;
    } cases[] = {
        // Flying right: clockwise turns down (y up).
        {{0, 0}, {100, 0}, 0.5f, 0.5f, {50, -50}, {50, 50}},
        {{0, 0}, {0, 100}, 0.2f, 0.25f, {20, 25}, {-20, 25}},
        {{10, 10}, {10, 10}, 1.0f, 0.5f, {10, 10}, {10, 10}},
        {{100, 100}, {0, 0}, 0.0f, 1.0f, {0, 0}, {0, 0}},
    };
    // The last two rows are the limits: a flight of no length must give its own start, not a
    // division by zero, and side 0 with along 1 must give the end point both ways.
    for (const Case& c : cases) {
        Vec2 cw = bezierControlPointClockwise(c.from, c.to, c.side, c.along);
        Vec2 ccw = bezierControlPointCounterClockwise(c.from, c.to, c.side, c.along);
        EXPECT_FLOAT_EQ(cw.x, c.clockwise.x);
        EXPECT_FLOAT_EQ(cw.y, c.clockwise.y);
        EXPECT_FLOAT_EQ(ccw.x, c.counter.x);
        EXPECT_FLOAT_EQ(ccw.y, c.counter.y);
    }
}

// The start is an index from 0 that wraps around the count, while file names count from 1. For 3
// frames and start 7, 7 mod 3 is 1, so fx_2 comes first. Start -1 must wrap up to index 2, fx_3;
// the plain % of C++ would leave it at -1.
TEST_F(DisplayHelpersTest, FrameAnimationOrders) {
    struct Case {
        int count, start;
        std::vector<std::string> frames;
    } cases[] = {
        {4, 2, {"fx_3.png", "fx_4.png", "fx_1.png", "fx_2.png"}},
        {4, 0, {"fx_1.png", "fx_2.png", "fx_3.png", "fx_4.png"}},
        {4, 4, {"fx_1.png", "fx_2.png", "fx_3.png", "fx_4.png"}},
        {3, 7, {"fx_2.png", "fx_3.png", "fx_1.png"}},
        {3, -1, {"fx_3.png", "fx_1.png", "fx_2.png"}},
        {1, 5, {"fx_1.png"}},
    };
    for (const Case& c : cases) {
        engine::Animation* a = addAnimation("fx_", c.count, 0.1f, "spin", c.start);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(frameNames(a), c.frames) << c.count << " from " << c.start;
        // Each pass reuses the name "spin", so this also shows that a new animation replaces the
        // cached one of the same name.
        EXPECT_EQ(engine::AnimationCache::instance().getAnimation("spin"), a);
        EXPECT_FLOAT_EQ(a->getDelayPerUnit(), 0.1f);
        EXPECT_EQ(a->getLoops(), 1u);
    }
    // The launch variant takes no start and plays from the highest number down to 1.
    engine::Animation* launch = addLaunchAnimation("go_", 3, 0.05f, "launch");
    ASSERT_NE(launch, nullptr);
    EXPECT_EQ(frameNames(launch), (std::vector<std::string>{"go_3.png", "go_2.png", "go_1.png"}));
    EXPECT_EQ(engine::AnimationCache::instance().getAnimation("launch"), launch);
}

TEST_F(DisplayHelpersTest, SpritesFromFramesArePlacedOnTheParent) {
    engine::Node* parent = engine::Node::create();
    scene()->addChild(parent);
    // The anchor is passed in here, whereas addChildByCenterPoint sets the middle itself.
    engine::Sprite* s = addFrameChildByPoint(parent, "icon_7.png", {30, 40}, {0, 1});
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getParent(), parent);
    EXPECT_EQ(s->getSpriteFrameName(), "icon_7.png");
    EXPECT_EQ(s->getPosition(), Vec2(30, 40));
    EXPECT_EQ(s->getAnchorPoint(), Vec2(0, 1));
    engine::Sprite* c = addChildByCenterPoint(parent, "icon_8.png", {5, 6});
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // Prefix and number are joined to icon_7.png. The comparison is by pointer, so the cache has
    // to hand out the very frame the sprite shows.
    EXPECT_EQ(getDisplayFrame("icon_", 7), s->getSpriteFrame());
    EXPECT_EQ(addChildByCenterPoint(nullptr, "icon_8.png", {5, 6}), nullptr);

    // A frame that strict mode does not know adds nothing.
    engine::SpriteFrameCache::instance().setStrict(true);
    EXPECT_EQ(addChildByCenterPoint(parent, "no_such_frame.png", {0, 0}), nullptr);
    // The two children are s and c; neither the call with a null parent nor the one with an
    // unknown frame left a node behind.
    EXPECT_EQ(parent->getChildrenCount(), 2u);
}

// The delay is carried by a helper node added to the parent, hence the child count of 1 while
// waiting. The checks fall at 0.45 s and 0.55 s, on both sides of the 0.5 s delay, and the long
// advance afterwards would expose a repeating call.
TEST_F(DisplayHelpersTest, RunAfterDelayRunsOnceAndLeavesNothingBehind) {
    engine::Node* parent = engine::Node::create();
    scene()->addChild(parent);
    int calls = 0;
    runAfterDelay(parent, [&] { ++calls; }, 0.5f);
    EXPECT_EQ(parent->getChildrenCount(), 1u);
    advance(0.45);
    EXPECT_EQ(calls, 0);
    advance(0.1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    advance(2.0);
    EXPECT_EQ(calls, 1);
}

// The wait lives in the parent's subtree, so taking the parent off the scene cancels the call. A
// callback that uses the parent therefore does not run after its removal.
TEST_F(DisplayHelpersTest, RunAfterDelayVanishesWithItsParent) {
    engine::Node* parent = engine::Node::create();
    scene()->addChild(parent);
    int calls = 0;
    runAfterDelay(parent, [&] { ++calls; }, 0.5f);
    parent->removeFromParent();
    advance(1.0);
    EXPECT_EQ(calls, 0);
}

// The callback takes away the tree that holds the running delay, so the helper must not depend on
// that tree once the call has returned. The checks read only the flag and the scene, because the
// parent may already be gone.
TEST_F(DisplayHelpersTest, RunAfterDelayCallMayRemoveItsOwnParent) {
    engine::Node* parent = engine::Node::create();
    scene()->addChild(parent);
    bool ran = false;
    runAfterDelay(parent, [&] { ran = true; parent->removeFromParent(); }, 0.2f);
    advance(0.5);
    EXPECT_TRUE(ran);
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
}

// An action without effect on its target; its count shows whether the action is still being
// stepped.
class Counter : public engine::ActionInterval {
public:
    static Counter* create(float d) { return engine::makeObject<Counter>(d); }
    bool init(float d) { return initWithDuration(d); }
    void update(float) override { ++updates; }
    // A copy takes over the duration and starts its own count at 0.
    Counter* clone() const override { return create(duration_); }
    int updates = 0;
};

// Reparenting must not clean up the node on the way, since that would drop its running actions.
// Stopping them is the separate job of stopNodeActions.
TEST_F(DisplayHelpersTest, ReparentKeepsActionsRunningAndStopStopsThem) {
    engine::Node* a = engine::Node::create();
    engine::Node* b = engine::Node::create();
    scene()->addChild(a);
    scene()->addChild(b);
    engine::Node* n = engine::Node::create();
    a->addChild(n);
    // Ten seconds is far longer than the test advances, so the action cannot end by itself and
    // blur the checks.
    Counter* counter = Counter::create(10.0f);
    n->runAction(counter);
    reparentNode(n, b);
    EXPECT_EQ(n->getParent(), b);
    EXPECT_EQ(a->getChildrenCount(), 0u);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    advance(0.1);
    // Read before the stop, because the node may hold the last reference to the counter.
    int updates = counter->updates;
    EXPECT_GT(updates, 0);
    stopNodeActions(n);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    // Both helpers accept a null node and do nothing.
    reparentNode(nullptr, b);
    stopNodeActions(nullptr);
}

TEST_F(DisplayHelpersTest, ButtonTimelineStartsLaterAndLoops) {
    engine::Node* button = engine::Node::create();
    scene()->addChild(button);
    auto data = std::make_shared<engine::TimelineData>();
    data->frames = 100;
    // The timeline is already running on the button as an action but not playing; the helper only
    // has to set it going after the wait.
    engine::Timeline* timeline = engine::Timeline::create(data);
    button->runAction(timeline);
    // Frame 30 of the range is 20 frames away: a third of a second.
    playButtonTimelineLater(button, timeline, 30, 60, 10);
    advance(0.3);
    EXPECT_FALSE(timeline->isPlaying());
    advance(0.05);
    EXPECT_TRUE(timeline->isPlaying());
    EXPECT_TRUE(timeline->isLooping());
    EXPECT_EQ(timeline->getStartFrame(), 30);
    EXPECT_EQ(timeline->getEndFrame(), 60);
    // A null button or a null timeline is ignored.
    playButtonTimelineLater(nullptr, timeline, 0, 1, 0);
    playButtonTimelineLater(button, nullptr, 0, 1, 0);
}

TEST_F(DisplayHelpersTest, ParticleEffectIsPlacedAndLeavesWhenFinished) {
    engine::Node* parent = engine::Node::create();
    scene()->addChild(parent);
    engine::ParticleSystem* p = addParticleEffect(parent, "ok/star_burst.plist", {10, 20}, {0.5f, 0}, 2.0f);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getFileName(), "ok/star_burst.plist");
    EXPECT_EQ(p->getPosition(), Vec2(10, 20));
    EXPECT_EQ(p->getAnchorPoint(), Vec2(0.5f, 0));
    EXPECT_FLOAT_EQ(p->getScale(), 2.0f);
    EXPECT_EQ(p->getParent(), parent);
    // Without a descriptor a system emits for 1 s.
    advance(1.2);
    // The finished system removed itself from the parent, so p must not be used past this point.
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

// Moves its target 50 to the right over its duration.
class Slide : public engine::ActionInterval {
public:
    static Slide* create(float d) { return engine::makeObject<Slide>(d); }
    bool init(float d) { return initWithDuration(d); }
    // The start position is read when the action starts, not when it is created, so each copy
    // slides from where its own target stands.
    void startWithTarget(engine::Node* target) override {
        ActionInterval::startWithTarget(target);
        startX_ = target->getPositionX();
    }
    // t is the progress from 0 to 1. The place is worked out from the start each time, so step
    // sizes do not add up to an error: from 100, t = 1 gives 150.
    void update(float t) override { target_->setPositionX(startX_ + 50 * t); }
    Slide* clone() const override { return create(duration_); }

private:
    float startX_ = 0;
};

// The helper adds three nodes, the streak and two particle systems. A running action serves one
// target, so each node needs its own copy.
TEST_F(DisplayHelpersTest, StreakEffectAndItsParticlesEachRunTheAction) {
    engine::Node* parent = engine::Node::create();
    scene()->addChild(parent);
    engine::MotionStreak* streak = addStreakEffect(parent, {100, 100}, Slide::create(1.0f));
    ASSERT_NE(streak, nullptr);
    EXPECT_FLOAT_EQ(streak->getFadeTime(), 0.3f);
    EXPECT_FLOAT_EQ(streak->getMinSegment(), 5.0f);
    EXPECT_FLOAT_EQ(streak->getStrokeWidth(), 50.0f);
    EXPECT_EQ(streak->getTextureFile(), "pop/year/terr_lady.png");
    EXPECT_TRUE(streak->isAdditive());
    EXPECT_EQ(streak->getColor(), engine::Color3B::white());
    ASSERT_EQ(parent->getChildrenCount(), 3u);
    std::vector<std::string> lists;
    // The cast skips the streak and keeps the child order, so the list also fixes which particle
    // system is added first.
    for (engine::Node* child : parent->getChildren())
        if (auto* p = dynamic_cast<engine::ParticleSystem*>(child)) lists.push_back(p->getFileName());
    EXPECT_EQ(lists, (std::vector<std::string>{"ok/unde_never.plist", "ok/unde_course.plist"}));
    advance(1.0);
    // Each moved by its own copy of the action.
    for (engine::Node* child : parent->getChildren()) EXPECT_NEAR(child->getPositionX(), 150, 1e-3);
}

TEST_F(DisplayHelpersTest, LayoutEffectPlaysOnceAndIsRemoved) {
    writeAsset("burst.json", R"({"version": 1,
        "root": {"type": "Node", "name": "burstRoot", "children": [{"type": "Sprite", "name": "ray"}]},
        "timeline": {"frames": 60}})");
    engine::Node* parent = engine::Node::create();
    scene()->addChild(parent);
    engine::Node* effect = playLayoutEffectOnce(parent, "burst.json", 30, {5, 6});
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->getName(), "burstRoot");
    EXPECT_EQ(effect->getPosition(), Vec2(5, 6));
    // The timeline is the root's only action.
    auto* timeline = dynamic_cast<engine::Timeline*>(effect->getActionByTag(engine::Action::kInvalidTag));
    ASSERT_NE(timeline, nullptr);
    EXPECT_TRUE(timeline->isPlaying());
    EXPECT_FALSE(timeline->isLooping());
    EXPECT_EQ(timeline->getStartFrame(), 0);
    EXPECT_EQ(timeline->getEndFrame(), 30);
    advance(0.45);
    EXPECT_EQ(parent->getChildrenCount(), 1u);
    advance(0.1);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    // A layout that cannot be loaded adds nothing (outside strict mode, where that is no failed test).
    engine::Layout::setStrict(false);
    EXPECT_EQ(playLayoutEffectOnce(parent, "no_such_layout.json", 30, {0, 0}), nullptr);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    // The strict switch is set by a static call and is not tied to this test, so it is turned back
    // on here.
    engine::Layout::setStrict(true);
}

}  // namespace
