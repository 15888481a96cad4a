/*
 * Opens the small information popup and checks its texts, its height on normal and tall screens,
 * and that either button closes it exactly once. Widgets are reached from the popup's first child
 * through names looked up by number, and the sounds played show whether a second close was
 * started. The popup is added to the scene first, and time is then moved with advance() to run its
 * animations.
 */
#include "game/inventory/layer_small_info.h"

#include <string>
#include <vector>

#include "engine/layout.h"
#include "engine/widgets.h"
#include "game/services/display_helpers.h"
#include "game/services/label_setters.h"
#include "game/services/text_service.h"
#include "tests/game/inventory/inventory_test_support.h"
#include "tests/support/fixture.h"

using tilecore::testing::EngineTest;
using tilecore::testing::playedFiles;

namespace {

class SmallInfoTest : public EngineTest {
protected:
    LayerSmallInfo* open() {
        LayerSmallInfo* popup = LayerSmallInfo::create();
        if (popup) scene()->addChild(popup);
        return popup;
    }
    static std::string name(int id) { return getNameTableString(id); }
    // The first child is the layout root; the panel lies two named nodes below it.
    static engine::Node* panel(LayerSmallInfo* popup) {
        return engine::Layout::childByPath(popup->getChildren().front(), name(3) + "/" + name(4));
    }
    static engine::Button* button(LayerSmallInfo* popup, int nameId) {
        return engine::Layout::child<engine::Button>(panel(popup), name(nameId));
    }
};

TEST_F(SmallInfoTest, OpensWithItsTexts) {
    LayerSmallInfo* popup = open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(playedFiles(), std::vector<std::string>{"light/aad_int_variable.ogg"});
    engine::Node* title = engine::Layout::child(panel(popup), name(8));
    EXPECT_EQ(engine::Layout::child<engine::Text>(title, "Text")->getString(), getStringById(41));
    // The body text is compared after the same line breaking that the popup applies.
    EXPECT_EQ(engine::Layout::child<engine::Text>(panel(popup), name(6))->getString(),
              breakLongString(getStringById(42), 2));
    EXPECT_EQ(button(popup, 7)->getTitleRenderer()->getString(), getStringById(3));
    // The tags tell the two buttons apart, though both of them close the popup.
    EXPECT_EQ(button(popup, 5)->getTag(), 0);
    EXPECT_EQ(button(popup, 7)->getTag(), 1);
    EXPECT_EQ(popup->getChildren().front()->getPositionY(), 0);
}

TEST_F(SmallInfoTest, RaisedOnATallScreen) {
    setTallScreen(1);
    LayerSmallInfo* popup = open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getChildren().front()->getPositionY(), 80);
}

TEST_F(SmallInfoTest, EitherButtonClosesItOnce) {
    for (int buttonId : {5, 7}) {
        SCOPED_TRACE(buttonId);
        // Empties the list of played sounds, so the second round doesn't see those of the first.
        engine::AudioEngine::clear();
        // The reference keeps the popup valid for the last check, after the scene has dropped it.
        engine::Ref<LayerSmallInfo> popup = open();
        ASSERT_TRUE(popup);
        advance(0.5);
        // The button shrinks and greys while held; the close itself comes with the release.
        engine::Button* pressed = button(popup.get(), buttonId);
        engine::Director::instance().touchBegan(pressed->worldPosition());
        EXPECT_FLOAT_EQ(pressed->getScale(), 0.9f);
        EXPECT_EQ(pressed->getColor(), engine::Color3B::grey(180));
        engine::Director::instance().touchEnded(pressed->worldPosition());
        EXPECT_FLOAT_EQ(pressed->getScale(), 1.0f);
        EXPECT_TRUE(popup->isClosing());
        // Dead once closing: no second close sound.
        engine::Director::instance().tap(button(popup.get(), 5)->worldPosition());
        engine::Director::instance().tap(button(popup.get(), 7)->worldPosition());
        EXPECT_EQ(playedFiles(), (std::vector<std::string>{"light/aad_int_variable.ogg", "light/aad_abs_ghost.ogg"}));
        // Closing takes more than 0.30 and at most 0.35 seconds, so the popup has to be present
        // here and gone after the next step.
        advance(0.3);
        EXPECT_NE(popup->getParent(), nullptr);
        advance(0.05);
        EXPECT_EQ(popup->getParent(), nullptr);
    }
}

}  // namespace
