// The quit confirmation of a level with event progress at stake: when the settings popup opens it,
// the row of what would be lost, and its two buttons, of which quitting leads to one level-lost dialog
// however often it is pressed.
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/layout.h"
#include "engine/sprites.h"
#include "engine/widgets.h"
#include "game/inventory/item_star_progress.h"
#include "game/inventory/layer_lives.h"
#include "game/map/layer_confire_quit_level.h"
#include "game/map/main_map_scene.h"
#include "game/map/play_scene.h"
#include "game/map/quest_icon.h"
#include "game/merge/node_merge_ticket.h"
#include "game/minigames/node_magic_pair_ticket.h"
#include "game/minigames/node_wish_wheel_ticket.h"
#include "game/puzzle/layer_level_lose.h"
#include "game/services/display_helpers.h"
#include "game/services/stored_settings.h"
#include "game/services/text_service.h"
#include "game/shop/treasure_express_level_node.h"
#include "tests/game/puzzle/quit_test_support.h"

namespace {

using tilecore::testing::PostCounter;
using tilecore::testing::press;
using tilecore::testing::QuitTest;
using tilecore::testing::timesPlayed;

// The six counters as the row shows them.
struct Counts {
    // The order is the contract: the tests fill this with positional lists, so {0, 0, 3, 0, 0, 0}
    // means three stars. The zero defaults let {} stand for nothing collected.
    int quest = 0, magicPair = 0, stars = 0, merge = 0, wishWheel = 0, treasureExpress = 0;
};

// Overwrites all six shared counters, zeros included, so a loop can call it once per case without
// anything left from the case before.
void setCounts(const Counts& c) {
    QuestIcon::setPending(c.quest);
    NodeMagicPairTicket::setPendingCount(c.magicPair);
    ItemStarProgress::starsCount = c.stars;
    NodeMergeTicket::setPendingCount(c.merge);
    NodeWishWheelTicket::setPendingCount(c.wishWheel);
    TreasureExpressLevelNode::setPendingCount(c.treasureExpress);
}

// Collects every match, since the crosses over the lost items all carry the same name and a lookup
// by name returns a single node.
std::vector<engine::Node*> childrenNamed(engine::Node* parent, const std::string& name) {
    std::vector<engine::Node*> found;
    for (engine::Node* child : parent->getChildren())
        if (child->getName() == name) found.push_back(child);
    return found;
}

// An item without a "Text" child gives an empty string, so a comparison with "x1" fails as a plain
// mismatch instead of crashing.
std::string itemLabel(engine::Node* item) {
    auto* label = engine::Layout::child<engine::Text>(item, "Text");
    return label ? label->getString() : "";
}

class ConfirmQuitTest : public QuitTest {
protected:
    // A level running in a play scene, with the counters set after its level bar has bound them.
    PlayScene* level(const Counts& counts) {
        // May come back null, so callers assert on the scene, and then on its game node, before
        // using either.
        PlayScene* play = runPlayScene(30);
        setCounts(counts);
        return play;
    }
    // Doesn't look for a popup that is already open: a second call adds a second one with the same
    // name and z-order, which the two-popup case relies on. Returns null, with nothing added, when
    // the popup can't be created.
    static LayerConfireQuitLevel* confirm(engine::Node* parent) {
        LayerConfireQuitLevel* popup = LayerConfireQuitLevel::create();
        if (popup) parent->addChild(popup, 0, LayerConfireQuitLevel::kNodeName);
        return popup;
    }
};

// Stars alone don't count as a loss worth asking about, and a quest value must be above zero: -1
// doesn't show the popup, 2 does. In the last case the merge ticket decides, not the two stars.
TEST_F(ConfirmQuitTest, EveryEventCounterButTheStarsMakesItShow) {
    struct Case {
        const char* what;
        Counts counts;
        bool shows;
    } cases[] = {
        {"nothing collected", {}, false},
        {"only stars", {0, 0, 3, 0, 0, 0}, false},
        {"a quest deficit", {-1, 0, 0, 0, 0, 0}, false},
        {"quest progress", {2, 0, 0, 0, 0, 0}, true},
        {"a magic-pair ticket", {0, 1, 0, 0, 0, 0}, true},
        {"a merge ticket", {0, 0, 0, 1, 0, 0}, true},
        {"a wish-wheel ticket", {0, 0, 0, 0, 1, 0}, true},
        {"a treasure-express ticket", {0, 0, 0, 0, 0, 1}, true},
        {"stars and a merge ticket", {0, 0, 2, 1, 0, 0}, true},
    };
    for (const Case& c : cases) {
        setCounts(c.counts);
        EXPECT_EQ(LayerConfireQuitLevel::shouldShow(), c.shows) << c.what;
    }
    // The counters still hold the last case, two stars and one merge ticket, yet six layouts are
    // expected: the list covers counters at zero too, and the stars, in the order of the row.
    std::vector<int> layouts;
    for (const auto& counter : LayerConfireQuitLevel::lostCounters()) layouts.push_back(counter.itemLayoutId);
    EXPECT_EQ(layouts, (std::vector<int>{2461, 2465, 2467, 2469, 2471, 2473}));
}

TEST_F(ConfirmQuitTest, ThePopupShowsItsTextsAndTakesTallScreensIntoAccount) {
    for (bool tall : {false, true}) {
        SCOPED_TRACE(tall);
        setTallScreen(tall ? 1 : 0);
        // Each pass opens its own popup, so the sounds of the pass before have to go for the count
        // of one to hold.
        engine::AudioEngine::clear();
        setCounts({0, 0, 0, 0, 0, 1});
        LayerConfireQuitLevel* popup = confirm(scene());
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->message()->getStringNumLines(), 2);
        EXPECT_EQ(popup->question()->getString(), getStringById(100));
        EXPECT_EQ(popup->quitButton()->getTag(), LayerConfireQuitLevel::kQuitTag);
        EXPECT_EQ(popup->continueButton()->getTag(), LayerConfireQuitLevel::kContinueTag);
        // A tall screen moves the content up by 160, from 640 to 800, while the root stays at 0.
        EXPECT_EQ(popup->content()->getPositionY(), tall ? 800 : 640);
        EXPECT_EQ(popup->root()->getPositionY(), 0);
        EXPECT_EQ(popup->timeline()->getStartFrame(), 0);
        EXPECT_EQ(popup->timeline()->getEndFrame(), 135);
        EXPECT_EQ(timesPlayed("aad_int_variable"), 1);
        engine::Node* background = engine::Layout::child(popup->root(), getNameTableString(1));
        ASSERT_EQ(background->getChildrenCount(), 1u);
        EXPECT_EQ(dynamic_cast<engine::LayerColor*>(background->getChildren()[0])->getColor4B().a, 200);
        // Both passes use the same scene, so the popup is taken out before the next one is added.
        popup->removeFromParent();
    }
}

