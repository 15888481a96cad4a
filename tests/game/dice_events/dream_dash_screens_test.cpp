// The dream dash's screens around its board: the map icon, the level-complete panel, the help page,
// the offers and the popup of a delivered offer, down to what the player sees and pays.
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/director.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "engine/seams.h"
#include "engine/settings_store.h"
#include "engine/sprites.h"
#include "engine/widgets.h"
#include "game/dice_events/dream_dash_board.h"
#include "game/dice_events/dream_dash_help_layer.h"
#include "game/dice_events/dream_dash_sale_layer.h"
#include "game/dice_events/dream_dash_sale_reward_layer.h"
#include "game/dice_events/dream_dash_win_layer.h"
#include "game/dice_events/layer_dream_icon.h"
#include "game/inventory/item_inventory.h"
#include "game/map/main_map_scene.h"
#include "game/map/map_event_icon.h"
#include "game/map/map_popups.h"
#include "game/map/purchase_aware_scene.h"
#include "game/puzzle/layer_level_win.h"
#include "game/services/activity_schedule_loader.h"
#include "game/services/coin_store.h"
#include "game/services/game_clock.h"
#include "game/services/text_service.h"
#include "game/shop/piggy_bank_layer.h"
#include "platform/device.h"
#include "tests/game/dice_events/dice_event_screens_test_support.h"
#include "tests/game/puzzle/puzzle_test_support.h"
#include "tests/support/screen_test_support.h"
#include "tests/support/test_doubles.h"

namespace {

using tilecore::testing::messages;
using tilecore::testing::PostCounter;
using tilecore::testing::press;
using tilecore::testing::PuzzleTest;
using tilecore::testing::sounds;
using B = DreamDashBoard;
using Win = DreamDashWinLayer;
using Help = DreamDashHelpLayer;
using Sale = DreamDashSaleLayer;
using Reward = DreamDashSaleRewardLayer;

// Looks the singleton up at every call, so no test holds a reference of its own to the settings.
engine::SettingsStore& store() { return engine::SettingsStore::instance(); }
// Nodes are found by name and the names come from a table by number, so tests pass the id through
// here before a `getChildByName`.
std::string nameOf(int id) { return getNameTableString(id); }

// Looks for the first colour layer directly below the root's child named by id 1. A null popup, a
// popup without a root, a missing child or a child without a colour layer all give null, so
// callers assert on the result before they read its alpha. The pointer belongs to the popup's node
// tree and must not be used once the popup is gone.
const engine::LayerColor* dimOf(EventPopup* popup) {
    engine::Node* dim = popup && popup->root() ? popup->root()->getChildByName(nameOf(1)) : nullptr;
    // With no dim node the loop runs over an empty vector, so the function falls through to the
    // null return.
    for (engine::Node* child : dim ? dim->getChildren() : std::vector<engine::Node*>{})
        if (auto* layer = dynamic_cast<engine::LayerColor*>(child)) return layer;
    return nullptr;
}

// Binds the shared dice event fixture to this event's board, win panel and icon name. It adds a
// scene in which a purchase marked as bought is delivered: a test sets the bought flag in
// `CoinStore`, lets a second pass, and finds the popup through `rewardsOn`.
class DreamDashScreensTest : public tilecore::testing::DiceEventScreensTest<B, Win, LayerDreamIcon::kNodeNameId> {
protected:
    // --- a scene that takes deliveries
    PurchaseAwareScene* shop() {
        // The scene is created and run at the first call only. Later calls hand back the same
        // pointer without making it the running scene again, so a test that visits the map or a
        // level first must leave it before its first call here.
        if (!shop_) {
            shop_ = PurchaseAwareScene::create();
            engine::Director::instance().runWithScene(shop_);
            frame();
        }
        return shop_;
    }
    // Sees direct children only and returns a snapshot. After a popup is closed or removed the old
    // vector still holds its pointer, so tests call this again instead of keeping the result.
    static std::vector<Reward*> rewardsOn(engine::Node* scene) {
        std::vector<Reward*> found;
        for (engine::Node* child : scene->getChildren())
            if (auto* r = dynamic_cast<Reward*>(child)) found.push_back(r);
        return found;
    }

