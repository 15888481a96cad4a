/*
 * Exercises the visible nodes: sprites and their frames, labels, progress timers, particles,
 * skeletons, shaders, streaks and render textures. Each test starts with empty sprite frame and
 * animation caches and its own temporary directory on the search path, where write puts
 * descriptors that the nodes then load by relative name. Tests move the engine clock with frame or
 * advance and compare sizes, states, log entries or tree dumps. Many time steps are binary
 * fractions, so that a check can sit exactly on a boundary or just before it.
 */
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "engine/effects.h"
#include "engine/label.h"
#include "engine/sprites.h"
#include "tests/support/fixture.h"

using namespace engine;
using tilecore::testing::EngineTest;

namespace {

namespace fs = std::filesystem;

// Both caches are shared singletons, so they are reset before and after each test; a frame or a
// strict setting left behind would change what the next test can create.
class DisplayTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SpriteFrameCache::instance().reset();
        AnimationCache::instance().reset();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The suite and test names make the directory unique, which also keeps the derived
        // fixtures apart when tests run at the same time.
        dir_ = fs::path(::testing::TempDir()) / (std::string("display_") + info->test_suite_name() + "_" + info->name());
        // Leftovers of an interrupted run go first, or a test that expects a missing file could
        // find one.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        Files::instance().addSearchPath(dir_.string());
    }
    void TearDown() override {
        SpriteFrameCache::instance().reset();
        AnimationCache::instance().reset();
        EngineTest::TearDown();
        // With the error code overload a failed delete does not throw out of TearDown.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // Writes a file under the temporary search path.
    void write(const std::string& name, const std::string& text) {
        fs::path p = dir_ / name;
        // Names such as "fx/json.plist" contain a directory, and ofstream does not create one.
        fs::create_directories(p.parent_path());
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before any loader reads it.
        std::ofstream(p) << text;
    }
    // Engine time in seconds, which moves with the frames and not with the wall clock.
    double now() const { return Director::instance().totalTime(); }

    fs::path dir_;
};

// --- sprites

TEST_F(DisplayTest, SpriteKeepsImageAndFrameNames) {
    Sprite* image = Sprite::create("ui/coin.png");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getFileName(), "ui/coin.png");
    EXPECT_EQ(image->getSpriteFrame(), nullptr);
    // 64 by 64 is the nominal size, the same that a frame made on demand gets below.
    EXPECT_EQ(image->getContentSize(), Size(64, 64));
    EXPECT_EQ(image->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_NE(dumpTree(image).find("file=\"ui/coin.png\""), std::string::npos);

    // A defined frame gives its untrimmed size and its texture.
    SpriteFrameCache::instance().addSpriteFrame(
        SpriteFrame::create("tile_red", "atlas/tiles.png", Rect(4, 4, 10, 20), true, Size(12, 24)), "tile_red");
    Sprite* tile = Sprite::createWithSpriteFrameName("tile_red");
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->getSpriteFrameName(), "tile_red");
    EXPECT_EQ(tile->getFileName(), "atlas/tiles.png");
    // The size is the untrimmed 12 by 24, not the 10 by 20 rectangle inside the atlas, so trimming
    // does not shift a layout.
    EXPECT_EQ(tile->getContentSize(), Size(12, 24));
    EXPECT_TRUE(tile->getSpriteFrame()->isRotated());

    // A frame no one defined is made on demand with the nominal size, and kept.
    tile->setSpriteFrame("tile_blue");
    // Switching the frame replaces the size too: 12 by 24 becomes the nominal 64 by 64.
    EXPECT_EQ(tile->getSpriteFrameName(), "tile_blue");
    EXPECT_EQ(tile->getContentSize(), Size(64, 64));
    EXPECT_EQ(SpriteFrameCache::instance().getSpriteFrameByName("tile_blue"), tile->getSpriteFrame());
    EXPECT_NE(dumpTree(tile).find("frame=\"tile_blue\""), std::string::npos);

    EXPECT_EQ(Sprite::create(""), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrame(nullptr), nullptr);
}

// In strict mode an undefined name is an error instead of a frame made on demand. Creation then
// returns null, and a sprite that already has a frame keeps it. Listing the same file twice
// records it once.
TEST_F(DisplayTest, StrictFrameCacheRefusesUndefinedFrames) {
    auto& cache = SpriteFrameCache::instance();
    cache.addSpriteFramesWithFile("atlas/tiles.plist");
    cache.addSpriteFramesWithFile("atlas/tiles.plist");
    EXPECT_EQ(cache.loadedLists(), std::vector<std::string>{"atlas/tiles.plist"});
    cache.addSpriteFrame(SpriteFrame::create("known", "a.png", Rect(0, 0, 8, 8)), "known");
    cache.setStrict(true);

    EXPECT_EQ(Sprite::createWithSpriteFrameName("typo_frame"), nullptr);
    EXPECT_TRUE(Log::contains("typo_frame", LogLevel::Error));
    // The refused look-up must not leave an entry behind, or a second try with the same misspelt
    // name would succeed.
    EXPECT_FALSE(cache.hasSpriteFrame("typo_frame"));

    Sprite* s = Sprite::createWithSpriteFrameName("known");
    ASSERT_NE(s, nullptr);
    s->setSpriteFrame("missing");
    EXPECT_EQ(s->getSpriteFrameName(), "known");

    // A reset also leaves strict mode, which the fixture relies on to give the next test the
    // default behaviour.
    cache.reset();
    EXPECT_FALSE(cache.isStrict());
    EXPECT_TRUE(cache.loadedLists().empty());
    EXPECT_FALSE(cache.hasSpriteFrame("known"));
}