TEST_F(ConfirmQuitTest, TheRowListsWhatWouldBeLostInItsOrderAndCrossesItOut) {
    // Stored before the popup is made, because the quest item's picture depends on this type.
    writeStoredInt(QuestIcon::kTypeKey, 2);
    // Six different amounts, so each label identifies its counter: slot 0 must read x1 and slot 5
    // must read x6, and two swapped items would be noticed.
    setCounts({1, 2, 3, 4, 5, 6});
    LayerConfireQuitLevel* popup = confirm(scene());
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->items().size(), 6u);
    for (int k = 0; k < 6; ++k) {
        engine::Node* item = popup->items()[static_cast<std::size_t>(k)];
        std::string label = "x";
        label += std::to_string(k + 1);
        EXPECT_EQ(itemLabel(item), label) << k;
        EXPECT_EQ(item->getPosition(), rowSlotPosition({288, 160}, k, 6, 100)) << k;
        EXPECT_EQ(item->getParent(), popup->panel());
    }
    auto* questImage = engine::Layout::child<engine::Sprite>(popup->items()[0], getNameTableString(176));
    ASSERT_NE(questImage, nullptr);
    // Compared with the helper first and then with the literal name, so an error shared by the
    // popup and the helper still fails.
    EXPECT_EQ(questImage->getSpriteFrameName(), QuestIcon::questFrameName());
    EXPECT_EQ(questImage->getSpriteFrameName(), "template/french/holiday/may_twostory.png");

    // No frame has run since the popup was made, so the two steps place the marks' arrival between
    // 0.7 and 0.8 seconds after it.
    advance(0.7);
    EXPECT_TRUE(childrenNamed(popup->panel(), "lostMark").empty()) << "the marks come after the items";
    advance(0.1);
    const std::vector<engine::Node*> marks = childrenNamed(popup->panel(), "lostMark");
    ASSERT_EQ(marks.size(), 6u);
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(marks[static_cast<std::size_t>(k)]->getPosition(), popup->items()[static_cast<std::size_t>(k)]->getPosition());
}