    // Not an owning pointer. GoogleTest builds a new fixture object for each test, so it starts as
    // null every time.
    PurchaseAwareScene* shop_ = nullptr;
};

// --- the level-complete panel

TEST_F(DreamDashScreensTest, AWinBanksItsStarsAsPiecesOnceWhileAtMostElevenAreHeld) {
    // The bar counts in twelves and every full twelve is worth 3 dice, while a win here brings 3
    // pieces. From 11 held the total is 14, so the bar ends at 14 - 12 = 2 and the badge goes from
    // 0 to 3. The limit applies to the pieces held before the win: 11 still banks and passes
    // twelve, but 12 banks nothing and shows no panel.
    struct Case {
        const char* what;
        int window, pieces, dice;
        bool shown;
        int piecesAfter;
        const char* startLabel;
        const char* endLabel;
        const char* endBadge;
    } cases[] = {
        {"the first win", 400000, 0, 3, true, 3, "0/12", "3/12", "3"},
        {"the fourth win fills the bar", 400000, 9, 3, true, 12, "9/12", "0/12", "6"},
        {"eleven held", 400000, 11, 0, true, 14, "11/12", "2/12", "3"},
        {"twelve wait for the board", 400000, 12, 3, false, 12, nullptr, nullptr, nullptr},
        {"the event is over", -1, 4, 3, false, 4, nullptr, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Window, pieces and dice must be set before the level is won, because the win screen
        // banks the stars in its first frame.
        tilecore::testing::openEventWindow<B>(c.window);
        holding(c.pieces, c.dice);
        LayerLevelWin* s = win();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(B::pieceCount(), c.piecesAfter) << "banked in the screen's first frame";
        Win* p = panel();
        ASSERT_EQ(p != nullptr, c.shown);
        if (p) {
            EXPECT_EQ(p->getLocalZOrder(), Win::kZOrder);
            EXPECT_EQ(p->getPositionX(), 360);
            EXPECT_EQ(p->title()->getString(), getStringById(303));
            EXPECT_EQ(p->countLabel()->getString(), c.startLabel);
            // A second call for the same win must not bank again. From 0 pieces the count has to
            // stay at 3 and not become 6.
            s->showEventPanels(3);
            EXPECT_EQ(B::pieceCount(), c.piecesAfter) << "once per win";
            advance(2.5);
            EXPECT_EQ(p->countLabel()->getString(), c.endLabel);
            EXPECT_EQ(p->badgeLabel()->getString(), c.endBadge);
        }
        // Each case ends its own level, so the next win starts on a new screen with its own
        // banking.
        leaveLevel();
    }
}

TEST_F(DreamDashScreensTest, ThePieceBarWrapsPastTwelveAndStandsStillForAWholeTwelve) {
    holding(0, 2);
    // 10 pieces and 5 more: from 83.3 % to the end in 0.4 s, then from empty to 25 % in 0.6 s.
    Win* wrapped = Win::create(10, 15);
    ASSERT_NE(wrapped, nullptr);
    scene()->addChild(wrapped);
    // 10 of 12 pieces are 83.33 %. The knob follows the bar along 222 units: 222 x 10/12 = 185
    // here, and 222 x 3/12 = 55.5 at the end.
    EXPECT_NEAR(wrapped->bar()->getPercent(), 83.33, 0.01);
    EXPECT_EQ(wrapped->badgeLabel()->getString(), "2");
    EXPECT_NEAR(wrapped->knob()->getPositionX(), 185, 0.1);
    // The checks fall inside the two stretches of the run. After 0.3 s of the first 0.4 s an even
    // pace gives 83.3 + 16.7 x 0.75, about 95.8 %. Another 0.3 s is 0.2 s into the second stretch,
    // about 8.3 %. The last 0.5 s goes past the full second, so the bar rests at 25 %. Changing
    // either duration moves these limits.
    advance(Win::kCountDelay + 0.3);
    EXPECT_GT(wrapped->bar()->getPercent(), 95);
    advance(0.3);
    EXPECT_LT(wrapped->bar()->getPercent(), 15) << "wrapped to the start";
    advance(0.5);
    EXPECT_NEAR(wrapped->bar()->getPercent(), 25, 0.01);
    EXPECT_NEAR(wrapped->knob()->getPositionX(), 55.5, 0.1);
    EXPECT_EQ(wrapped->countLabel()->getString(), "3/12");
    EXPECT_EQ(wrapped->badgeLabel()->getString(), "5") << "3 dice more";

    // 4 pieces and 12 more: the bar ends where it starts.
    Win* whole = Win::create(4, 16);
    ASSERT_NE(whole, nullptr);
    scene()->addChild(whole);
    // The steps add up, so the bar is looked at after 0, 1 and 3.5 seconds: before, around and
    // after the time in which a moving bar would run.
    for (double t : {0.0, 1.0, 2.5}) {
        advance(t);
        EXPECT_NEAR(whole->bar()->getPercent(), 33.33, 0.01);
        EXPECT_NEAR(whole->knob()->getPositionX(), 74, 0.1);
        EXPECT_EQ(whole->countLabel()->getString(), "4/12");
    }
    // 2 dice held plus 3 for the one full twelve in 16. The first panel's 3 dice were only shown
    // and not stored, or this badge would read 8.
    EXPECT_EQ(whole->badgeLabel()->getString(), "5");
}

// --- the map icon

TEST_F(DreamDashScreensTest, TheIconCountsDownAndBadgesTheDiceThePiecesAreWorth) {
    // The number is the dice held plus 3 for each full twelve of pieces; a remainder adds nothing.
    // 16 pieces and 2 dice give 3 + 2 = 5. With neither dice nor a full twelve the badge is
    // hidden. In the last row the event is over: the icon is hidden, yet its badge is still set to
    // 3 + 3 = 6.
    struct Case {
        int window, pieces, dice;
        bool shown, badge;
        const char* number;
    } cases[] = {
        {400000, 0, 0, true, false, nullptr},
        {400000, 12, 0, true, true, "3"},
        {400000, 16, 2, true, true, "5"},
        {-1, 12, 3, false, true, "6"},
    };
    for (const Case& c : cases) {
        // Packs both inputs into one number for the failure message: 16 pieces and 2 dice read
        // 1602.
        SCOPED_TRACE(c.pieces * 100 + c.dice);
        tilecore::testing::openEventWindow<B>(c.window);
        holding(c.pieces, c.dice);
        MapEventIcon* icon = iconOf(enterMap());
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->getName(), LayerDreamIcon::kNodeName);
        EXPECT_EQ(icon->iconNode()->isVisible(), c.shown);
        EXPECT_EQ(icon->countdownLabel()->getName(), nameOf(LayerDreamIcon::kCountdownLabelId));
        EXPECT_EQ(icon->badge()->isVisible(), c.badge);
        if (c.number) {
            EXPECT_EQ(icon->badgeLabel()->getString(), c.number);
        }
        if (c.shown) {
            // Written at each one-second tick, so at most a second behind.
            for (int tick = 0; tick < 2; ++tick) {
                const std::string shown = icon->countdownLabel()->getString();
                EXPECT_TRUE(shown == formatCountdown(B::secondsLeft()) || shown == formatCountdown(B::secondsLeft() + 1))
                    << shown;
                advance(1.0);
            }
        } else {
            // A window that has ended must read as zero and not as a negative time.
            EXPECT_EQ(icon->countdownLabel()->getString(), formatCountdown(0));
        }
        leaveMap();
    }
}

TEST_F(DreamDashScreensTest, TheIconOpensTheLevelLayerUntilItsGuideWasSeenThenTheBoard) {
    // A stand-in for the level layer, as its own issue adds it.
    addMapLayer({kLayerDreamDashLevel, 2988, [] { return static_cast<engine::Node*>(engine::Layer::create()); }});
    MainMapScene* map = enterMap();
    MapEventIcon* icon = iconOf(map);
    ASSERT_NE(icon, nullptr);
    // Clears the record of sounds, so that the count after the press holds the press alone.
    engine::AudioEngine::clear();
    ASSERT_TRUE(press(icon->button()));
    EXPECT_EQ(sounds("aad_far_if"), 1);
    EXPECT_NE(map->getChildByName(nameOf(2988)), nullptr);
    // Called while the layer is already up, this returns true and must not add another. The loop
    // below counts the children by name, since `getChildByName` would find a node just as well if
    // there were two.
    EXPECT_TRUE(B::showEntryLayer()) << "one open counts as shown";
    int layers = 0;
    for (engine::Node* child : map->getChildren()) layers += child->getName() == nameOf(2988);
    EXPECT_EQ(layers, 1);
    // Taken away by hand, so that finding no such layer after the next press proves that the icon
    // went to the board instead.
    map->getChildByName(nameOf(2988))->removeFromParent();

    // Once the guide was seen the icon opens the board, once.
    B::setLevelGuideShown();
    ASSERT_TRUE(press(icon->button()));
    EXPECT_EQ(map->getChildByName(nameOf(2988)), nullptr);
    EXPECT_NE(map->getChildByName(nameOf(B::kNameId)), nullptr);
    EXPECT_TRUE(B::showEntryLayer());
    int boards = 0;
    for (engine::Node* child : map->getChildren()) boards += child->getName() == nameOf(B::kNameId);
    EXPECT_EQ(boards, 1);
}

// --- the help page

TEST_F(DreamDashScreensTest, TheHelpPageShowsItsLinesAndGoesAThirdOfASecondAfterItsClose) {
    // Language 0 shows the title as a picture and language 3 shows it as text. The text is filled
    // in for both, so only the visibility tells them apart.
    for (int language : {0, 3}) {
        SCOPED_TRACE(language);
        selectLanguage(language);
        engine::AudioEngine::clear();
        Help* help = Help::open(scene(), 2);
        ASSERT_NE(help, nullptr);
        EXPECT_EQ(Help::open(scene(), 2), help) << "never two";
        EXPECT_EQ(help->getLocalZOrder(), 2);
        EXPECT_EQ(help->root()->getLocalZOrder(), DreamDashPopup::kLayoutZ);
        EXPECT_EQ(sounds("aad_ser_off"), 1);
        ASSERT_NE(dimOf(help), nullptr);
        EXPECT_EQ(dimOf(help)->getColor4B().a, 250);
        EXPECT_EQ(help->titlePicture()->isVisible(), language == 0);
        EXPECT_EQ(help->titleText()->isVisible(), language != 0);
        EXPECT_EQ(help->titleText()->getString(), getStringById(328));
        for (int i = 0; i < Help::kLineCount; ++i) EXPECT_FALSE(help->line(i)->getString().empty());
        EXPECT_EQ(help->timeline()->getEndFrame(), 108);

        // Must exist before the press to count a message posted at any time up to the removal of
        // the page.
        PostCounter checks("check_show_layer");
        ASSERT_TRUE(press(help->closeButton()));
        EXPECT_FALSE(help->closeButton()->isEnabled());
        EXPECT_EQ(sounds("aad_far_if"), 1);
        EXPECT_EQ(sounds("aad_ser_off"), 2);
        EXPECT_EQ(help->timeline()->getStartFrame(), 120);
        // 0.3 s and then 0.05 s more bracket the third of a second: the page must still be there
        // at the first check and gone at the second.
        advance(0.3);
        EXPECT_EQ(scene()->getChildByName(Help::kNodeName), help);
        advance(0.05);
        EXPECT_EQ(scene()->getChildByName(Help::kNodeName), nullptr);
        EXPECT_EQ(checks.count, 0) << "the screen below goes on with the chain";
    }
    selectLanguage(0);
}

// --- the offers

TEST_F(DreamDashScreensTest, TheOffersShowTheirCountsAndPricesAndBuyOnceUntilDelivered) {
    PurchaseAwareScene* s = shop();
    Sale* sale = Sale::open(s, 2);
    ASSERT_NE(sale, nullptr);
    EXPECT_EQ(dimOf(sale)->getColor4B().a, 200);
    // One row per offer, in the order of its count labels. The first two offers have three labels
    // and the third has four, so the loop runs to the row's own size.
    const std::vector<std::vector<std::string>> counts = {
        {"X6", "X5", "X9"}, {"X12", "X9", "X9"}, {"X20", "X15", "X11", "X11"}};
    const char* prices[] = {"$ 3.99", "$ 7.99", "$ 11.99"};
    for (int i = 0; i < Sale::kOfferCount; ++i) {
        SCOPED_TRACE(i);
        // Offers are indexed from 0 but these node names count from 1: offer 0 has
        // `collect_tool_1`.
        std::string collected = "collect_tool_";
        collected += std::to_string(i + 1);
        for (std::size_t k = 0; k < counts[static_cast<std::size_t>(i)].size(); ++k)
            EXPECT_EQ(sale->countLabel(i, static_cast<int>(k))->getString(), counts[static_cast<std::size_t>(i)][k]);
        EXPECT_EQ(sale->priceLabel(i)->getString(), prices[i]);
        EXPECT_EQ(sale->buyButton(i)->getTag(), i);
        EXPECT_FALSE(sale->bubble(i)->getChildByName(collected)->isVisible());
    }
    EXPECT_FALSE(sale->panel()->getChildByName(nameOf(446))->isVisible());
    EXPECT_EQ(sale->titleText()->getString(), getStringById(550));
    EXPECT_TRUE(sale->titlePicture()->isVisible());
    EXPECT_FALSE(sale->titleText()->isVisible());

    engine::AudioEngine::clear();
    // Offer i is bought through message 70 + i and delivered through store slot 20 + i, so the
    // offer at index 1 uses message 71 and slot 21.
    ASSERT_TRUE(press(sale->buyButton(1)));
    EXPECT_EQ(messages(71), 1);
    EXPECT_EQ(sounds("aad_far_if"), 2);
    EXPECT_TRUE(sale->isPurchasing());
    // Neither the same offer nor another may be bought while a purchase is pending. The results of
    // these presses are ignored on purpose; what counts is that no further purchase message goes
    // out.
    press(sale->buyButton(1));
    press(sale->buyButton(0));
    EXPECT_EQ(messages(71), 1) << "one press, one purchase";
    EXPECT_EQ(messages(70), 0);

    // Stands for the store reporting the purchase. The scene picks the flag up within the next
    // second, shows the popup and ends the pending state, which is what lets another offer be
    // bought below.
    CoinStore::setItemBought(21, true);
    advance(1.0);
    EXPECT_FALSE(sale->isPurchasing());
    EXPECT_EQ(s->getChildByName(Sale::kNodeName), sale) << "the offers stay open";
    ASSERT_EQ(rewardsOn(s).size(), 1u);
    rewardsOn(s)[0]->removeFromParent();
    ASSERT_TRUE(press(sale->buyButton(2)));
    EXPECT_EQ(messages(72), 1);

    PostCounter checks("check_show_layer");
    // The purchase of the third offer is still undelivered here, and the close works all the same.
    ASSERT_TRUE(press(sale->closeButton()));
    EXPECT_FALSE(sale->closeButton()->isEnabled());
    EXPECT_EQ(sale->timeline()->getStartFrame(), 182);
    EXPECT_EQ(sale->timeline()->getEndFrame(), 204);
    // Frames 182 to 204 are 22 frames, about 0.37 s at 60 a second, so the layer must still be
    // there after 0.35 s and be gone after 0.4 s.
    advance(0.35);
    EXPECT_NE(s->getChildByName(Sale::kNodeName), nullptr);
    advance(0.05);
    EXPECT_EQ(s->getChildByName(Sale::kNodeName), nullptr);
    EXPECT_EQ(Sale::instance, nullptr);
    EXPECT_EQ(checks.count, 0);
}

// --- the popup of a delivered offer

TEST_F(DreamDashScreensTest, EachDeliveredOfferShowsExactlyWhatItGranted) {
    // The four lists run in parallel: entry n gives the n-th visible slot, its label, picture and
    // position. The slot numbers must ascend, as the check walks the popup's slots once from 1
    // upwards. The first entry is the dice. Positions go with the offer and not with the slot:
    // slot 1 stands at -152 in a row of three and at -106 in the four of the last offer.
    struct Case {
        int slot;
        std::vector<int> slots;
        std::vector<std::string> labels;
        std::vector<std::string> pictures;
        std::vector<engine::Vec2> positions;
    } cases[] = {
        {20,
         {1, 2, 3},
         {"X6", "X5", "X9"},
         {"item/icon_21.png", "item/icon_1.png", "item/icon_2.png"},
         {{-152, 20.49f}, {-2, 20.49f}, {148, 20.49f}}},
        {21,
         {1, 4, 5},
         {"X12", "X9", "X9"},
         {"item/icon_21.png", "item/icon_3.png", "item/icon_0.png"},
         {{-152, 20.49f}, {-2, 20.49f}, {148, 20.49f}}},
        {22,
         {1, 2, 5, 6},
         {"X20", "X15", "X11", "X11"},
         {"item/icon_21.png", "item/icon_6.png", "item/icon_0.png", "item/icon_1.png"},
         {{-106, 66.52f}, {-106, -60}, {100.77f, -60}, {100.77f, 66.53f}}},
    };
    PurchaseAwareScene* s = shop();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        // Taken anew for each case, because the cases share one stock and the earlier grants stay
        // in it.
        const int dice = B::diceCount();
        std::vector<int> before;
        for (int item : {0, 1, 2, 3, 6}) before.push_back(ItemInventory::count(static_cast<GameItem>(item)));
        CoinStore::setItemBought(c.slot, true);
        advance(1.0);
        ASSERT_EQ(rewardsOn(s).size(), 1u);
        Reward* popup = rewardsOn(s)[0];
        EXPECT_EQ(popup->getLocalZOrder(), Reward::kZOrder);
        EXPECT_EQ(popup->titleText()->getString(), getStringById(17));
        EXPECT_EQ(popup->buttonLabel()->getString(), getStringById(310));

        // Index 0 holds the dice, items 0 to 3 go to indexes 1 to 4 and item 6 keeps index 6;
        // index 5 stays 0. The item loop must run in the same order as the one that filled
        // `before`, since `at` pairs the two by position.
        std::vector<int> granted(7, 0);
        granted[0] = B::diceCount() - dice;
        int at = 0;
        for (int item : {0, 1, 2, 3, 6})
            granted[static_cast<std::size_t>(item == 6 ? 6 : item + 1)] =
                ItemInventory::count(static_cast<GameItem>(item)) - before[static_cast<std::size_t>(at++)];
        std::size_t next = 0;
        for (int j = 1; j <= Reward::kSlotCount; ++j) {
            SCOPED_TRACE(j);
            // `next` moves on only when a slot matches. For slots 1, 4 and 5 it stays at the
            // second entry while 2 and 3 are checked as hidden, then matches at 4. Once the list
            // is used up, the remaining slots must be hidden.
            const bool holds = next < c.slots.size() && c.slots[next] == j;
            EXPECT_EQ(popup->slot(j)->isVisible(), holds);
            if (!holds) continue;
            EXPECT_EQ(popup->slotLabel(j)->getString(), c.labels[next]);
            EXPECT_EQ(popup->slot(j)->getPosition(), c.positions[next]);
            // The cast gives null both for a missing child and for one that is not a sprite, hence
            // the assert before the frame name is read.
            auto* picture = dynamic_cast<engine::Sprite*>(popup->slot(j)->getChildByName(nameOf(89)));
            ASSERT_NE(picture, nullptr);
            EXPECT_EQ(picture->getSpriteFrameName(), c.pictures[next]);
            ++next;
        }
        // What the slots count is what arrived: dice, then the items in the pictures' order.
        int shownTotal = 0;
        // Drops the leading X, so "X12" counts as 12. The second offer adds up to 12 + 9 + 9 = 30.
        // Only the dice are also compared on their own; the items are checked as a sum, so two
        // swapped item amounts would pass here.
        for (const std::string& label : c.labels) shownTotal += std::stoi(label.substr(1));
        int grantedTotal = 0;
        for (int n : granted) grantedTotal += n;
        EXPECT_EQ(shownTotal, grantedTotal);
        EXPECT_EQ(granted[0], std::stoi(c.labels[0].substr(1)));
        // The popups share one scene, so this one has to go before the next delivery for the check
        // for exactly one to hold.
        popup->removeFromParent();
    }
}