class AnimateTest : public DisplayTest {
protected:
    // Builds f0, f1 and f2 at 0.25 s each, played twice: 3 * 0.25 * 2 = 1.5 s. The frames are
    // defined nowhere, so this needs the cache to be out of strict mode, as SetUp leaves it.
    Animation* threeFrames() {
        std::vector<SpriteFrame*> frames;
        for (const char* n : {"f0", "f1", "f2"}) frames.push_back(SpriteFrameCache::instance().getSpriteFrameByName(n));
        return Animation::create(frames, 0.25f, 2);
    }
};

TEST_F(AnimateTest, ShowsEachFrameFromItsStartTimeAcrossLoops) {
    Sprite* s = Sprite::createWithSpriteFrameName("idle");
    scene()->addChild(s);
    Animation* anim = threeFrames();
    ASSERT_FLOAT_EQ(anim->getDuration(), 1.5f);
    anim->setRestoreOriginalFrame(true);
    s->runAction(Animate::create(anim));

    // Frame i (over both loops) from i * 0.25 s; steps of 0.125 s land on every start exactly.
    const char* names[] = {"f0", "f1", "f2"};
    // k counts steps of 0.125 s, two to a frame. At k = 3 the time is 0.375 s and 3 / 2 = 1 gives
    // f1; at k = 7 it is 0.875 s and 3 % 3 = 0 gives f0 of the second loop. The loop stops at 11
    // because step 12 ends the action.
    for (int k = 1; k < 12; ++k) {
        frame(0.125f);
        EXPECT_EQ(s->getSpriteFrameName(), names[(k / 2) % 3]) << "at " << now();
    }
    frame(0.125f);  // 1.5 s: done, the original frame comes back
    EXPECT_EQ(s->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(s->getSpriteFrameName(), "idle");
}

TEST_F(AnimateTest, KeepsLastFrameWithoutRestoreAndIgnoresNonSprites) {
    Sprite* s = Sprite::createWithSpriteFrameName("idle");
    scene()->addChild(s);
    s->runAction(Animate::create(threeFrames()));
    // A single frame twice as long as the animation must still leave the last frame showing.
    frame(3.0f);
    EXPECT_EQ(s->getSpriteFrameName(), "f2");

    Node* plain = Node::create();
    scene()->addChild(plain);
    // A node without frames may carry the action; the mistake shows up as a warning in the log.
    plain->runAction(Animate::create(threeFrames()));
    frame(3.0f);
    EXPECT_TRUE(Log::contains("not a sprite", LogLevel::Warning));
    EXPECT_EQ(Animate::create(nullptr), nullptr);
    // An animation without frames has nothing to show, so it gives no action, just like a null
    // one.
    EXPECT_EQ(Animate::create(Animation::create()), nullptr);
}

TEST_F(AnimateTest, CacheFindsAnimationsByName) {
    AnimationCache::instance().addAnimation(threeFrames(), "sparkle");
    Animation* a = AnimationCache::instance().getAnimation("sparkle");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getFrames().size(), 3u);
    // Unlike a sprite frame, an unknown animation is not made on demand: the caller gets null and
    // must check for it.
    EXPECT_EQ(AnimationCache::instance().getAnimation("unknown"), nullptr);
    EXPECT_TRUE(Log::contains("unknown", LogLevel::Warning));
}

TEST_F(DisplayTest, LayerColorFillsTheVisibleAreaByDefault) {
    LayerColor* l = LayerColor::create(Color4B(10, 20, 30, 128));
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->getContentSize(), Director::instance().getVisibleSize());
    EXPECT_EQ(l->getColor4B(), Color4B(10, 20, 30, 128));
    // The opacity comes from the alpha of the colour, so the two agree from the start.
    EXPECT_EQ(l->getOpacity(), 128);
    LayerColor* sized = LayerColor::create(Color4B(0, 0, 0, 255), 100, 50);
    EXPECT_EQ(sized->getContentSize(), Size(100, 50));
    // A negative side is refused instead of being clamped to zero.
    EXPECT_EQ(LayerColor::create(Color4B(), -1, 5), nullptr);
}

// --- labels

