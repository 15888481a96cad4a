/*
 * Opens the message popup from its layout file and checks its texts, backdrop, sounds and
 * timeline, then how presses close it or are ignored. The fixture loads a small text table whose
 * ids 10, 11 and 12 become the title, the body and the button text. Children are looked up through
 * the name table, and touches go through the director, so the popup is used from outside as on a
 * device. Time passes only through advance(): 0.6 seconds ends the opening, and closing takes a
 * little over 0.3 more.
 */
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/log.h"
#include "engine/layout.h"
#include "engine/sprites.h"
#include "engine/timeline.h"
#include "engine/widgets.h"
#include "game/services/display_helpers.h"
#include "game/services/message_popup_layer.h"
#include "game/services/text_service.h"
#include "tests/game/services/services_fixture.h"

using tilecore::testing::ServicesTest;

namespace {

constexpr const char* kLayout = "layouts/message_popup.json";

class MessagePopupLayerTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        // The table must be written before it is loaded, and both must happen before a popup is
        // created with these ids.
        writeTextTable("exciting.csv", "10\tWell done\n11\tone two three four\n12\tOK\n");
        loadTextTable();
    }

    // Returns null when the popup cannot be made and then adds nothing to the scene, so tests
    // assert on the result before going on.
    MessagePopupLayer* open(int bodyLines = 1) {
        MessagePopupLayer* popup = MessagePopupLayer::create(kLayout, 10, 11, 12, bodyLines);
        if (popup) scene()->addChild(popup);
        return popup;
    }
    // The popup's children by name id, as the popup finds them.
    static engine::Node* named(engine::Node* parent, int nameId) {
        // Passes a null parent through as null, which lets lookups be chained and checked once at
        // the end.
        return parent ? parent->findChildByName(getNameTableString(nameId)) : nullptr;
    }
    static engine::Widget* button(MessagePopupLayer* popup, int nameId) {
        return dynamic_cast<engine::Widget*>(named(popup, nameId));
    }
    // The timeline is found as an action on the layout's root, the popup's first child, under the
    // tag kInvalidTag. The result is null if the action found there is not a timeline.
    static engine::Timeline* timelineOf(MessagePopupLayer* popup) {
        engine::Node* root = popup->getChildren().at(0);
        return dynamic_cast<engine::Timeline*>(root->getActionByTag(engine::Action::kInvalidTag));
    }
    static std::vector<std::string> soundsPlayed() {
        std::vector<std::string> files;
        for (const auto& s : engine::AudioEngine::played()) files.push_back(s.file);
        return files;
    }
    // Taps where the node stands at this moment, so the opening has to be over before the position
    // is final.
    static bool tapOn(engine::Node* node) { return engine::Director::instance().tap(node->worldPosition()); }
};

TEST_F(MessagePopupLayerTest, OpensWithItsTextsBackdropAndTimeline) {
    MessagePopupLayer* popup = open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(soundsPlayed(), std::vector<std::string>{"light/aad_int_variable.ogg"});

    engine::Node* titleBand = named(popup, 8);
    ASSERT_NE(titleBand, nullptr);
    auto* title = dynamic_cast<engine::Text*>(titleBand->getChildByName("Text"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), "Well done");
    auto* body = dynamic_cast<engine::Text*>(named(popup, 6));
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->getString(), "one two three four");
    auto* confirm = dynamic_cast<engine::Button*>(button(popup, 7));
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->getTitleText(), "OK");

    // A black backdrop of alpha 200 the size of the dim background.
    engine::Node* dim = named(popup, 1);
    ASSERT_NE(dim, nullptr);
    // Exactly one child, so a backdrop added twice, which would darken the screen further, is
    // caught too.
    ASSERT_EQ(dim->getChildrenCount(), 1u);
    auto* backdrop = dynamic_cast<engine::LayerColor*>(dim->getChildren()[0]);
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(backdrop->getColor4B(), engine::Color4B(0, 0, 0, 200));
    EXPECT_EQ(backdrop->getContentSize(), dim->getContentSize());

    engine::Timeline* timeline = timelineOf(popup);
    ASSERT_NE(timeline, nullptr);
    EXPECT_EQ(timeline->getStartFrame(), 0);
    EXPECT_EQ(timeline->getEndFrame(), 35);
    // The 35 opening frames last about 0.58 seconds at 60 frames a second, so 0.6 is just enough
    // for the timeline to stop on its last frame.
    advance(0.6);
    EXPECT_FALSE(timeline->isPlaying());
    EXPECT_EQ(timeline->getCurrentFrame(), 35);
}

TEST_F(MessagePopupLayerTest, BodyIsBrokenOnlyForTwoLinesOrMore) {
    struct Case {
        int lines;
        // Four words on three lines split as 2, 1 and 1, the earlier line taking the extra word,
        // and each break keeps the blank before it. The cases 0 and -1 matter because
        // breakLongString() asked for 0 lines puts every word on its own line, while the popup
        // must leave the text whole.
        std::string body;
    } cases[] = {{-1, "one two three four"}, {0, "one two three four"}, {1, "one two three four"},
                 {2, "one two \nthree four"}, {3, "one two \nthree \nfour"}};
    for (const Case& c : cases) {
        MessagePopupLayer* popup = open(c.lines);
        ASSERT_NE(popup, nullptr);
        auto* body = dynamic_cast<engine::Text*>(named(popup, 6));
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->getString(), c.body) << c.lines << " lines";
        popup->removeFromParent();
    }
}

