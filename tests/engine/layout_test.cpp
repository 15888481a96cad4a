/*
 * Checks how layout files become node trees and timelines, and how both behave once they run. A
 * file is read and parsed once, kept in a cache and turned into a new tree or timeline on request;
 * faults come back as null with an error line, and a strict run also counts them. Layout, Files,
 * Log and the sprite frame cache hold shared state, so the fixtures reset what they touch around
 * each test. The timeline tests step the engine by whole frames and compare frame numbers, node
 * values and callback times.
 */
#include "engine/layout.h"

#include <string>
#include <vector>

#include "engine/effects.h"
#include "engine/label.h"
#include "engine/sprites.h"
#include "engine/widgets.h"

#include "tests/support/fixture.h"

using namespace engine;
using tilecore::testing::EngineTest;

namespace {

// One timeline frame in seconds. Spans are written as multiples of it, so that 20 * kFrame moves a
// playing timeline by exactly 20 frames.
constexpr double kFrame = 1.0 / 60.0;

// Starts each test with an empty layout cache, strict mode on and the test data folder among the
// search paths. Tests of the lenient mode switch it off themselves.
class LayoutTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Layout::reset();
        Layout::setStrict(true);
        Files::instance().addSearchPath(TILECORE_SOURCE_DIR "/tests/engine/data");
    }
    void TearDown() override {
        Layout::reset();
        EngineTest::TearDown();
    }

    // Returns the error lines in the order they were logged. Tests compare the number of lines as
    // well, so a fault that logs twice fails them; Log::clearHistory starts the count again.
    static std::vector<std::string> errors() {
        std::vector<std::string> out;
        for (const auto& l : Log::history())
            if (l.level == LogLevel::Error) out.push_back(l.text);
        return out;
    }
    // Lists direct children only, in the order getChildren holds them, which is the drawing order
    // and not that of the file.
    static std::vector<std::string> names(const Node* n) {
        std::vector<std::string> out;
        for (const Node* c : n->getChildren()) out.push_back(c->getName());
        return out;
    }
    // Loads layout_nodes.json into the running scene with its timeline running on the root.
    Timeline* runNodes(Node** rootOut) {
        // Tree and timeline come from two separate loads and know nothing of each other until
        // runAction joins them. On failure rootOut is left untouched, so callers check the
        // returned timeline before they use the root.
        Node* root = Layout::loadNode("layout_nodes.json");
        Timeline* tl = Layout::loadTimeline("layout_nodes.json");
        EXPECT_TRUE(root && tl);
        if (!root || !tl) return nullptr;
        scene()->addChild(root);
        // From here on track paths such as panel/title are looked up below this root, and the
        // nodes take their values for frame 0.
        root->runAction(tl);
        *rootOut = root;
        return tl;
    }
};

// ---------------------------------------------------------------- the node tree