TEST_F(ConfirmQuitTest, TwoCountersSitAHundredApartAroundTheMiddle) {
    // The first and last counters are set and the four between are zero. Empty counters take no
    // slot, so the two items become neighbours.
    setCounts({4, 0, 0, 0, 0, 3});
    LayerConfireQuitLevel* popup = confirm(scene());
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->items().size(), 2u);
    // With the row centred on 288 and a spacing of 100, two items sit 50 to either side: 238 and
    // 338.
    EXPECT_EQ(popup->items()[0]->getPosition(), engine::Vec2(238, 160));
    EXPECT_EQ(popup->items()[1]->getPosition(), engine::Vec2(338, 160));
    EXPECT_EQ(itemLabel(popup->items()[0]), "x4");
    EXPECT_EQ(itemLabel(popup->items()[1]), "x3");
}

TEST_F(ConfirmQuitTest, ContinueGoesBackToTheLevel) {
    PlayScene* play = level({0, 2, 0, 0, 0, 0});
    ASSERT_NE(play, nullptr);
    ASSERT_NE(play->game(), nullptr);
    PostCounter goTo("go_to_level");
    LayerConfireQuitLevel* popup = confirm(play->game());
    ASSERT_NE(popup, nullptr);
    // Cleared once the popup is open, so only sounds made by the presses are counted.
    engine::AudioEngine::clear();
    ASSERT_TRUE(press(popup->continueButton()));
    // The popup is already closing and must ignore this press. The closing frames, the single
    // sound, the absent dialog and the five lives below all depend on that.
    press(popup->quitButton());
    EXPECT_EQ(popup->timeline()->getStartFrame(), 215);
    EXPECT_EQ(popup->timeline()->getEndFrame(), 235);
    EXPECT_EQ(timesPlayed("aad_abs_ghost"), 1);
    advance(0.4);
    EXPECT_EQ(play->game()->getChildByName(LayerConfireQuitLevel::kNodeName), nullptr);
    EXPECT_EQ(play->game()->getChildByName(LayerLevelLose::kNodeName), nullptr);
    // Waits well past the closing so that a delayed request to leave the level would also be
    // counted.
    advance(1.0);
    EXPECT_EQ(goTo.count, 0);
    EXPECT_EQ(LayerLives::count(), 5);
    EXPECT_EQ(NodeMagicPairTicket::pendingCount(), 2) << "the level goes on with what it has collected";
    EXPECT_EQ(engine::Director::instance().getRunningScene(), play);
}

TEST_F(ConfirmQuitTest, QuittingAnywayLeadsThroughTheLevelLostDialogToTheMap) {
    PlayScene* play = level({6, 0, 0, 0, 0, 0});
    ASSERT_NE(play, nullptr);
    ASSERT_NE(play->game(), nullptr);
    // Confirms that the quest progress alone triggers the popup, which gives the opposite check
    // after quitting its meaning.
    ASSERT_TRUE(LayerConfireQuitLevel::shouldShow());
    LayerConfireQuitLevel* popup = confirm(play->game());
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(press(popup->quitButton()));
    // Looked up before any frame runs: the press itself creates the dialog, takes the life and
    // clears the quest count. Only the popup's removal waits for its closing.
    auto* lose = dynamic_cast<LayerLevelLose*>(play->game()->getChildByName(LayerLevelLose::kNodeName));
    ASSERT_NE(lose, nullptr);
    EXPECT_EQ(lose->getLocalZOrder(), 0);
    EXPECT_EQ(LayerLives::count(), 4);
    EXPECT_EQ(QuestIcon::tempCount, 0);
    EXPECT_FALSE(LayerConfireQuitLevel::shouldShow()) << "the lost level's quest progress is gone";
    advance(0.4);
    EXPECT_EQ(play->game()->getChildByName(LayerConfireQuitLevel::kNodeName), nullptr);
    ASSERT_TRUE(press(lose->homeButton()));
    MainMapScene* map = waitForScene<MainMapScene>();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(MainMapScene::fromType, kEnterAfterLoss);
    // Still four: the life went when the level was lost, and going home takes no other.
    EXPECT_EQ(LayerLives::count(), 4);
}