TEST_F(DreamDashScreensTest, ClosingThePurchasePopupGivesTheFiveDiceGiftOnceADay) {
    PurchaseAwareScene* s = shop();
    // Seconds counted from the first gift, in rising order because the clock is only moved
    // forward. 86399 is one second short of a day and gives nothing; 86400 gives again.
    struct Step {
        int sinceFirst;
        bool gift;
    } steps[] = {{0, true}, {3600, false}, {86399, false}, {86400, true}};
    int gifts = 0;
    int first = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.sinceFirst);
        // Emptied each time, so the 5 or 0 read after the press comes from this press and not from
        // an earlier gift.
        store().setInt(B::kFreeDiceKey, 0);
        CoinStore::setItemBought(20, true);
        advance(1.0);
        ASSERT_EQ(rewardsOn(s).size(), 1u);
        Reward* popup = rewardsOn(s)[0];
        // Moves the clock by what is still missing to the wanted second, so time that has passed
        // during the test does not shift the limit of a day.
        if (step.sinceFirst) engine::WallClock::advance(first + step.sinceFirst - secondsNow());
        PostCounter redraws("add_dice_num");
        PostCounter giftNotices("dream_dash_first_gift");
        engine::AudioEngine::clear();
        ASSERT_TRUE(press(popup->closeButton()));
        // Read right after the first press, as the day runs from the moment of the gift and not
        // from the delivery of the offer.
        if (!step.sinceFirst) first = secondsNow();
        EXPECT_FALSE(popup->closeButton()->isEnabled());
        EXPECT_EQ(popup->timeline()->getStartFrame(), 343);
        EXPECT_EQ(sounds("aad_far_if"), 1);
        EXPECT_EQ(sounds("aad_ser_off"), 1);
        EXPECT_EQ(B::pendingFreeDice(), step.gift ? 5 : 0) << "stored with the press";
        // A second press during the closing must not count: the redraw message is still expected
        // exactly once, and only when the popup goes.
        press(popup->closeButton());
        advance(0.3);
        EXPECT_EQ(redraws.count, 0);
        advance(0.05);
        EXPECT_EQ(redraws.count, 1);
        EXPECT_EQ(giftNotices.count, step.gift ? 1 : 0);
        EXPECT_TRUE(rewardsOn(s).empty());
        gifts += step.gift;
    }
    EXPECT_EQ(gifts, 2);
    // Closes without a gift must leave the stored time alone. Had the one at 86399 restarted the
    // day, the last step would come one second later and give nothing.
    EXPECT_EQ(store().getInt(B::kLastBuyGiftKey, 0), first + 86400);
}