TEST_F(LayoutTest, BuildsTheTreeWithEveryCommonField) {
    Node* root = Layout::loadNode("layout_nodes.json");
    ASSERT_NE(root, nullptr);
    // The caller does not own the tree. To outlive the pool it has to get a parent or be held by a
    // Ref.
    EXPECT_TRUE(ReleasePool::instance().contains(root));
    EXPECT_EQ(root->getName(), "root");
    EXPECT_EQ(root->getContentSize(), Size(720, 1280));
    // Drawing order: z-order first, then the order of the file.
    EXPECT_EQ(names(root), (std::vector<std::string>{"front", "bg", "panel"}));

    Node* bg = Layout::child(root, "bg");
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->getTag(), 1);
    EXPECT_EQ(bg->getPosition(), Vec2(360, 640));
    EXPECT_EQ(bg->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(bg->getOpacity(), 200);
    EXPECT_EQ(bg->getColor(), Color3B(10, 20, 30));
    EXPECT_TRUE(bg->isVisible());

    Node* panel = Layout::child(root, "panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getLocalZOrder(), 2);
    EXPECT_FLOAT_EQ(panel->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(panel->getScaleY(), 0.5f);
    EXPECT_FLOAT_EQ(panel->getRotation(), -15.5f);
    // The user data is a plain string; the layout does not split or interpret it.
    EXPECT_EQ(panel->getUserData(), "300*80");
    EXPECT_EQ(names(panel), (std::vector<std::string>{"title", "close"}));

    Node* title = Layout::childByPath(root, "panel/title");
    ASSERT_NE(title, nullptr);
    EXPECT_FLOAT_EQ(title->getScaleX(), 1.5f);
    EXPECT_FLOAT_EQ(title->getScaleY(), 0.75f);
    Node* close = Layout::childByPath(root, "panel/close");
    ASSERT_NE(close, nullptr);
    EXPECT_FALSE(close->isVisible());
    EXPECT_EQ(close->getTag(), 5);
    // Fields a file leaves out keep the type's defaults.
    Node* front = Layout::child(root, "front");
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(front->getTag(), -1);
    EXPECT_EQ(front->getOpacity(), 255);
    EXPECT_EQ(front->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(Layout::strictFailures(), 0);
    EXPECT_TRUE(errors().empty());
}

TEST_F(LayoutTest, ParsesOnceAndBuildsAFreshTreeEachTime) {
    Node* a = Layout::loadNode("layout_nodes.json");
    ASSERT_NE(a, nullptr);
    // Changes the built node only. If the cache handed out shared nodes, the second load below
    // would show 7 instead of 200.
    Layout::child(a, "bg")->setOpacity(7);
    // With the file out of reach, only the cached form can serve the second load.
    Files::instance().reset();
    Node* b = Layout::loadNode("layout_nodes.json");
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(Layout::child(b, "bg")->getOpacity(), 200);
    // Node tree and timeline share one cache entry for the file, which is why the count below is
    // 1.
    EXPECT_NE(Layout::loadTimeline("layout_nodes.json"), nullptr);
    EXPECT_EQ(Layout::cachedFiles(), 1u);
    Layout::reset();
    // Now both the cached form and the search path are gone, so the same name fails.
    EXPECT_EQ(Layout::loadNode("layout_nodes.json"), nullptr);
}

// A preloaded file is parsed and kept: the first tree built from it later needs no read.
TEST_F(LayoutTest, APreloadedFileBuildsWithoutItsFile) {
    EXPECT_TRUE(Layout::preload("layout_nodes.json"));
    EXPECT_EQ(Layout::cachedFiles(), 1u);
    Files::instance().reset();
    Node* a = Layout::loadNode("layout_nodes.json");
    ASSERT_NE(a, nullptr);
    EXPECT_NE(Layout::child(a, "bg"), nullptr);
    // A failed preload returns false, logs one line and adds nothing to the cache, so the count
    // stays at 1.
    EXPECT_FALSE(Layout::preload("no_such_layout.json"));
    EXPECT_EQ(Layout::cachedFiles(), 1u);
    EXPECT_EQ(errors().size(), 1u);
    // A strict run counts the missing file.
    EXPECT_EQ(Layout::strictFailures(), 1);
    Layout::setStrict(false);
}

TEST_F(LayoutTest, AnEditorFileNameIsReadFromItsJsonFormUnderLayouts) {
    // A name ending in .csb gets the prefix layouts/ and the ending .json. Other names pass
    // unchanged, and so does a bare .csb, which has no name in front of the ending.
    EXPECT_EQ(Layout::fileOf("template/tire_xml.csb"), "layouts/template/tire_xml.json");
    EXPECT_EQ(Layout::fileOf("layouts/bar.json"), "layouts/bar.json");
    EXPECT_EQ(Layout::fileOf(".csb"), ".csb");
    writeAsset("layouts/template/tire_xml.json",
               R"({ "version": 1, "root": { "type": "Node", "name": "effect" } })");
    Node* effect = Layout::loadNode("template/tire_xml.csb");
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->getName(), "effect");
    // The file just written has no timeline part; loading one still gives an object, not null.
    EXPECT_NE(Layout::loadTimeline("template/tire_xml.csb"), nullptr);
}

TEST_F(LayoutTest, MissingFileGivesNullAndOneLineNamingIt) {
    EXPECT_EQ(Layout::loadNode("no_such_layout.json"), nullptr);
    auto e = errors();
    ASSERT_EQ(e.size(), 1u);
    EXPECT_NE(e[0].find("no_such_layout.json"), std::string::npos) << e[0];
    // Starts the error count again, so the line checked next belongs to the timeline load.
    Log::clearHistory();
    EXPECT_EQ(Layout::loadTimeline("no_such_layout.json"), nullptr);
    EXPECT_EQ(errors().size(), 1u);
    EXPECT_EQ(Layout::cachedFiles(), 0u);
    // Both fail a strict run; a lenient one only logs.
    EXPECT_EQ(Layout::strictFailures(), 2);
    // The third failing load still returns null, but the counter stays at the 2 failures of the
    // strict loads.
    Layout::setStrict(false);
    EXPECT_EQ(Layout::loadNode("no_such_layout.json"), nullptr);
    EXPECT_EQ(Layout::strictFailures(), 2);
}

TEST_F(LayoutTest, BadJsonNamesTheFileAndTheByteOffset) {
    auto text = Files::instance().readAll("bad/json.json");
    ASSERT_TRUE(text);
    // Points at the second comma. The position is taken from the file's text, so editing the file
    // does not break the test as long as it holds one such pair first.
    std::size_t fault = text->find(",,") + 1;  // the second comma is where parsing stops
    EXPECT_EQ(Layout::loadNode("bad/json.json"), nullptr);
    auto e = errors();
    ASSERT_EQ(e.size(), 1u);
    EXPECT_NE(e[0].find("bad/json.json"), std::string::npos) << e[0];
    // The number starts five characters later, after the word and its space, and stoul stops at
    // the first character that is no digit.
    std::size_t at = e[0].find("byte ");
    ASSERT_NE(at, std::string::npos) << e[0];
    // The parser's offset may lie a character past the fault, never far from it.
    std::size_t offset = std::stoul(e[0].substr(at + 5));
    EXPECT_GE(offset, fault) << e[0];
    EXPECT_LE(offset, fault + 2) << e[0];
}

// One broken layout file and the spot where its fault lies.
struct BadCase {
    const char* file;
    const char* place;  // the path the error line must name
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of BadCase. Without
// it a failing case would be printed as raw bytes instead of the file name.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.file; }

// Joins the layout fixture to a parameter, so each bad file is loaded with a fresh cache and an
// empty error count.
class LayoutBadFileTest : public LayoutTest, public ::testing::WithParamInterface<BadCase> {};

// Both loads must fail whichever half holds the fault: a timeline with keys out of order also
// stops the node tree, and a bad opacity also stops the timeline. The whole file is checked before
// anything is built.
TEST_P(LayoutBadFileTest, GivesNullAndOneLineNamingFileAndPlace) {
    const BadCase& c = GetParam();
    EXPECT_EQ(Layout::loadNode(c.file), nullptr);
    EXPECT_EQ(Layout::loadTimeline(c.file), nullptr);
    auto e = errors();
    ASSERT_EQ(e.size(), 2u);  // one per load: a bad file is not cached
    EXPECT_NE(e[0].find(c.file), std::string::npos) << e[0];
    // The colon ends the path. Without it a line naming a deeper place, say root/children[0],
    // would also pass for root/children.
    EXPECT_NE(e[0].find(std::string(c.place) + ":"), std::string::npos) << e[0];
    EXPECT_EQ(Layout::cachedFiles(), 0u);
}

// Places are written as object keys joined by slashes, with array positions counted from 0:
// timeline/tracks[0]/keys[1] is the second key of the first track. For an unknown field the place
// repeats the key as the file spells it, so root/postion has to match the data file letter by
// letter.
INSTANTIATE_TEST_SUITE_P(
    Faults, LayoutBadFileTest,
    ::testing::Values(BadCase{"bad/no_type.json", "root/children[0]/type"},
                      BadCase{"bad/unknown_type.json", "root/children[1]/type"},
                      BadCase{"bad/position_text.json", "root/children[1]/children[0]/position"},
                      BadCase{"bad/opacity_range.json", "root/opacity"},
                      BadCase{"bad/color_short.json", "root/children[0]/color"},
                      BadCase{"bad/unknown_field.json", "root/postion"},
                      BadCase{"bad/tag_fraction.json", "root/tag"},
                      BadCase{"bad/visible_text.json", "root/visible"},
                      BadCase{"bad/children_object.json", "root/children"},
                      BadCase{"bad/version.json", "version"},
                      BadCase{"bad/range_beyond.json", "timeline/ranges/open"},
                      BadCase{"bad/track_node.json", "timeline/tracks[0]/node"},
                      BadCase{"bad/keys_order.json", "timeline/tracks[0]/keys[1]"},
                      BadCase{"bad/key_value.json", "timeline/tracks[0]/keys[0]"},
                      BadCase{"bad/particle_no_file.json", "root/children[0]/file"},
                      BadCase{"bad/percent_range.json", "root/percent"},
                      BadCase{"bad/scroll_direction.json", "root/direction"},
                      BadCase{"bad/field_of_other_type.json", "root/text"}));

TEST_F(LayoutTest, UnknownTypeLineNamesTheType) {
    EXPECT_EQ(Layout::loadNode("bad/unknown_type.json"), nullptr);
    ASSERT_EQ(errors().size(), 1u);
    // The place alone would not tell which type is unknown, so the line has to carry the name too.
    EXPECT_NE(errors()[0].find("Gadget"), std::string::npos);
}

TEST_F(LayoutTest, RegisteredTypeIsBuiltWithItsOwnFields) {
    // Built only through the registration below. The type name it reports is the one used in the
    // file.
    struct Gadget : Node {
        const char* typeName() const override { return "Gadget"; }
        std::string mode;
        float power = 0;
    };
    // create makes the bare node, fields lists the keys the type accepts beside the common ones,
    // and apply copies their values into the node. The cast in apply holds because the node it
    // gets was made by create of the same entry.
    Layout::registerType({.name = "Gadget",
                          .create = [](const LayoutProps&) -> Node* { return makeObject<Gadget>(); },
                          .fields = {{"mode", LayoutFieldKind::Choice, 0, 0, {"on", "off"}},
                                     {"power", LayoutFieldKind::Number, 0, 10}},
                          .apply = [](Node* n, const LayoutProps& p) {
                              auto* g = static_cast<Gadget*>(n);
                              g->mode = p.getString("mode", "off");
                              g->power = static_cast<float>(p.getNumber("power", 1));
                          }});
    Node* root = Layout::loadNode("bad/unknown_type.json");
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->getChildrenCount(), 2u);
    // The second child, the very one whose type is reported as unknown when Gadget is not
    // registered.
    auto* g = dynamic_cast<Gadget*>(root->getChildren()[1]);
    ASSERT_NE(g, nullptr);
    // off and 1 are the fallbacks that apply passes to getString and getNumber.
    EXPECT_EQ(g->mode, "off");
    EXPECT_FLOAT_EQ(g->power, 1.0f);
}

// Loads one file that holds the built-in types and puts its tree into the scene, so the tests
// below only look nodes up and compare their fields.
class LayoutTypesTest : public LayoutTest {
protected:
    void SetUp() override {
        LayoutTest::SetUp();
        // Must come before the load: nodes in the file refer to this frame by name, and the coin
        // sprite takes its size of 40 by 30 from the rectangle given here.
        SpriteFrameCache::instance().addSpriteFrame(
            SpriteFrame::create("icon_coin.png", "atlas.png", Rect(0, 0, 40, 30)), "icon_coin.png");
        root_ = Layout::loadNode("layout_types.json");
        // A fatal failure in SetUp keeps the test body from running, so the tests can use root_
        // without checking it.
        ASSERT_NE(root_, nullptr);
        scene()->addChild(root_);
    }
    void TearDown() override {
        // The frame cache is shared, so the frame would otherwise still be there for later tests.
        SpriteFrameCache::instance().reset();
        LayoutTest::TearDown();
    }
    // Looks up by path from the root. A missing node or one of another class gives null and, as
    // these tests run strict, also counts as a failure.
    template <class T>
    T* get(const std::string& path) {
        return Layout::childByPath<T>(root_, path);
    }
    // Not owned here; the scene holds the tree.
    Node* root_ = nullptr;
};

TEST_F(LayoutTypesTest, EveryTypeIsBuiltAsItsClass) {
    struct Expect {
        const char* name;
        const char* typeName;
    };
    const Expect table[] = {{"dim", "LayerColor"},     {"coin", "Sprite"},        {"caption", "Label"},
                            {"count", "Text"},         {"ok", "Button"},          {"frameImage", "ImageView"},
                            {"bar", "LoadingBar"},     {"score", "TextBMFont"},   {"sound", "CheckBox"},
                            {"list", "ScrollView"},    {"sparks", "ParticleSystem"}, {"chest", "SkeletonAnimation"},
                            {"ring", "ProgressTimer"}};
    EXPECT_STREQ(root_->typeName(), "Widget");
    // Compares the name each object reports, which is stricter than a cast: a Text built as a
    // plain Label would not pass.
    for (const auto& e : table) {
        Node* n = Layout::child(root_, e.name);
        ASSERT_NE(n, nullptr) << e.name;
        EXPECT_STREQ(n->typeName(), e.typeName) << e.name;
    }
    EXPECT_EQ(Layout::strictFailures(), 0);
    // The streamed part is evaluated only when the check fails, and then there is at least one
    // error, so index 0 exists.
    EXPECT_TRUE(errors().empty()) << errors()[0];
}

TEST_F(LayoutTypesTest, SpritesAndLayersTakeTheirFields) {
    auto* root = dynamic_cast<Widget*>(root_);
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->isTouchEnabled());
    auto* dim = get<LayerColor>("dim");
    ASSERT_NE(dim, nullptr);
    EXPECT_EQ(dim->getColor4B(), Color4B(0, 0, 0, 200));
    auto* coin = get<Sprite>("coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->getSpriteFrameName(), "icon_coin.png");
    // Comes from the registered frame, while bg below names an image file and gets the nominal
    // image size.
    EXPECT_EQ(coin->getContentSize(), Size(40, 30));
    EXPECT_EQ(coin->getPosition(), Vec2(10, 20));
    auto* bg = get<Sprite>("bg");
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->getFileName(), "bg/main.png");
    EXPECT_EQ(bg->getContentSize(), kNominalImageSize);
    // An explicit size wins over the image's.
    EXPECT_EQ(get<Sprite>("sized")->getContentSize(), Size(300, 100));
    auto* ring = get<ProgressTimer>("ring");
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->getSprite()->getFileName(), "ring.png");
    EXPECT_FLOAT_EQ(ring->getPercentage(), 75);
    EXPECT_EQ(ring->getType(), ProgressTimer::Type::Bar);
    EXPECT_EQ(ring->getMidpoint(), Vec2(0, 0.5f));
    EXPECT_EQ(ring->getBarChangeRate(), Vec2(1, 0));
    EXPECT_TRUE(ring->isReverseDirection());
}