TEST_F(ConfirmQuitTest, TwoPressesOnQuitTakeOneLife) {
    struct Case {
        const char* what;
        bool twoPopups;
    } cases[] = {{"one popup pressed twice", false}, {"two popups open", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The pass before ends with four lives, so the count is restored for the expected result
        // of four to mean exactly one lost.
        LayerLives::setCount(5);
        PlayScene* play = level({0, 0, 0, 1, 0, 0});
        ASSERT_NE(play, nullptr);
        ASSERT_NE(play->game(), nullptr);
        LayerConfireQuitLevel* under = confirm(play->game());
        // With a single popup both names point to the same object, so the checks below serve both
        // cases.
        LayerConfireQuitLevel* top = c.twoPopups ? confirm(play->game()) : under;
        ASSERT_NE(under, nullptr);
        ASSERT_NE(top, nullptr);
        ASSERT_TRUE(press(top->quitButton()));
        press(top->quitButton());
        if (c.twoPopups) {
            // The top popup's dim background keeps taps from the one under it; its handler is pressed
            // as a touch that reaches it would.
            under->onTouch(under->quitButton(), engine::TouchEventType::Began);
            under->onTouch(under->quitButton(), engine::TouchEventType::Ended);
            EXPECT_TRUE(under->isClosing());
        }
        EXPECT_TRUE(top->isClosing());
        advance(0.4);
        int dialogs = 0;
        // Counted by type over all children, because a lookup by name would hide a second dialog.
        for (engine::Node* child : play->game()->getChildren())
            if (dynamic_cast<LayerLevelLose*>(child)) ++dialogs;
        EXPECT_EQ(dialogs, 1);
        EXPECT_EQ(LayerLives::count(), 4);
        // Drops the running scene, with its popups and dialog, before the next pass starts its own
        // level.
        engine::Director::instance().reset();
    }
}

TEST_F(ConfirmQuitTest, ALevelLostDialogThatCannotBeMadeCostsNoLife) {
    // A damaged layout: the dialog lacks its retry button.
    writeAsset(getNameTableString(LayerLevelLose::kLayoutId),
               R"({"version": 1, "root": {"type": "Node", "name": "broken", "children": [
                   {"type": "Panel", "name": "dimBackground", "size": [720, 1280]}]}})");
    engine::Layout::setStrict(false);
    PlayScene* play = level({2, 0, 0, 0, 0, 0});
    ASSERT_NE(play, nullptr);
    ASSERT_NE(play->game(), nullptr);
    // Starts counting before the press, since the request to leave is expected at once, with no
    // frame run in between.
    PostCounter goTo("go_to_level");
    LayerConfireQuitLevel* popup = confirm(play->game());
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(press(popup->quitButton()));
    EXPECT_EQ(play->game()->getChildByName(LayerLevelLose::kNodeName), nullptr);
    // The life and the collected progress are given up only when the dialog exists, so a failed
    // creation leaves five lives and a quest count of two.
    EXPECT_EQ(LayerLives::count(), 5);
    EXPECT_EQ(QuestIcon::tempCount, 2) << "nothing is dropped";
    EXPECT_EQ(goTo.count, 1) << "the player still leaves the level";
    // The map is still entered as after a loss, the same value as when the dialog's home button is
    // used.
    EXPECT_EQ(MainMapScene::fromType, kEnterAfterLoss);
}

}  // namespace