TEST_F(DisplayTest, LabelSizeAndLinesFollowTheMetrics) {
    // ASCII is half the font size wide, other characters a full size; a line is 1.25 sizes high.
    struct Case {
        const char* text;
        float size;
        // A zero width turns wrapping off and a zero height lets the lines decide; a side that is
        // set becomes the label's size. "aaaa bbbb" at size 10 needs 9 * 5 = 45, so a box of 30
        // breaks it into two lines and the label is 30 wide, though each line takes 20.
        Size box;
        int lines;
        Size expected;
    } cases[] = {
        {"Hello", 20, {}, 1, {50, 25}},
        {"ab\ncd\nef", 10, {}, 3, {10, 37.5f}},
        {"\xE6\x97\xA5\xE6\x9C\xAC", 10, {}, 1, {20, 12.5f}},  // two wide characters
        {"aaaa bbbb", 10, {30, 0}, 2, {30, 25}},                // wraps at the blank
        {"aaaa bbbb", 10, {45, 0}, 1, {45, 12.5f}},             // fits
        {"abcdefgh", 10, {20, 100}, 2, {20, 100}},              // a long word is cut; fixed height
        {"", 10, {}, 0, {0, 0}},
    };
    for (const auto& c : cases) {
        Label* l = Label::createWithTTF(c.text, "fonts/main.ttf", c.size, c.box);
        ASSERT_NE(l, nullptr) << c.text;
        EXPECT_EQ(l->getStringNumLines(), c.lines) << c.text;
        EXPECT_FLOAT_EQ(l->getContentSize().width, c.expected.width) << c.text;
        EXPECT_FLOAT_EQ(l->getContentSize().height, c.expected.height) << c.text;
    }
}

TEST_F(DisplayTest, LabelRelaysOutWhenTextFontOrBoxChanges) {
    Label* l = Label::createWithSystemFont("Score", "sans", 20);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->getKind(), Label::Kind::SystemFont);
    EXPECT_EQ(l->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // Nine characters at half of 20 each make 90; at size 10 the same text takes 45.
    l->setString("Score 100");
    EXPECT_FLOAT_EQ(l->getContentSize().width, 90);
    l->setFontSize(10);
    EXPECT_FLOAT_EQ(l->getContentSize().width, 45);
    l->setFontSize(-3);  // refused
    EXPECT_FLOAT_EQ(l->getFontSize(), 10);
    // At 5 units a character the box holds six, so "Score" and "100" each get a line.
    l->setDimensions(30, 0);
    EXPECT_EQ(l->getStringNumLines(), 2);
    // The new font keeps the box of 30, which at size 20 holds three characters, and it also
    // changes the label's kind.
    EXPECT_TRUE(l->setTTFConfig({"fonts/bold.ttf", 20}));
    EXPECT_EQ(l->getKind(), Label::Kind::TTF);
    EXPECT_EQ(l->getFontName(), "fonts/bold.ttf");
    // At 20, "Score" is wider than the box and is cut: "Sco" / "re " / "100".
    EXPECT_EQ(l->getStringNumLines(), 3);
    // An empty font name is reported through the return value.
    EXPECT_FALSE(l->setTTFConfig({"", 20}));

    Label* bm = Label::createWithBMFont("fonts/digits.fnt", "123");
    ASSERT_NE(bm, nullptr);
    // A bitmap font label is given no size, so its width follows from the nominal one: three
    // digits at half of it each.
    EXPECT_FLOAT_EQ(bm->getContentSize().width, 3 * Label::kBMFontNominalSize / 2);
}

TEST_F(DisplayTest, LabelRefusesMissingFontOrSizeAndDumpsOnOneLine) {
    EXPECT_EQ(Label::createWithTTF("x", "", 20), nullptr);
    EXPECT_EQ(Label::createWithTTF("x", "f.ttf", 0), nullptr);
    // NaN is neither above nor below zero, so a test for "zero or less" alone would not catch it.
    EXPECT_EQ(Label::createWithTTF("x", "f.ttf", std::numeric_limits<float>::quiet_NaN()), nullptr);
    EXPECT_EQ(Label::createWithBMFont("", "x"), nullptr);

    Label* l = Label::createWithTTF("say \"hi\"\nthere", "f.ttf", 20);
    l->setTextColor(Color4B(255, 0, 0, 255));
    l->enableOutline(Color4B(0, 0, 0, 255), 2);
    l->setAlignment(TextHAlignment::Center, TextVAlignment::Center);
    std::string dump = dumpTree(l);
    // The one raw newline is the last character, so the line break in the text has to be written
    // as an escape.
    EXPECT_EQ(dump.find('\n'), dump.size() - 1);
    // In this raw string the backslashes are literal: the dump shows a backslash before each
    // quote, and a backslash and an n for the line break.
    EXPECT_NE(dump.find(R"(text="say \"hi\"\nthere")"), std::string::npos);
    EXPECT_NE(dump.find("lines=2"), std::string::npos);
    EXPECT_NE(dump.find("outline="), std::string::npos);
    EXPECT_NE(dump.find("align=center/center"), std::string::npos);
}

// --- progress timer

TEST_F(DisplayTest, ProgressTimerClampsPercentage) {
    ProgressTimer* p = ProgressTimer::create(Sprite::create("ui/bar.png"));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getContentSize(), Size(64, 64));
    // Going through Node makes this a run-time cast, the way code that holds just a node pointer
    // would look for the percentage interface.
    HasPercentage* hp = dynamic_cast<HasPercentage*>(static_cast<Node*>(p));
    ASSERT_NE(hp, nullptr);
    // The clamp has to cover values that are not finite: NaN reads as 0 and infinity as 100.
    struct Case {
        float in, out;
    } cases[] = {{-5, 0}, {0, 0}, {42.5f, 42.5f}, {100, 100}, {250, 100},
                 {std::numeric_limits<float>::quiet_NaN(), 0}, {std::numeric_limits<float>::infinity(), 100}};
    for (const auto& c : cases) {
        hp->setPercentage(c.in);
        EXPECT_FLOAT_EQ(p->getPercentage(), c.out) << c.in;
    }
    EXPECT_EQ(ProgressTimer::create(nullptr), nullptr);
}