TEST_F(LayoutTypesTest, TextsTakeTheirFields) {
    auto* caption = get<Label>("caption");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->getString(), "Hello");
    EXPECT_EQ(caption->getKind(), Label::Kind::TTF);
    EXPECT_EQ(caption->getFontName(), "fonts/main.ttf");
    EXPECT_FLOAT_EQ(caption->getFontSize(), 30);
    EXPECT_EQ(caption->getHorizontalAlignment(), TextHAlignment::Center);
    EXPECT_EQ(caption->getDimensions(), Size(200, 0));
    EXPECT_EQ(caption->getUserData(), "200*40");
    auto* count = get<Text>("count");
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->getString(), "x12");
    EXPECT_EQ(count->getFontName(), "fonts/main.ttf");
    EXPECT_FLOAT_EQ(count->getFontSize(), 24);
    auto* score = get<TextBMFont>("score");
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(score->getString(), "1234");
    EXPECT_EQ(score->getFontFile(), "fonts/score.fnt");
}

TEST_F(LayoutTypesTest, ButtonsTakeTheLayoutsTitleOrMakeTheirOwn) {
    auto* ok = get<Button>("ok");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->getNormalImage(), "btn.png");
    EXPECT_EQ(ok->getPressedImage(), "btn_down.png");
    EXPECT_EQ(ok->getDisabledImage(), "btn_off.png");
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_EQ(ok->getContentSize(), Size(200, 80));
    // The layout's "Text" child replaced the made title: one title, reachable by name.
    int titles = 0;
    // The comparison adds 1 for a match and 0 otherwise. A count is needed because a lookup by
    // name would not reveal a second title.
    for (Node* c : ok->getChildren()) titles += c->getName() == "Text";
    EXPECT_EQ(titles, 1);
    EXPECT_EQ(ok->getTitleText(), "OK");
    // Title getter and lookup by name must lead to the same object, or a text set through one
    // would not show through the other.
    EXPECT_EQ(Layout::child<Text>(ok, "Text"), ok->getTitleRenderer());
    EXPECT_NE(get<Sprite>("ok/icon"), nullptr);

    auto* close = get<Button>("close");
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(close->isEnabled());
    EXPECT_TRUE(close->isTouchEnabled());
    // Here the title text, size and colour come back through the button itself; the stored colour
    // has its alpha at 255.
    EXPECT_EQ(close->getTitleText(), "Close");
    EXPECT_FLOAT_EQ(close->getTitleFontSize(), 22);
    EXPECT_EQ(close->getTitleRenderer()->getTextColor(), Color4B(1, 2, 3, 255));
}