// --- from the start of the event to a bought offer

TEST_F(DreamDashScreensTest, FromTheStartAtLevel31ToTheSecondOffer) {
    // At this second the schedule's walk begins with the dream dash.
    engine::WallClock::setFixed(2026, 6, 15, 12, 0, 7);
    // The window is closed and both the stored and the static end time are cleared, so the 432000
    // seconds found on the map can only come from the schedule. That is 5 x 86400, shown as "5d
    // 00:00:00".
    tilecore::testing::openEventWindow<B>(-1);
    store().setDouble(B::kEndTimeKey, 0);
    B::endTime = -1;
    LevelStore::setCurrentLevel(31);
    MainMapScene* map = enterMap();
    ASSERT_EQ(B::secondsLeft(), 432000) << "the schedule opened the window as the map came";
    MapEventIcon* icon = iconOf(map);
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->iconNode()->isVisible());
    EXPECT_EQ(icon->badgeLabel()->getString(), "3");
    EXPECT_EQ(icon->countdownLabel()->getString(), "5d 00:00:00");
    leaveMap();

    // Four won levels of 3 stars: the fourth fills the bar; a fifth shows no panel.
    const char* badges[] = {"3", "3", "3", "6"};
    // The pieces go 3, 6, 9, 12 over the 3 dice of the start, so the badge stays at 3 until the
    // fourth win makes the twelve and adds 3.
    for (int w = 0; w < 4; ++w) {
        SCOPED_TRACE(w);
        ASSERT_NE(win(), nullptr);
        ASSERT_NE(panel(), nullptr);
        advance(2.5);
        EXPECT_EQ(panel()->badgeLabel()->getString(), badges[w]);
        leaveLevel();
    }
    EXPECT_EQ(B::pieceCount(), 12);
    ASSERT_NE(win(), nullptr);
    EXPECT_EQ(panel(), nullptr);
    EXPECT_EQ(B::pieceCount(), 12);
    leaveLevel();
    EXPECT_TRUE(B::shouldAutoShow()) << "twelve pieces, never shown";

    // Offer 2 bought from the offers.
    PurchaseAwareScene* s = shop();
    Sale* sale = Sale::open(s, 2);
    ASSERT_NE(sale, nullptr);
    EXPECT_EQ(sale->priceLabel(1)->getString(), "$ 7.99");
    // The stock is read before the purchase and compared as a difference, so the test does not
    // depend on what a player starts with.
    const int lightning = ItemInventory::count(kItemLightning);
    const int shuffles = ItemInventory::count(kItemShuffle);
    ASSERT_TRUE(press(sale->buyButton(1)));
    EXPECT_EQ(messages(71), 1);
    CoinStore::setItemBought(21, true);
    advance(1.0);
    // The twelve pieces are still pieces: the badge counted them as 3 more dice, but the stored
    // dice are the 3 of the start plus the 12 of the offer.
    EXPECT_EQ(B::diceCount(), 3 + 12);
    EXPECT_EQ(ItemInventory::count(kItemLightning) - lightning, 9);
    EXPECT_EQ(ItemInventory::count(kItemShuffle) - shuffles, 9);
    ASSERT_EQ(rewardsOn(s).size(), 1u);
    Reward* popup = rewardsOn(s)[0];
    // Slot 4 belongs to the second offer and slot 2 to the other two, so this pair shows that the
    // right offer was delivered.
    EXPECT_TRUE(popup->slot(4)->isVisible());
    EXPECT_FALSE(popup->slot(2)->isVisible());
    PostCounter redraws("add_dice_num");
    ASSERT_TRUE(press(popup->closeButton()));
    advance(0.4);
    EXPECT_EQ(redraws.count, 1);
    // The first close of a purchase popup brings the gift of the day. It is kept apart from the
    // dice count as pending.
    EXPECT_EQ(B::pendingFreeDice(), 5);
}

}  // namespace