// --- particles

TEST_F(DisplayTest, ParticleDurationFromEachDescriptorForm) {
    // The same key is written as JSON, as plain text and as a keyed property list, followed by a
    // value that is not a number, a file without the key and JSON cut short.
    write("fx/json.plist", R"({"duration": 0.5, "maxParticles": 40})");
    write("fx/text.plist", "name spark\nduration = 2.5\n");
    write("fx/keyed.plist", "<dict><key>duration</key>\n<real>-1</real></dict>");
    write("fx/bad_value.plist", R"({"duration": "long"})");
    write("fx/no_duration.plist", "emitter spark\n");
    write("fx/broken.plist", "{\"duration\": 3");
    // A file without a usable duration falls back to 1 s with a warning, while a file that does
    // not exist gives 1 s silently. The cut-off JSON still yields 3, because the text reader finds
    // the key.
    struct Case {
        const char* file;
        float duration;
        bool warns;
    } cases[] = {
        {"fx/json.plist", 0.5f, false},         {"fx/text.plist", 2.5f, false},
        {"fx/keyed.plist", -1, false},          {"fx/bad_value.plist", 1, true},
        {"fx/no_duration.plist", 1, true},      {"fx/missing.plist", 1, false},
        {"fx/broken.plist", 3, false},  // not JSON: read as text
    };
    for (const auto& c : cases) {
        // Clearing the history ties the warning check to the current file.
        Log::clearHistory();
        ParticleSystem* p = ParticleSystem::create(c.file);
        ASSERT_NE(p, nullptr) << c.file;
        EXPECT_FLOAT_EQ(p->getDuration(), c.duration) << c.file;
        EXPECT_EQ(Log::contains(c.file, LogLevel::Warning), c.warns) << c.file;
        EXPECT_EQ(p->getFileName(), c.file);
    }
    EXPECT_EQ(ParticleSystem::create(""), nullptr);
}

TEST_F(DisplayTest, ParticleRemovesItselfExactlyAtTheEnd) {
    write("fx/burst.plist", R"({"duration": 0.5})");
    // The Ref keeps the system alive after it has left the scene, so its state can still be read
    // at the end.
    Ref<ParticleSystem> p = ParticleSystem::create("fx/burst.plist");
    p->setAutoRemoveOnFinish(true);
    scene()->addChild(p.get());
    frame(0.25f);
    // 1/1024 is a binary fraction, so this stops just short of 0.5 s and the last step lands
    // exactly on it.
    frame(0.25f - 1.0f / 1024);
    EXPECT_TRUE(p->isActive());
    EXPECT_EQ(p->getParent(), scene());
    frame(1.0f / 1024);
    EXPECT_FALSE(p->isActive());
    EXPECT_EQ(p->getParent(), nullptr);
}

TEST_F(DisplayTest, ParticleForeverNeverEndsAndStopOrResetWork) {
    write("fx/rain.plist", R"({"duration": -1})");
    Ref<ParticleSystem> rain = ParticleSystem::create("fx/rain.plist");
    rain->setAutoRemoveOnFinish(true);
    scene()->addChild(rain.get());
    // Two minutes of frames do not end a system whose duration is -1, even with auto-removal on.
    advance(120.0);
    EXPECT_TRUE(rain->isForever());
    EXPECT_TRUE(rain->isActive());
    EXPECT_EQ(rain->getParent(), scene());
    // Stopping an auto-removing system lets it go at the next frame.
    rain->stopSystem();
    frame();
    EXPECT_EQ(rain->getParent(), nullptr);

    // Without auto-removal it stays, inactive, and a reset starts it again.
    Ref<ParticleSystem> puff = ParticleSystem::create("fx/none.plist");
    scene()->addChild(puff.get());
    // This descriptor was not written, so the system has the default length of 1 s, and this frame
    // uses it up.
    frame(1.0f);
    EXPECT_FALSE(puff->isActive());
    EXPECT_EQ(puff->getParent(), scene());
    puff->resetSystem();
    frame(0.5f);
    EXPECT_TRUE(puff->isActive());
    // The reset starts the elapsed time at zero again; without that it would read 1.5.
    EXPECT_DOUBLE_EQ(puff->getElapsed(), 0.5);
}

// --- skeletons