TEST_F(LayoutTypesTest, WidgetsTakeTheirFields) {
    auto* frameImage = get<ImageView>("frameImage");
    ASSERT_NE(frameImage, nullptr);
    EXPECT_EQ(frameImage->getImageName(), "icon_coin.png");
    EXPECT_EQ(frameImage->getTextureSource(), TextureSource::Frame);
    // The size in the layout wins over the frame's own 40 by 30.
    EXPECT_EQ(frameImage->getContentSize(), Size(50, 50));
    EXPECT_EQ(get<ImageView>("fileImage")->getTextureSource(), TextureSource::File);
    auto* bar = get<LoadingBar>("bar");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getImageName(), "bar.png");
    EXPECT_FLOAT_EQ(bar->getPercent(), 40);
    EXPECT_EQ(bar->getDirection(), LoadingBarDirection::Right);
    auto* sound = get<CheckBox>("sound");
    ASSERT_NE(sound, nullptr);
    EXPECT_TRUE(sound->isSelected());
    EXPECT_EQ(sound->getBackgroundImage(), "box.png");
    EXPECT_EQ(sound->getCrossImage(), "tick.png");
}

TEST_F(LayoutTypesTest, ScrollViewHoldsItsChildrenInTheInnerContainer) {
    auto* list = get<ScrollView>("list");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getContentSize(), Size(400, 600));
    // The content is 1500 high in a view of 600, so the two sizes are kept apart and not copied
    // from one another.
    EXPECT_EQ(list->getInnerContainerSize(), Size(400, 1500));
    EXPECT_EQ(list->getDirection(), ScrollDirection::Horizontal);
    EXPECT_EQ(names(list->getInnerContainer()), (std::vector<std::string>{"item1", "item2"}));
    // The path does not name the inner container; the lookup steps through it, although it is the
    // real parent of item2.
    Node* item2 = Layout::childByPath(root_, "list/item2");
    ASSERT_NE(item2, nullptr);
    EXPECT_EQ(item2->getParent(), list->getInnerContainer());
    // Tracks reach the content too.
    Timeline* tl = Layout::loadTimeline("layout_types.json");
    ASSERT_NE(tl, nullptr);
    root_->runAction(tl);
    // Jumping to a frame sets the nodes at once, so the position can be read without running a
    // frame.
    tl->gotoFrameAndPause(15);
    EXPECT_EQ(item2->getPosition(), Vec2(0, 150));
}

