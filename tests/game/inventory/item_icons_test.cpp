// The items' icons and their amount labels, the reward effects, and a won item's flight to its
// counter, credited once whether it lands, is cut short or the app stops.
#include <string>

#include "engine/layout.h"
#include "engine/settings_store.h"
#include "engine/sprites.h"
#include "engine/widgets.h"
#include "game/inventory/coin_wallet.h"
#include "game/inventory/item_inventory.h"
#include "game/journey/journey_state.h"
#include "game/services/game_clock.h"
#include "game/services/reward_journal.h"
#include "game/services/text_service.h"
#include "tests/support/fixture.h"

using tilecore::testing::EngineTest;

namespace {

using ItemIconsTest = EngineTest;

engine::Text* plainLabel(engine::Node* icon) { return engine::Layout::child<engine::Text>(icon, "Text"); }
// The bitmap label is found by a name from the name table, while the plain one has the fixed name
// "Text". Icons carry both, and makeIcon decides which of them is visible.
engine::TextBMFont* bitmapLabel(engine::Node* icon) {
    return engine::Layout::child<engine::TextBMFont>(icon, getNameTableString(37));
}

TEST_F(ItemIconsTest, EveryItemHasItsIconAndItsAmountInItsOwnForm) {
    struct Case {
        int id;
        int amount;
        const char* text;
    };
    // The form depends on the item, not just on the amount: 2500 becomes "+2,5k" for item 22 but
    // "+2K" for item 40, which drops the remainder. An empty text means that the item shows no
    // amount.
    const Case cases[] = {
        {22, 2500, "+2,5k"}, {40, 2500, "+2K"}, {14, 12000, "12,000"}, {7, 30, "30min"}, {35, 20, "20%"},
        {3, 2, "X2"},        {18, 5, "5min"},   {25, 1500, "1,500"},   {39, 4, "X4"},    {42, 1, "X1"},
        {27, 9, ""},         {41, 9, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(ItemInventory::amountText(c.id, c.amount), c.text);
        engine::Node* icon = ItemInventory::makeIcon(c.id, c.amount, 0, false);
        ASSERT_NE(icon, nullptr);
        // Items 27 and 41 show no amount at all; 40 only on its plain label.
        const bool shown = c.text[0] != '\0';
        EXPECT_EQ(plainLabel(icon)->isVisible(), shown);
        EXPECT_EQ(plainLabel(icon)->getString(), c.text);
        // The last argument asks for the bitmap label in place of the plain one. Item 40 ignores
        // it and keeps its plain label, which is why the two checks below treat it apart.
        engine::Node* withBitmap = ItemInventory::makeIcon(c.id, c.amount, 0, true);
        EXPECT_EQ(bitmapLabel(withBitmap)->isVisible(), shown && c.id != 40);
        EXPECT_EQ(plainLabel(withBitmap)->isVisible(), c.id == 40);
    }
    // Every item 0..10 and 14..42 has a layout of its own or a shared one; 11..13 and beyond have none.
    for (int id = 0; id <= 42; ++id) {
        SCOPED_TRACE(id);
        const bool has = id < 11 || id > 13;
        EXPECT_EQ(ItemInventory::makeIcon(id, 1, 0, false) != nullptr, has);
    }
    EXPECT_EQ(ItemInventory::makeIcon(43, 1, 0, false), nullptr);
    // An id of -1 gives an empty node, whereas an id without a layout gives null, so callers have
    // to tell the two results apart.
    engine::Node* empty = ItemInventory::makeIcon(-1, 1, 0, false);
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->getChildren().empty());
}

TEST_F(ItemIconsTest, SharedAndChangingPicturesAndTheLabelOffset) {
    engine::Node* first = ItemInventory::makeIcon(25, 1, 0, false);
    engine::Node* second = ItemInventory::makeIcon(26, 1, 0, false);
    // Items 25 and 26 share one layout that holds both pictures; each item shows its own and hides
    // the other.
    EXPECT_TRUE(engine::Layout::child(first, getNameTableString(74))->isVisible());
    EXPECT_FALSE(engine::Layout::child(first, getNameTableString(75))->isVisible());
    EXPECT_FALSE(engine::Layout::child(second, getNameTableString(74))->isVisible());
    EXPECT_TRUE(engine::Layout::child(second, getNameTableString(75))->isVisible());

    const float y = plainLabel(ItemInventory::makeIcon(3, 1, 0, false))->getPositionY();
    // The third argument is added to the height that the layout gives the label and does not
    // replace it. The bitmap label is held to the same base height as the plain one.
    EXPECT_FLOAT_EQ(plainLabel(ItemInventory::makeIcon(3, 1, 10, false))->getPositionY(), y + 10);
    EXPECT_FLOAT_EQ(bitmapLabel(ItemInventory::makeIcon(3, 1, 10, true))->getPositionY(), y + 10);

    // The journey dice show the super die while its boost runs.
    auto picture = [] {
        // Makes a new icon on each call, so every reading reflects the state of the journey at
        // that moment.
        return engine::Layout::child<engine::Sprite>(ItemInventory::makeIcon(39, 1, 0, false), getNameTableString(89));
    };
    const std::string plain = picture()->getSpriteFrameName();
    // Loading fills the list with its slots; without it there might be no slot to write the end of
    // the boost into.
    JourneyState::load();
    JourneyState::configs[JourneyState::kSuperDiceEndSlot] = secondsNow() + 600;
    EXPECT_EQ(picture()->getSpriteFrameName(), "hundred/grant/sister/glad_northern.png");
    // An end 600 seconds ahead counts as running and one 36000 seconds ahead does not, so the
    // check needs an upper limit as well as a comparison with the present.
    JourneyState::configs[JourneyState::kSuperDiceEndSlot] = secondsNow() + 36000;
    EXPECT_EQ(picture()->getSpriteFrameName(), plain) << "a boost further away than its window does not run";
}

TEST_F(ItemIconsTest, TheRewardEffectTurnsItsRaysAndChoosesItsLabel) {
    engine::Node* effect = ItemInventory::makeRewardEffect(3, 4, 0, true, false);
    ASSERT_NE(effect, nullptr);
    engine::Node* content = engine::Layout::child(effect, getNameTableString(3));
    // The icon sits three levels down: the effect holds the content, the content holds the holder,
    // and the holder has the icon as its only child.
    engine::Node* holder = engine::Layout::child(content, getNameTableString(36));
    ASSERT_EQ(holder->getChildren().size(), 1u);
    engine::Node* icon = holder->getChildren()[0];
    EXPECT_TRUE(plainLabel(icon)->isVisible());
    EXPECT_FALSE(bitmapLabel(icon)->isVisible());
    engine::Node* rays = engine::Layout::child(content, getNameTableString(39));
    // The rays turn only as part of the running scene, so the effect is added before time
    // advances. After 2.5 of 10 seconds they stand at a quarter turn, with 2 degrees allowed for
    // the frame steps.
    scene()->addChild(effect);
    advance(2.5);
    EXPECT_NEAR(rays->getRotation(), 90.0f, 2.0f) << "a full turn every 10 s";

    // With the fourth argument false the icon is still built, but its amount stays hidden.
    engine::Node* hidden = ItemInventory::makeRewardEffect(3, 4, 0, false, false);
    engine::Node* hiddenIcon =
        engine::Layout::child(engine::Layout::child(hidden, getNameTableString(3)), getNameTableString(36))->getChildren()[0];
    EXPECT_FALSE(plainLabel(hiddenIcon)->isVisible());

    engine::Node* band = ItemInventory::makeEffectBand(14, 100, 0, true);
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(engine::Layout::child(engine::Layout::child(band, getNameTableString(3)), getNameTableString(36))->getChildren().size(), 1u);
    // Item 12 has no icon layout, and the effect as a whole is then null instead of rays around
    // nothing.
    EXPECT_EQ(ItemInventory::makeRewardEffect(12, 1, 0, true, false), nullptr);
}

TEST_F(ItemIconsTest, AFlownItemIsCreditedOnceWhetherItLandsIsCutShortOrTheAppStops) {
    const int before = ItemInventory::count(kItemShuffle);
    ItemInventory::flyToCounter(kItemShuffle, scene(), 3, {100, 100}, {600, 1200}, 0.6f);
    EXPECT_EQ(ItemInventory::count(kItemShuffle), before) << "credited on landing";
    // The journal holds the item from the start of the flight, which is what lets a stopped app
    // still credit it.
    EXPECT_EQ(RewardJournal::pendingEntries(), 1);
    // The credit comes later than the 0.6 seconds passed in: nothing has arrived after 0.9
    // seconds, and all 3 are there after 1.1.
    advance(0.9);
    EXPECT_EQ(ItemInventory::count(kItemShuffle), before);
    advance(0.2);
    EXPECT_EQ(ItemInventory::count(kItemShuffle), before + 3);
    EXPECT_EQ(RewardJournal::pendingEntries(), 0);

    // Coins land all at once, not in a burst.
    const int coins = CoinWallet::balance();
    ItemInventory::flyToCounter(kItemCoins, scene(), 700, {100, 100}, {600, 1200}, 0.6f);
    advance(1.1);
    EXPECT_EQ(CoinWallet::balance(), coins + 700);

    // The screen goes mid-flight: credited then.
    const int rockets = ItemInventory::count(kItemRocket);
    const int hints = ItemInventory::count(kItemHint);
    const int lightnings = ItemInventory::count(kItemLightning);
    // The flight gets a node of its own, so that removing it ends this flight and leaves the rest
    // of the scene alone.
    engine::Node* screen = engine::Node::create();
    scene()->addChild(screen);
    ItemInventory::flyToCounter(kItemRocket, screen, 2, {0, 0}, {500, 500}, 1.0f);
    advance(0.3);
    screen->removeFromParent();
    frame();
    EXPECT_EQ(ItemInventory::count(kItemRocket), rockets + 2);

    // The app stops mid-flight: the next start credits it.
    ItemInventory::flyToCounter(kItemHint, scene(), 5, {0, 0}, {500, 500}, 1.0f);
    frame();
    EXPECT_EQ(ItemInventory::count(kItemHint), hints);
    // Settling by hand plays the part of the next start. The result of 1 also shows that the three
    // earlier flights left no entry that could be credited twice.
    EXPECT_EQ(RewardJournal::settleAtStartUp(), 1);
    EXPECT_EQ(ItemInventory::count(kItemHint), hints + 5);

    // Without a screen the item is credited at once.
    ItemInventory::flyToCounter(kItemLightning, nullptr, 1, {0, 0}, {1, 1}, 1.0f);
    EXPECT_EQ(ItemInventory::count(kItemLightning), lightnings + 1);
}

}  // namespace