class SkeletonTest : public DisplayTest {
protected:
    struct Completion {
        int track;
        std::string name;
        // Engine time at the moment of the call, so a test can check when an animation ended as
        // well as which one.
        double at;
    };
    // Writes a descriptor with two usable and two bad entries, builds a skeleton from it and adds
    // it to the scene so that frames drive it. Completions go to done through a listener that
    // holds this fixture. The result may be null, so each test asserts on it first.
    SkeletonAnimation* hero() {
        write("anim/hero.json", R"({"animations": {"idle": 1.0, "jump": 0.75, "bad": "x", "neg": -2}})");
        SkeletonAnimation* s = SkeletonAnimation::create("anim/hero.skel", "anim/hero.atlas", 0.5f);
        if (!s) return nullptr;
        s->setCompleteListener(
            [this](int track, const std::string& name) { done.push_back({track, name, now()}); });
        scene()->addChild(s);
        return s;
    }
    // Completions in the order they were reported. Each skeleton made by hero adds to the same
    // list, so a test that makes several clears it in between.
    std::vector<Completion> done;
};

// The extension starts at the last dot of the last path part. A dot in a directory name, as in
// "a.b/c", or at the start of the file name, as in "x/.hidden", does not count, so ".json" is
// appended there. "x/y.v2.skel" loses just ".skel".
TEST_F(SkeletonTest, DescriptorNameReplacesTheExtension) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"x/y.skel", "x/y.json"}, {"hero.skel", "hero.json"}, {"a.b/c", "a.b/c.json"},
                 {"x/y.json", "x/y.json"}, {"x/.hidden", "x/.hidden.json"}, {"x/y.v2.skel", "x/y.v2.json"}};
    for (const auto& c : cases) EXPECT_EQ(SkeletonAnimation::descriptorNameFor(c.in), c.out) << c.in;
}

TEST_F(SkeletonTest, ReadsDurationsAndSkipsBadEntries) {
    SkeletonAnimation* s = hero();
    ASSERT_NE(s, nullptr);
    // Of the four entries, the text value and the negative one are dropped with a warning each,
    // and the others still load.
    EXPECT_EQ(s->getAnimations().size(), 2u);
    EXPECT_FLOAT_EQ(s->getAnimationDuration("idle"), 1.0f);
    EXPECT_FLOAT_EQ(s->getAnimationDuration("jump"), 0.75f);
    EXPECT_TRUE(Log::contains("'bad'", LogLevel::Warning));
    EXPECT_TRUE(Log::contains("'neg'", LogLevel::Warning));
    EXPECT_EQ(s->getSkeletonFile(), "anim/hero.skel");
    EXPECT_EQ(s->getAtlasFile(), "anim/hero.atlas");
    EXPECT_FLOAT_EQ(s->getSkeletonScale(), 0.5f);
}

// A screen plays "the animation of index k": the descriptor's order, not the names' sort order.
TEST_F(SkeletonTest, AnimationsKeepTheDescriptorsOrder) {
    // The bad entry takes no index, so sta_a follows sta_c directly. The second sta_a changes the
    // duration but not the position.
    write("anim/sta.json",
          R"({"animations": {"sta_c": 0.5, "bad": "x", "sta_a": 1.5, "sta_b": 2, "sta_a": 3}})");
    SkeletonAnimation* s = SkeletonAnimation::create("anim/sta.skel", "anim/sta.atlas");
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->getAnimationCount(), 3);
    const std::vector<std::string> expected{"sta_c", "sta_a", "sta_b"};
    EXPECT_EQ(s->getAnimationNames(), expected);
    struct Case {
        int index;
        const char* name;
    } cases[] = {{0, "sta_c"}, {1, "sta_a"}, {2, "sta_b"}, {3, ""}, {-1, ""}};
    // An index outside 0 to 2 gives an empty name instead of failing.
    for (const auto& c : cases) EXPECT_EQ(s->getAnimationName(c.index), c.name) << c.index;
    // The later duration of a name listed twice counts; the look-up by name is unchanged.
    EXPECT_FLOAT_EQ(s->getAnimationDuration("sta_a"), 3.0f);
    EXPECT_TRUE(Log::contains("listed twice", LogLevel::Warning));
    EXPECT_EQ(s->getAnimations().size(), 3u);
    scene()->addChild(s);
    ASSERT_TRUE(s->setAnimation(0, s->getAnimationName(1), false));
    EXPECT_EQ(s->getCurrentAnimationName(), "sta_a");
    // The empty name from index 5 is refused like any unknown one, and sta_a stays current, so an
    // index and a name can be chained without a range check.
    EXPECT_FALSE(s->setAnimation(0, s->getAnimationName(5), false));
    EXPECT_EQ(s->getCurrentAnimationName(), "sta_a");

    SkeletonAnimation* bare = SkeletonAnimation::create("anim/none.skel", "");
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->getAnimationCount(), 0);
    EXPECT_EQ(bare->getAnimationName(0), "");
}

TEST_F(SkeletonTest, NonLoopingAnimationCompletesAtItsDurationOverTheTimeScale) {
    for (float scale : {1.0f, 2.0f}) {
        // The list is shared by both passes, and the second would otherwise start with the first
        // one's completion.
        done.clear();
        SkeletonAnimation* s = hero();
        ASSERT_NE(s, nullptr);
        s->setTimeScale(scale);
        // The clock keeps running from pass to pass, so the end is measured from here.
        double start = now();
        ASSERT_TRUE(s->setAnimation(0, "jump", false));
        // At scale 2 the 0.75 s animation ends after 0.375 s.
        double end = start + 0.75 / scale;
        // Stops 1/1024 s early to show that nothing is reported before the end.
        frame(static_cast<float>(end - start) - 1.0f / 1024);
        EXPECT_TRUE(done.empty()) << scale;
        frame(1.0f / 1024);
        ASSERT_EQ(done.size(), 1u) << scale;
        EXPECT_EQ(done[0].track, 0);
        EXPECT_EQ(done[0].name, "jump");
        EXPECT_NEAR(done[0].at, end, 1e-6);
        advance(2.0);
        EXPECT_EQ(done.size(), 1u) << "a finished animation completes once";
        // A finished animation stays current on its track until something replaces it.
        EXPECT_EQ(s->getCurrentAnimationName(), "jump");
        s->removeFromParent();
    }
}