TEST_F(LayoutTypesTest, EffectsTakeTheirFiles) {
    auto* sparks = get<ParticleSystem>("sparks");
    ASSERT_NE(sparks, nullptr);
    EXPECT_EQ(sparks->getFileName(), "fx/sparks.plist");
    auto* chest = get<SkeletonAnimation>("chest");
    ASSERT_NE(chest, nullptr);
    EXPECT_EQ(chest->getSkeletonFile(), "skel/chest.skel");
    EXPECT_EQ(chest->getAtlasFile(), "skel/chest.atlas");
    EXPECT_EQ(chest->getCurrentAnimationName(0), "idle");
    // Track 0 is the one the layout's animation plays on, here idle in a loop.
    EXPECT_TRUE(chest->isLooping(0));
}

// ---------------------------------------------------------------- lookups

TEST_F(LayoutTest, StrictLookupOfAMissingChildCountsAFailure) {
    Node* root = Layout::loadNode("layout_nodes.json");
    ASSERT_NE(root, nullptr);
    // The misspelt names are on purpose: each of the four failing lookups here returns null, logs
    // one line and counts once.
    EXPECT_EQ(Layout::child(root, "panle"), nullptr);
    EXPECT_EQ(Layout::childByPath(root, "panel/titel"), nullptr);
    // Only direct children count: title lies under panel.
    EXPECT_EQ(Layout::child(root, "title"), nullptr);
    EXPECT_EQ(Layout::child<Scene>(root, "bg"), nullptr);  // there, but not a scene
    EXPECT_EQ(Layout::strictFailures(), 4);
    auto e = errors();
    ASSERT_EQ(e.size(), 4u);
    EXPECT_NE(e[0].find("panle"), std::string::npos) << e[0];
    // For a path the line gives the whole path asked for, not just the step that failed.
    EXPECT_NE(e[1].find("panel/titel"), std::string::npos) << e[1];
}