TEST_F(MessagePopupLayerTest, RootIsRaisedOnATallScreen) {
    for (int screenType : {0, 1}) {
        // The screen type has to be set before the popup is created, since the root's height is
        // checked with no frame run in between.
        setTallScreen(screenType);
        MessagePopupLayer* popup = open();
        ASSERT_NE(popup, nullptr);
        EXPECT_FLOAT_EQ(popup->getChildren().at(0)->getPositionY(), screenType ? 80.0f : 0.0f);
        popup->removeFromParent();
    }
}

TEST_F(MessagePopupLayerTest, EitherButtonClosesThePopup) {
    for (int buttonId : {7, 5}) {
        // Empties the record of played sounds, so the second round compares its own two sounds and
        // not four.
        engine::AudioEngine::clear();
        MessagePopupLayer* popup = open();
        ASSERT_NE(popup, nullptr);
        advance(0.6);
        engine::Widget* b = button(popup, buttonId);
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(tapOn(b));
        EXPECT_TRUE(popup->isClosing());
        // The tap has ended, so the pressed look must be undone even though the popup is already
        // closing.
        EXPECT_FLOAT_EQ(b->getScale(), 1.0f);
        EXPECT_EQ(b->getColor(), engine::Color3B::white());
        EXPECT_EQ(soundsPlayed(), (std::vector<std::string>{"light/aad_int_variable.ogg", "light/aad_abs_ghost.ogg"}));
        engine::Timeline* timeline = timelineOf(popup);
        EXPECT_EQ(timeline->getStartFrame(), 80);
        EXPECT_EQ(timeline->getEndFrame(), 100);
        advance(0.3);
        EXPECT_EQ(popup->getParent(), scene()) << "still closing";
        advance(0.05);
        // Asks the scene and not the popup, which may no longer exist once it has left its parent.
        EXPECT_EQ(scene()->getChildrenCount(), 0u) << "button " << buttonId;
    }
}

TEST_F(MessagePopupLayerTest, PressFeedbackAndAReleaseOutsideThatCancels) {
    MessagePopupLayer* popup = open();
    ASSERT_NE(popup, nullptr);
    advance(0.6);
    engine::Widget* confirm = button(popup, 7);
    ASSERT_NE(confirm, nullptr);
    auto& director = engine::Director::instance();
    // Begins a touch without ending it, which holds the button in its pressed look for the next
    // two checks.
    ASSERT_TRUE(director.touchBegan(confirm->worldPosition()));
    EXPECT_FLOAT_EQ(confirm->getScale(), 0.9f);
    EXPECT_EQ(confirm->getColor(), engine::Color3B::grey(180));
    // Released far from the button: no close.
    director.touchMoved({5, 5});
    director.touchEnded({5, 5});
    EXPECT_FLOAT_EQ(confirm->getScale(), 1.0f);
    EXPECT_EQ(confirm->getColor(), engine::Color3B::white());
    EXPECT_FALSE(popup->isClosing());
    // Far longer than the closing would take, so a close that was merely delayed would show as
    // well.
    advance(1.0);
    EXPECT_EQ(popup->getParent(), scene());
}

TEST_F(MessagePopupLayerTest, ASecondPressWhileClosingDoesNothing) {
    MessagePopupLayer* popup = open();
    ASSERT_NE(popup, nullptr);
    advance(0.6);
    // The reference keeps the popup alive after the scene drops it, so that getParent() can still
    // be called at the end.
    engine::Ref<MessagePopupLayer> keep(popup);
    ASSERT_TRUE(tapOn(button(popup, 7)));
    advance(0.1);
    tapOn(button(popup, 5));
    tapOn(button(popup, 7));
    // One sound for the opening and one for the first press; a second press that acted would add a
    // third.
    EXPECT_EQ(soundsPlayed().size(), 2u);
    EXPECT_EQ(timelineOf(popup)->getStartFrame(), 80);
    // 0.4 seconds after the first press the closing is over. Had a later press started the 20
    // frames again at 0.1, they would run until about 0.43 and the popup would still have its
    // parent.
    advance(0.3);
    EXPECT_EQ(popup->getParent(), nullptr);
}

TEST_F(MessagePopupLayerTest, TapsBehindTheOpenPopupAreHeld) {
    int pressed = 0;
    engine::Button* behind = engine::Button::create();
    behind->setContentSize({100, 100});
    behind->setPosition(60, 60);
    behind->setTouchEnabled(true);
    behind->addClickEventListener([&](engine::Widget*) { ++pressed; });
    // Added before the popup and at the same tap point used below, so the popup lies over it and
    // has to take the touch first.
    scene()->addChild(behind);
    MessagePopupLayer* popup = open();
    ASSERT_NE(popup, nullptr);
    advance(0.6);
    engine::Director::instance().tap({60, 60});
    EXPECT_EQ(pressed, 0);
}

TEST_F(MessagePopupLayerTest, ALayoutThatCannotBeLoadedMakesNoPopup) {
    // Outside strict mode, so the missing file is an error line and not a failed test.
    engine::Layout::setStrict(false);
    // EXPECT and not ASSERT throughout this test: an early return would skip the last line and
    // leave strict mode off for the tests that follow.
    EXPECT_EQ(MessagePopupLayer::create("layouts/no_such_popup.json", 10, 11, 12, 1), nullptr);
    EXPECT_TRUE(engine::Log::contains("no_such_popup.json", engine::LogLevel::Error));
    // A layout without the popup's children.
    writeAsset("bare_popup.json", R"({"version": 1, "root": {"type": "Node", "name": "bare"}})");
    // This file exists and is well formed, so the null comes from the missing children and not
    // from a failed load.
    EXPECT_EQ(MessagePopupLayer::create("bare_popup.json", 10, 11, 12, 1), nullptr);
    engine::Layout::setStrict(true);
}

}  // namespace