TEST_F(SkeletonTest, LoopingAnimationReportsEveryCycleOnItsTrack) {
    SkeletonAnimation* s = hero();
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(s->setAnimation(2, "idle", true));
    // Cycles of 1 s end at 1, 2 and 3 s, and each gets its own call. The remaining half second
    // carries over, so one more second reaches 4.5 s and adds just the fourth.
    frame(3.5f);  // one long frame covers three cycle ends
    ASSERT_EQ(done.size(), 3u);
    for (std::size_t i = 0; i < done.size(); ++i) {
        EXPECT_EQ(done[i].track, 2);
        EXPECT_EQ(done[i].name, "idle");
    }
    advance(1.0);
    EXPECT_EQ(done.size(), 4u);
    EXPECT_TRUE(s->isLooping(2));
    // The loop runs on track 2, and track 0, the one read by default elsewhere, stays empty.
    EXPECT_EQ(s->getCurrentAnimationName(0), "");
    // Clearing the tracks also ends the reports: two more seconds add none.
    s->clearTracks();
    advance(2.0);
    EXPECT_EQ(done.size(), 4u);
}

TEST_F(SkeletonTest, QueuedAnimationFollowsTheEndOfTheCurrentOne) {
    SkeletonAnimation* s = hero();
    ASSERT_NE(s, nullptr);
    s->setAnimation(0, "jump", false);
    // The delay counts from the end of "jump": 0.75 + 0.25 starts "idle" at 1.0 s, and its first
    // cycle ends at 2.0 s. During the delay "jump" is still the current animation.
    ASSERT_TRUE(s->addAnimation(0, "idle", true, 0.25f));
    frame(0.75f);
    EXPECT_EQ(s->getCurrentAnimationName(), "jump");
    frame(0.25f);  // the delay after the end
    EXPECT_EQ(s->getCurrentAnimationName(), "idle");
    frame(1.0f);
    ASSERT_EQ(done.size(), 2u);
    EXPECT_EQ(done[1].name, "idle");
    // The expected 2.0 is absolute, so it relies on the clock standing at zero when the test
    // starts.
    EXPECT_NEAR(done[1].at, 2.0, 1e-6);
}

TEST_F(SkeletonTest, ListenerMayStartTheNextAnimation) {
    SkeletonAnimation* s = hero();
    ASSERT_NE(s, nullptr);
    // Replaces the listener set by hero. It calls setAnimation while the skeleton is being
    // updated, so the update must accept a track that changes under it and spend the rest of the
    // frame on the new animation.
    s->setCompleteListener([&](int track, const std::string& name) {
        done.push_back({track, name, now()});
        if (name == "jump") s->setAnimation(track, "idle", false);
    });
    s->setAnimation(0, "jump", false);
    frame(2.0f);  // jump ends at 0.75, idle then runs to 1.75 within the same frame
    ASSERT_EQ(done.size(), 2u);
    EXPECT_EQ(done[1].name, "idle");
}

TEST_F(SkeletonTest, UnknownAnimationOrMissingDescriptorIsRefused) {
    SkeletonAnimation* s = hero();
    ASSERT_NE(s, nullptr);
    s->setAnimation(0, "idle", true);
    // Refusing an unknown name leaves the track as it was, so "idle" goes on playing.
    EXPECT_FALSE(s->setAnimation(0, "dance", false));
    EXPECT_FALSE(s->addAnimation(0, "dance", false));
    EXPECT_TRUE(Log::contains("'dance'", LogLevel::Warning));
    EXPECT_EQ(s->getCurrentAnimationName(), "idle");

    // A skeleton without a descriptor is still created, with no animations, so a scene can be
    // built and just the attempts to play fail.
    SkeletonAnimation* bare = SkeletonAnimation::create("anim/ghost.skel", "anim/ghost.atlas");
    ASSERT_NE(bare, nullptr);
    EXPECT_TRUE(bare->getAnimations().empty());
    EXPECT_FALSE(bare->setAnimation(0, "idle", true));

    // Damaged JSON is not read as text, as a particle descriptor would be: the animations stay
    // empty and a warning names the file.
    write("anim/broken.json", "{\"animations\": [1, 2");
    SkeletonAnimation* broken = SkeletonAnimation::create("anim/broken.skel", "");
    ASSERT_NE(broken, nullptr);
    EXPECT_TRUE(broken->getAnimations().empty());
    EXPECT_TRUE(Log::contains("anim/broken.json", LogLevel::Warning));
    // The skeleton name is required, while the atlas name may be empty, as just above.
    EXPECT_EQ(SkeletonAnimation::create("", "a.atlas"), nullptr);
}