TEST_F(LayoutTest, LenientLookupWarnsWithoutCounting) {
    Layout::setStrict(false);
    Node* root = Layout::loadNode("layout_nodes.json");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(Layout::childByPath(root, "panel/missing"), nullptr);
    // A null parent is accepted and gives null again, so lookups can be chained without a check in
    // between.
    EXPECT_EQ(Layout::child(nullptr, "bg"), nullptr);
    EXPECT_EQ(Layout::strictFailures(), 0);
    EXPECT_TRUE(errors().empty());
    EXPECT_TRUE(Log::contains("panel/missing", LogLevel::Warning));
}

// ---------------------------------------------------------------- the timeline

TEST_F(LayoutTest, TimelineFromFileHasItsFramesAndRanges) {
    Timeline* tl = Layout::loadTimeline("layout_nodes.json");
    ASSERT_NE(tl, nullptr);
    // Frames, not seconds: 120 of them last two seconds at 60 a second.
    EXPECT_EQ(tl->getDuration(), 120);
    EXPECT_TRUE(tl->hasRange("open"));
    EXPECT_TRUE(tl->hasRange("close"));
    // Range names are compared with their case.
    EXPECT_FALSE(tl->hasRange("Open"));
    EXPECT_FALSE(tl->isPlaying());
    EXPECT_EQ(tl->getCurrentFrame(), 0);
    // Not playing is not the same as done. A timeline that reported done would be dropped from its
    // node like a finished action and could not be played again.
    EXPECT_FALSE(tl->isDone());

    // A layout without frames or ranges yields an empty timeline, so callers need no special case
    // for it.
    Timeline* none = Layout::loadTimeline("layout_plain.json");
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->getDuration(), 0);
    EXPECT_FALSE(none->hasRange("open"));
}

// The parameter: started by a timer during a frame rather than between frames.
class TimelinePlayTest : public LayoutTest, public ::testing::WithParamInterface<bool> {};

TEST_P(TimelinePlayTest, PlayedOnceReachesTheLastFrameAtTheExactTimeAndCallsBackOnce) {
    Node* root = nullptr;
    Timeline* tl = runNodes(&root);
    ASSERT_NE(tl, nullptr);
    std::vector<double> calls;
    // Stores the engine's time at each call, which shows both how often and exactly when the range
    // ended.
    tl->setLastFrameCallFunc([&] { calls.push_back(Director::instance().totalTime()); });
    advance(0.25);
    // Marks that play has not run yet; the check on start below catches a timer that never fired.
    double start = -1;
    auto play = [&] {
        start = Director::instance().totalTime();
        tl->gotoFrameAndPlay(0, 20, false);
    };
    if (GetParam()) {
        // The timer fires during a frame, after 0.1 seconds or 6 frames, and the advance below
        // ends with that frame.
        root->scheduleOnce([&](float) { play(); }, 0.1f, "start");
        advance(0.1);
    } else {
        play();
    }
    ASSERT_GE(start, 0);
    // Holds for both ways of starting: the frame in which play was called does not count towards
    // the range.
    EXPECT_EQ(tl->getCurrentFrame(), 0);
    // Nineteen frames bring it to frame 19 with no callback yet. The twentieth, run separately
    // below, has to end the range.
    for (int i = 1; i < 20; ++i) frame();
    EXPECT_EQ(tl->getCurrentFrame(), 19);
    EXPECT_TRUE(tl->isPlaying());
    EXPECT_TRUE(calls.empty());
    frame();
    EXPECT_EQ(tl->getCurrentFrame(), 20);
    EXPECT_FALSE(tl->isPlaying());
    ASSERT_EQ(calls.size(), 1u);
    // 20 frames after the start, a third of a second, whether play was called by the timer or by
    // the test.
    EXPECT_NEAR(calls[0], start + 20 * kFrame, 1e-6);
    advance(2.0);
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_EQ(tl->getCurrentFrame(), 20);
    // It stays on the root like any running action.
    EXPECT_EQ(root->getNumberOfRunningActions(), 1u);
}

// The generator runs the test with false and true; the lambda turns the value into a readable test
// name, which may hold letters and digits only.
INSTANTIATE_TEST_SUITE_P(Starts, TimelinePlayTest, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "InsideAFrame" : "BetweenFrames"); });

TEST_F(LayoutTest, LoopedRangeCallsBackEveryCycleAndWraps) {
    Node* root = nullptr;
    Timeline* tl = runNodes(&root);
    ASSERT_NE(tl, nullptr);
    std::vector<double> calls;
    tl->setLastFrameCallFunc([&] { calls.push_back(Director::instance().totalTime()); });
    double start = Director::instance().totalTime();
    tl->gotoFrameAndPlay(10, 20, true);
    advance(1.0);
    // The range from 10 to 20 takes 10 frames, and one second has 60, so it ends six times.
    ASSERT_EQ(calls.size(), 6u);
    // k counts from 0: the first call is due after 10 frames, the sixth after 60.
    for (std::size_t k = 0; k < calls.size(); ++k) EXPECT_NEAR(calls[k], start + (k + 1) * 10 * kFrame, 1e-6);
    EXPECT_TRUE(tl->isPlaying());
    // At the end of a cycle the loop is back at its first frame, so the position reads 10 and not
    // 20.
    EXPECT_EQ(tl->getCurrentFrame(), 10);
    frame();
    frame();
    frame();
    EXPECT_EQ(tl->getCurrentFrame(), 13);
    // One long frame runs every cycle it spans.
    frame(static_cast<float>(25 * kFrame));
    // The loop was 3 frames in and 25 more make 28. That is two full cycles, hence two more calls,
    // and 8 frames left over from 10, which gives 18.
    EXPECT_EQ(calls.size(), 8u);
    EXPECT_EQ(tl->getCurrentFrame(), 18);
}