// At 60 frames a second, each timed node changes on the frame whose end reaches its time, not one later
// through the rounding of the steps.
TEST_F(SkeletonTest, SixtyHertzFramesEndOnTheFrameThatReachesTheTime) {
    write("fx/burst.plist", R"({"duration": 0.5})");
    Ref<ParticleSystem> burst = ParticleSystem::create("fx/burst.plist");
    burst->setAutoRemoveOnFinish(true);
    scene()->addChild(burst.get());
    SkeletonAnimation* s = hero();
    ASSERT_NE(s, nullptr);
    s->setAnimation(0, "jump", false);
    Sprite* sprite = Sprite::create("a.png");
    scene()->addChild(sprite);
    std::vector<SpriteFrame*> frames;
    for (const char* n : {"f0", "f1", "f2"}) frames.push_back(SpriteFrameCache::instance().getSpriteFrameByName(n));
    sprite->runAction(Animate::create(Animation::create(frames, 0.1f)));

    // Zero means "not yet", which works because the frames are counted from 1.
    int removedAt = 0, completedAt = 0;
    std::vector<int> frameChanges;
    std::string shown;
    for (int f = 1; f <= 60; ++f) {
        frame();
        // The Ref held above makes it possible to ask for the parent after the system has removed
        // itself.
        if (!removedAt && !burst->getParent()) removedAt = f;
        if (!completedAt && !done.empty()) completedAt = f;
        if (sprite->getSpriteFrameName() != shown) {
            shown = sprite->getSpriteFrameName();
            frameChanges.push_back(f);
        }
    }
    // 0.5 s and 0.75 s at 60 frames a second are frames 30 and 45. Sums of 1/60 can fall slightly
    // short of these times, and without some tolerance the change would come a frame late.
    EXPECT_EQ(removedAt, 30);
    EXPECT_EQ(completedAt, 45);
    // The name starts empty, so f0 counts as a change on frame 1; 0.1 s is six frames, which puts
    // f1 on 6 and f2 on 12. The last frame stays, so no fourth change follows.
    EXPECT_EQ(frameChanges, (std::vector<int>{1, 6, 12}));
}

// --- shaders, streaks, canvases

TEST_F(DisplayTest, ShaderProgramNeedsBothSources) {
    // A program needs both sources: with either one empty there is no program, and so no state
    // built on it.
    EXPECT_EQ(GLProgram::create("void main(){}", ""), nullptr);
    EXPECT_TRUE(Log::contains("fragment", LogLevel::Error));
    EXPECT_EQ(GLProgram::create("", "void main(){}"), nullptr);
    EXPECT_EQ(GLProgramState::create("void main(){}", ""), nullptr);

    GLProgramState* st = GLProgramState::create("void main(){}", "void main(){}");
    ASSERT_NE(st, nullptr);
    st->setUniformFloat("u_time", 0.5f);
    // Setting a name again replaces its value.
    st->setUniformFloat("u_time", 0.75f);
    st->setUniformTexture("u_mask", "fx/mask.png");
    ASSERT_NE(st->getUniform("u_time"), nullptr);
    // A uniform is a variant, so std::get must name the type it was set with: float for a number,
    // string for a texture's file name. A name that was not set gives a null pointer.
    EXPECT_FLOAT_EQ(std::get<float>(*st->getUniform("u_time")), 0.75f);
    EXPECT_EQ(std::get<std::string>(*st->getUniform("u_mask")), "fx/mask.png");
    EXPECT_EQ(st->getUniform("u_other"), nullptr);

    Sprite* s = Sprite::create("a.png");
    s->setGLProgramState(st);
    EXPECT_EQ(s->getGLProgramState(), st);
    EXPECT_NE(dumpTree(s).find("shader"), std::string::npos);
}

TEST_F(DisplayTest, MotionStreakDropsPointsOlderThanItsFadeTime) {
    MotionStreak* m = MotionStreak::create(0.5f, 5, 8, Color3B(255, 200, 0), "fx/streak.png");
    ASSERT_NE(m, nullptr);
    m->setBlendFunc(BlendFunc::additive());
    EXPECT_TRUE(m->isAdditive());
    scene()->addChild(m);
    // The points are recorded at 0.125 s to 1.0 s, with x from 10 to 80. At the end the one at x =
    // 40 is exactly 0.5 s old and gone, while the one at x = 50 is 0.375 s old and is the oldest
    // left.
    for (int i = 1; i <= 8; ++i) {
        m->setPosition(static_cast<float>(10 * i), 0);
        frame(0.125f);
    }
    // A point lives 0.5 s: the last four frames' points remain, oldest first.
    ASSERT_EQ(m->getPoints().size(), 4u);
    EXPECT_EQ(m->getPoints().front().position, Vec2(50, 0));
    EXPECT_EQ(m->getPoints().back().position, Vec2(80, 0));
    // Moves shorter than the minimum segment are not recorded.
    m->setPosition(82, 0);
    frame(0.125f);
    EXPECT_EQ(m->getPoints().back().position, Vec2(80, 0));
    // Standing still, the trail fades away to its last point.
    advance(1.0);
    ASSERT_EQ(m->getPoints().size(), 1u);
    EXPECT_EQ(MotionStreak::create(0, 5, 8, Color3B(), "x.png"), nullptr);
}