TEST_F(LayoutTest, GotoAndPauseHoldsUntilResumed) {
    Node* root = nullptr;
    Timeline* tl = runNodes(&root);
    ASSERT_NE(tl, nullptr);
    int calls = 0;
    tl->setLastFrameCallFunc([&] { ++calls; });
    tl->gotoFrameAndPlay(0, 20, false);
    advance(5 * kFrame);
    // Moves to 15 and stops but keeps the end at 20, which the resume further down relies on.
    tl->gotoFrameAndPause(15);
    EXPECT_EQ(tl->getCurrentFrame(), 15);
    EXPECT_FALSE(tl->isPlaying());
    Node* title = Layout::childByPath(root, "panel/title");
    EXPECT_NEAR(title->getPositionY(), 175.0f, 1e-4);  // three quarters of 100 -> 200
    advance(1.0);
    EXPECT_EQ(tl->getCurrentFrame(), 15);
    EXPECT_EQ(calls, 0);
    // Five frames remain from 15 to 20, and only reaching the end makes the callback run.
    tl->resume();
    advance(5 * kFrame);
    EXPECT_EQ(tl->getCurrentFrame(), 20);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(tl->isPlaying());
    tl->resume();  // at the end of a range played once: nothing left
    EXPECT_FALSE(tl->isPlaying());
}

TEST_F(LayoutTest, PauseStopsTheClockAndResumeGoesOn) {
    Node* root = nullptr;
    Timeline* tl = runNodes(&root);
    ASSERT_NE(tl, nullptr);
    // Without an end frame the range reaches to the timeline's duration, here 120.
    tl->gotoFrameAndPlay(0, false);
    EXPECT_EQ(tl->getEndFrame(), 120);
    advance(30 * kFrame);
    tl->pause();
    // A second would be 60 frames, but none of them count while paused.
    advance(1.0);
    EXPECT_EQ(tl->getCurrentFrame(), 30);
    tl->resume();
    advance(45 * kFrame);
    // 30 frames before the pause and 45 after it.
    EXPECT_EQ(tl->getCurrentFrame(), 75);
    EXPECT_TRUE(tl->isPlaying());
}

TEST_F(LayoutTest, NamedRangesPlayTheirFrames) {
    Node* root = nullptr;
    Timeline* tl = runNodes(&root);
    ASSERT_NE(tl, nullptr);
    int calls = 0;
    tl->setLastFrameCallFunc([&] { ++calls; });
    // Plays from 80 to 100 as the file defines it, and moves to frame 80 at once, before a frame
    // runs.
    ASSERT_TRUE(tl->play("close", false));
    EXPECT_EQ(tl->getStartFrame(), 80);
    EXPECT_EQ(tl->getEndFrame(), 100);
    EXPECT_EQ(tl->getCurrentFrame(), 80);
    advance(20 * kFrame);
    EXPECT_EQ(tl->getCurrentFrame(), 100);
    EXPECT_EQ(calls, 1);
    // A missing name changes nothing and fails a strict run.
    EXPECT_FALSE(tl->play("closed", true));
    // The range played before is still set and stays stopped, as the unknown name was turned down
    // before anything changed.
    EXPECT_EQ(tl->getStartFrame(), 80);
    EXPECT_FALSE(tl->isPlaying());
    EXPECT_EQ(Layout::strictFailures(), 1);
    EXPECT_TRUE(Log::contains("closed", LogLevel::Error));
}

TEST_F(LayoutTest, TracksSetTheNamedNodesAtEachFrame) {
    Node* root = nullptr;
    Timeline* tl = runNodes(&root);
    ASSERT_NE(tl, nullptr);
    Node* title = Layout::childByPath(root, "panel/title");
    Node* close = Layout::childByPath(root, "panel/close");
    Node* bg = Layout::child(root, "bg");
    Node* panel = Layout::child(root, "panel");
    // Running the timeline shows its frame 0.
    EXPECT_EQ(title->getPosition(), Vec2(0, 100));
    EXPECT_EQ(bg->getOpacity(), 0);
    tl->play("open", false);
    advance(5 * kFrame);
    EXPECT_EQ(tl->getCurrentFrame(), 5);
    // The keys go from 100 at frame 0 to 200 at frame 20, so frame 5 gives 100 + 100 * 5 / 20 =
    // 125.
    EXPECT_NEAR(title->getPositionY(), 125.0f, 1e-4);
    // Opacity is a whole number and rises by 10 a frame here, from 0 to 50.
    EXPECT_EQ(bg->getOpacity(), 50);
    // The two axes are interpolated separately and reach different values at the same frame.
    EXPECT_NEAR(panel->getScaleX(), 0.625f, 1e-5);
    EXPECT_NEAR(panel->getScaleY(), 0.875f, 1e-5);
    // Visibility steps: hidden up to frame 9, shown from frame 10.
    advance(4 * kFrame);
    EXPECT_FALSE(close->isVisible());
    frame();
    EXPECT_TRUE(close->isVisible());
    // Before a track's first key the node holds that key; an empty path is the root itself.
    tl->gotoFrameAndPause(110);
    // Frame 110 lies outside both named ranges; a jump may go to any frame of the timeline.
    EXPECT_NEAR(root->getRotation(), 45.0f, 1e-4);
    EXPECT_NEAR(title->getPositionX(), 40.0f, 1e-4);
    // Going backwards works because values are computed from the frame alone, not added up from
    // the last one. The title is back at x 0 and keeps y 200 from its key at frame 20.
    tl->gotoFrameAndPause(50);
    EXPECT_EQ(root->getRotation(), 0.0f);
    EXPECT_EQ(title->getPosition(), Vec2(0, 200));
}

TEST_F(LayoutTest, CallbackMayChainTheNextRange) {
    Node* root = nullptr;
    Timeline* tl = runNodes(&root);
    ASSERT_NE(tl, nullptr);
    std::vector<int> ends;
    tl->setLastFrameCallFunc([&] {
        // Read before play moves it. The callback sees the end frame 20 even though the range
        // loops.
        ends.push_back(tl->getCurrentFrame());
        // Limited to the first call, or the end of close would start close again without end.
        if (ends.size() == 1) tl->play("close", false);
    });
    tl->gotoFrameAndPlay(0, 20, true);
    advance(20 * kFrame);
    EXPECT_EQ(ends, std::vector<int>{20});
    // The new range replaces the loop from inside its own callback, so the timeline must not wrap
    // back to frame 0 once the callback returns.
    EXPECT_EQ(tl->getCurrentFrame(), 80);
    advance(20 * kFrame);
    EXPECT_EQ(ends, (std::vector<int>{20, 100}));
    EXPECT_FALSE(tl->isPlaying());
}

TEST_F(LayoutTest, CallbackMayRemoveTheRoot) {
    Node* root = nullptr;
    Timeline* tl = runNodes(&root);
    ASSERT_NE(tl, nullptr);
    int calls = 0;
    tl->setLastFrameCallFunc([&] {
        ++calls;
        // Takes away the node the timeline runs on while the timeline is still in its step, so the
        // step has to cope with that after the callback returns.
        root->removeFromParent();
    });
    tl->gotoFrameAndPlay(0, 10, true);
    advance(1.0);
    // A loop of 10 frames would have called six times in this second. root and tl are not used
    // again after the advance, as nothing here keeps them alive.
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(scene()->getChildren().empty());
}

TEST_F(LayoutTest, EmptyAndOutOfRangePlays) {
    Node* root = Layout::loadNode("layout_plain.json");
    Timeline* tl = Layout::loadTimeline("layout_plain.json");
    ASSERT_TRUE(root && tl);
    scene()->addChild(root);
    root->runAction(tl);
    int calls = 0;
    tl->setLastFrameCallFunc([&] { ++calls; });
    // A timeline of 0 frames ends at its first step.
    tl->gotoFrameAndPlay(0, false);
    // The end is reported by the first step and not by the call to play, so a callback set
    // beforehand runs once the frame does.
    frame();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(tl->isPlaying());
    // A range past the last frame is logged and keeps its length.
    tl->gotoFrameAndPlay(0, 12, false);
    // The warning quotes the range as asked for, start and end joined by two dots.
    EXPECT_TRUE(Log::contains("0..12", LogLevel::Warning));
    // Eleven of twelve frames: the callback count is still 1, which shows that the range was not
    // cut to the timeline's length of 0.
    advance(11 * kFrame);
    EXPECT_EQ(calls, 1);
    frame();
    EXPECT_EQ(calls, 2);
    // A zero-length loop behaves as a single play.
    tl->gotoFrameAndPlay(0, 0, true);
    advance(0.5);
    // Half a second is 30 frames, yet there is only one more call. A cycle without length would
    // otherwise come to its end over and over within one step.
    EXPECT_EQ(calls, 3);
}

TEST_F(LayoutTest, CloneKeepsFramesAndPosition) {
    Ref<Timeline> tl = Layout::loadTimeline("layout_nodes.json");  // kept past the frames below
    ASSERT_NE(tl, nullptr);
    tl->play("close", true);
    // Leaves the range at 80 to 100 and stops at 90. The original is never run on a node, so no
    // frame moves it from here on.
    tl->gotoFrameAndPause(90);
    Timeline* copy = tl->clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, tl);
    EXPECT_EQ(copy->getDuration(), 120);
    // The copy takes over the position and the range being played, not just the frames read from
    // the file.
    EXPECT_EQ(copy->getCurrentFrame(), 90);
    EXPECT_EQ(copy->getStartFrame(), 80);
    EXPECT_EQ(copy->getEndFrame(), 100);
    EXPECT_TRUE(copy->hasRange("open"));
    // Each copy keeps its own clock.
    Node* root = Layout::loadNode("layout_nodes.json");
    scene()->addChild(root);
    // The copy runs on its own tree. It was taken while paused, so the resume below is needed
    // before its clock moves.
    root->runAction(copy);
    copy->resume();
    advance(5 * kFrame);
    // Five frames on from 90, inside the range, so the loop has not wrapped.
    EXPECT_EQ(copy->getCurrentFrame(), 95);
    EXPECT_EQ(tl->getCurrentFrame(), 90);
}

}  // namespace