TEST_F(DisplayTest, RenderTextureRecordsItsPasses) {
    RenderTexture* rt = RenderTexture::create(128, 64);
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(rt->getSprite()->getContentSize(), Size(128, 64));
    EXPECT_TRUE(rt->getSprite()->isFlippedY());
    rt->beginWithClear(0, 0, 0, 1);
    EXPECT_TRUE(rt->isDrawing());
    rt->end();
    // The second end has no pass to close: it logs a warning and leaves the counts alone.
    rt->end();
    EXPECT_TRUE(Log::contains("end without begin", LogLevel::Warning));
    EXPECT_EQ(rt->beginCount(), 1);
    EXPECT_EQ(rt->clearCount(), 1);
    EXPECT_EQ(rt->lastClearColor(), (RenderTexture::ClearColor{0, 0, 0, 1}));
    EXPECT_TRUE(rt->saveToFile("shot.png"));
    EXPECT_FALSE(rt->saveToFile(""));
    EXPECT_EQ(rt->savedFiles(), std::vector<std::string>{"shot.png"});
    // Saving records the name without writing a file, so a test can check the request with nothing
    // on disk.
    EXPECT_FALSE(Files::instance().exists("shot.png"));
    EXPECT_EQ(RenderTexture::create(0, 10), nullptr);
}

}  // namespace

namespace {

// Builds a small tree under a moved and scaled parent, draws it into a canvas and then moves the
// originals. The record must hold each node's world transform as it was when drawn, in drawing
// order.
TEST_F(DisplayTest, RenderTextureRecordsWhatItDrewWithTheWorldTransformsOfThatMoment) {
    Node* parent = Node::create();
    parent->setPosition(100, 200);
    parent->setScale(2);
    scene()->addChild(parent);
    Sprite* target = Sprite::create();
    target->setPosition(10, 20);
    parent->addChild(target);
    Sprite* below = Sprite::create();
    below->setPosition(1, 1);
    // A negative order puts this child behind its parent, so it is drawn and recorded before the
    // target itself.
    target->addChild(below, -1);
    Sprite* above = Sprite::create();
    target->addChild(above, 1);
    Sprite* hidden = Sprite::create();
    // A hidden child is left out of the record, which is why four draws are expected from the five
    // sprites.
    hidden->setVisible(false);
    target->addChild(hidden, 2);
    Sprite* other = Sprite::create();
    other->setPosition(300, 300);
    scene()->addChild(other);

    RenderTexture* rt = RenderTexture::create(720, 1280);
    ASSERT_NE(rt, nullptr);
    // Draws count between begin and end alone; this one is warned about and recorded nowhere.
    rt->draw(target);  // outside a pass: nothing
    EXPECT_TRUE(Log::contains("outside begin and end", LogLevel::Warning));
    EXPECT_TRUE(rt->canvasDraws().empty());

    rt->begin();
    rt->draw(target);
    rt->draw(other);
    rt->end();
    // The guide moves and scales its targets after capturing them: the record keeps the old places.
    target->setScale(0.999999f);
    parent->setPosition(0, 0);

    // The canvas sprite gives the same record as the texture, so code that holds just the sprite
    // can tell what it shows.
    const std::vector<CanvasDraw>& drawn = rt->getSprite()->canvasDraws();
    ASSERT_EQ(drawn.size(), 4u);
    std::vector<const Node*> nodes;
    for (const CanvasDraw& d : drawn) nodes.push_back(d.node);
    EXPECT_EQ(nodes, (std::vector<const Node*>{below, target, above, other}));
    // The flag marks the nodes passed to draw; children that came along with them have it unset.
    EXPECT_TRUE(drawn[1].target);
    EXPECT_FALSE(drawn[0].target);
    EXPECT_TRUE(drawn[3].target);
    // Where they were drawn: the target's origin at (120, 240), its child one unit in at twice the size.
    EXPECT_EQ(drawn[1].transform.apply({0, 0}), Vec2(120, 240));
    EXPECT_EQ(drawn[0].transform.apply({0, 0}), Vec2(122, 242));
    EXPECT_EQ(drawn[0].transform.apply({1, 0}), Vec2(124, 242));
    EXPECT_EQ(drawn[3].transform.apply({0, 0}), Vec2(300, 300));

    // A new pass forgets the old one; a transform given replaces the node's own.
    rt->beginWithClear(0, 0, 0, 0);
    AffineTransform shifted;
    shifted.tx = 5;
    rt->draw(other, shifted);
    rt->end();
    ASSERT_EQ(rt->canvasDraws().size(), 1u);
    // The origin lands at (5, 0) and not at the node's own (300, 300), so the given transform is
    // used alone and not combined with it.
    EXPECT_EQ(rt->canvasDraws()[0].transform.apply({0, 0}), Vec2(5, 0));
    EXPECT_EQ(rt->getSprite()->canvasDraws().size(), 1u);
    EXPECT_TRUE(Sprite::create()->canvasDraws().empty());
}

}  // namespace
