// The journey's boosts: the two icons on the board (when they show, their countdowns, the tip or the
// shop a tap opens), the two shops and their locked buy buttons, and what a paid offer delivers and
// shows.
#include "game/journey/journey_shops.h"

#include <functional>
#include <string>
#include <vector>

#include "engine/layout.h"
#include "engine/log.h"
#include "engine/seams.h"
#include "engine/settings_store.h"
#include "engine/sprites.h"
#include "engine/widgets.h"
#include "game/inventory/item_inventory.h"
#include "game/journey/journey_boost_icons.h"
#include "game/journey/journey_screens.h"
#include "game/journey/journey_shop_complete.h"
#include "game/journey/journey_state.h"
#include "game/map/purchase_delivery.h"
#include "game/services/coin_store.h"
#include "game/services/display_helpers.h"
#include "game/services/game_clock.h"
#include "game/services/label_setters.h"
#include "game/services/text_formatter.h"
#include "game/services/text_service.h"
#include "tests/game/map/purchase_test_support.h"
#include "tests/support/screen_test_support.h"
#include "tests/support/test_doubles.h"
#include "tests/game/journey/fake_journey_board.h"

namespace {

using tilecore::testing::messages;
using tilecore::testing::press;
using tilecore::testing::sounds;
using Boost = JourneyState::Boost;

std::string nameOf(int id) { return getNameTableString(id); }
// Expected texts come from the journey's text table by row, so the checks hold whatever language
// the table is read in.
std::string row(int n) { return TextFormatter::getCsvString(kJourneyTextTable, n); }

// The boost's end secondsAhead from now; 0: no end stored.
void setBoostEnd(Boost boost, int secondsAhead) {
    // Saving writes the slots as they stand in memory, so they are loaded first and the other
    // slots keep their values.
    JourneyState::load();
    const int slot = boost == Boost::SuperDice ? JourneyState::kSuperDiceEndSlot : JourneyState::kExtraCoinsEndSlot;
    // Zero is stored as it is, since now + 0 would be a real end time. A negative value gives an
    // end already past: -100 is a boost that ran out 100 s ago.
    JourneyState::configs[static_cast<std::size_t>(slot)] = secondsAhead == 0 ? 0 : secondsNow() + secondsAhead;
    JourneyState::save();
}

// Loads again before reading, so the result is the end that a delivery saved and not a value left
// in memory by the test.
int storedEnd(Boost boost) {
    JourneyState::load();
    const int slot = boost == Boost::SuperDice ? JourneyState::kSuperDiceEndSlot : JourneyState::kExtraCoinsEndSlot;
    return JourneyState::configs[static_cast<std::size_t>(slot)];
}

// A stand-in for the journey board holding the two boost icons, built from their own layouts.
class FakeBoard : public FakeJourneyBoard {
public:
    static FakeBoard* create() { return engine::makeObject<FakeBoard>(); }
    bool init() override {
        if (!FakeJourneyBoard::init()) return false;
        coinsIcon = engine::Layout::loadNode(nameOf(AsiaJourneyExtraCoins::kTimelineLayoutId));
        diceIcon = engine::Layout::loadNode(nameOf(AsiaJourneySuperDice::kTimelineLayoutId));
        // Fails the board's creation when either layout is missing, so the code below can use both
        // icons without a check.
        if (!coinsIcon || !diceIcon) return false;
        coinsIcon->setPosition({100, 900});
        diceIcon->setPosition({400, 900});
        addChild(coinsIcon);
        addChild(diceIcon);
        return true;
    }
    // Looked up among the board's children at each call, and null when there is none; the tests
    // check it before they use it.
    AsiaJourneySuperDice* superDice() const {
        return getChildByName<AsiaJourneySuperDice>(AsiaJourneySuperDice::kNodeName);
    }
    AsiaJourneyExtraCoins* extraCoins() const {
        return getChildByName<AsiaJourneyExtraCoins>(AsiaJourneyExtraCoins::kNodeName);
    }

    // The board holds both nodes as children, so these are plain pointers that stay valid as long
    // as the board does.
    engine::Node* coinsIcon = nullptr;
    engine::Node* diceIcon = nullptr;
};

// Builds on the purchase tests, where a paid slot waits until a pass delivers it. Added here are
// an open event window, a board with its icons bound, and lookups that give null when a shop is
// not on the given parent.
class JourneyShopsTest : public tilecore::testing::PurchaseTest {
protected:
    // The base comes first, then the window, then the reset, so each test begins inside an open
    // event with no boost and no leftover dice.
    void SetUp() override {
        PurchaseTest::SetUp();
        tilecore::testing::openEventWindow<JourneyState>(100000);
        JourneyState::reset();
    }
    // A board on parent with its icons bound.
    static FakeBoard* openBoard(engine::Node* parent) {
        FakeBoard* board = FakeBoard::create();
        parent->addChild(board, 0, nameOf(JourneyBoardView::kNameId));
        // The board is already on its parent and named at this point. Coins come first and the die
        // second; both are plain nodes, so the compiler would not notice them swapped.
        bindJourneyBoostIcons(board->coinsIcon, board->diceIcon, board);
        return board;
    }
    // The state offers only an addition, so the difference is added: going from 5 dice to 2 adds
    // -3.
    static void setDice(int n) { JourneyState::addDice(n - JourneyState::dice()); }
    // The two shops are named differently, this one by an id in the name table and the other by a
    // fixed string, hence one helper for each.
    static engine::Node* extraCoinsShopOn(engine::Node* parent) {
        return parent->getChildByName<JourneyExtraCoinsShop>(nameOf(JourneyExtraCoinsShop::kNameId));
    }
    static engine::Node* superDiceShopOn(engine::Node* parent) {
        return parent->getChildByName<LayerAsiaJourneyShopSuperDice>(kJourneySuperDiceShopName);
    }
};

// The label and the picture a reward effect shows.
std::string shownBy(engine::Node* effect) {
    // The fixed words tell a missing effect from one without an icon, so a failed comparison shows
    // which of the two it was.
    if (!effect) return "none";
    engine::Node* content = engine::Layout::findByPath(effect, nameOf(3));
    engine::Node* holder = content ? engine::Layout::findByPath(content, nameOf(36)) : nullptr;
    if (!holder || holder->getChildren().empty()) return "no icon";
    engine::Node* icon = holder->getChildren()[0];
    std::string text;
    if (auto* label = dynamic_cast<engine::Text*>(engine::Layout::findByPath(icon, "Text"))) text = label->getString();
    // The picture can be the icon node itself or one of its direct children, so both are searched.
    // The result is the label's text followed by each frame name found, with a space before each.
    std::vector<engine::Node*> pictures{icon};
    pictures.insert(pictures.end(), icon->getChildren().begin(), icon->getChildren().end());
    for (engine::Node* node : pictures) {
        if (auto* picture = dynamic_cast<engine::Sprite*>(node)) {
            text += ' ';
            text += picture->getSpriteFrameName();
        }
    }
    return text;
}

// Builds a fresh effect for the same item and count and reads it in the same way, so the tests
// need not spell out any label or frame name.
std::string expectedShown(GameItem item, int count) {
    return shownBy(ItemInventory::makeRewardEffect(item, count, 1, true, false));
}

// Each icon shows its countdown while its boost runs; with neither running they take turns every five
// minutes, switching on the second the minute turns.
TEST_F(JourneyShopsTest, TheIconsShowTheirCountdownsOrTakeTurns) {
    struct Case {
        const char* what;
        int minute;
        int superDice;  // seconds left, 0: not running
        int extraCoins;
        bool superShown;
        bool coinsShown;
    } cases[] = {
        {"12:07, neither runs", 7, 0, 0, true, false},
        {"12:10, neither runs", 10, 0, 0, false, true},
        {"12:04, neither runs", 4, 0, 0, false, true},
        {"extra coins hide the super die", 7, 0, 1800, false, true},
        {"the super die hides extra coins", 2, 1800, 0, true, false},
        {"both run", 7, 600, 3600, true, true},
        {"an end too far ahead reads as not running", 7, 36000, 36001, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The idle turn follows the minute divided by five: 7 gives 1, odd, the super die; 10
        // gives 2 and 4 gives 0, both even, the extra coins.
        engine::WallClock::setFixed(2026, 6, 15, 12, c.minute, 0);
        // Both ends are set before the board opens, because the icons are checked right after
        // binding, before any time passes.
        setBoostEnd(Boost::SuperDice, c.superDice);
        setBoostEnd(Boost::ExtraCoins, c.extraCoins);
        FakeBoard* board = openBoard(runScene());
        AsiaJourneySuperDice* dice = board->superDice();
        AsiaJourneyExtraCoins* coins = board->extraCoins();
        ASSERT_NE(dice, nullptr);
        ASSERT_NE(coins, nullptr);
        EXPECT_EQ(board->diceIcon->isVisible(), c.superShown);
        EXPECT_EQ(board->coinsIcon->isVisible(), c.coinsShown);
        // The two limits differ at their edge: 36000 s left already reads as not running for the
        // super die, while the extra coins need more than that, hence 36001 in the last case.
        // Neither runs there, and 12:07 is the super die's turn.
        const bool superRuns = c.superDice > 0 && c.superDice < 36000;
        const bool coinsRuns = c.extraCoins > 0 && c.extraCoins <= 36000;
        EXPECT_EQ(dice->countdownPanel()->isVisible(), superRuns);
        EXPECT_EQ(dice->idlePanel()->isVisible(), !superRuns);
        EXPECT_EQ(coins->countdownPanel()->isVisible(), coinsRuns);
        EXPECT_EQ(coins->idlePanel()->isVisible(), !coinsRuns);
        // The label has a meaning only while its panel is shown, so it is compared only when the
        // boost runs.
        if (superRuns) {
            EXPECT_EQ(dice->countdownLabel()->getString(), formatClockShort(c.superDice));
        }
        if (coinsRuns) {
            EXPECT_EQ(coins->countdownLabel()->getString(), formatClockShort(c.extraCoins));
        }
        EXPECT_EQ(dice->idleLabel()->getString(), row(29));
        // The tip is folded to zero width until a tap, though its text is already filled in.
        EXPECT_FLOAT_EQ(dice->tipBubble()->getScaleX(), 0);
        EXPECT_EQ(dice->tipLabel()->getString(), breakLongString(row(44), 2));
        EXPECT_EQ(coins->tipLabel()->getString(), breakLongString(row(31), 2));
    }

    // The turn and the countdown follow the clock, once a second.
    engine::WallClock::setFixed(2026, 6, 15, 12, 4, 58);
    setBoostEnd(Boost::SuperDice, 0);
    setBoostEnd(Boost::ExtraCoins, 0);
    FakeBoard* board = openBoard(runScene());
    EXPECT_FALSE(board->diceIcon->isVisible());
    // Advancing the test's time moves the fixed clock too: 12:04:59 is still in the first five
    // minutes, and one second later the next turn begins.
    advance(1.0);
    EXPECT_FALSE(board->diceIcon->isVisible()) << "12:04:59";
    advance(1.0);
    EXPECT_TRUE(board->diceIcon->isVisible()) << "12:05:00";
    EXPECT_FALSE(board->coinsIcon->isVisible());
    // Set at 12:05:00, during the super die's turn. At the next second the running boost overrides
    // the turn, and 65 - 1 = 64 s reads as 01:04.
    setBoostEnd(Boost::ExtraCoins, 65);
    advance(1.0);
    EXPECT_TRUE(board->coinsIcon->isVisible());
    EXPECT_FALSE(board->diceIcon->isVisible());
    EXPECT_EQ(board->extraCoins()->countdownLabel()->getString(), "01:04");
}

// A tap shows the tip while the boost runs and there are dice to roll; otherwise it opens the boost's
// shop on the board's parent, once.
TEST_F(JourneyShopsTest, ATapShowsTheTipOrOpensTheShop) {
    struct Case {
        const char* what;
        Boost boost;
        bool runs;
        int dice;
        // Only a running boost together with at least one die gives the tip; each of the other
        // cases lacks one of the two.
        bool tip;
    } cases[] = {
        {"super die running with dice", Boost::SuperDice, true, 3, true},
        {"super die running with 0 dice", Boost::SuperDice, true, 0, false},
        {"super die not running", Boost::SuperDice, false, 3, false},
        {"extra coins running with dice", Boost::ExtraCoins, true, 1, true},
        {"extra coins running with 0 dice", Boost::ExtraCoins, true, 0, false},
        {"extra coins not running", Boost::ExtraCoins, false, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool dice = c.boost == Boost::SuperDice;
        // The idle turn shows the icon pressed.
        engine::WallClock::setFixed(2026, 6, 15, 12, dice ? 5 : 0, 0);
        // The other boost is always cleared, since while it ran alone it would hide the icon that
        // this case presses.
        setBoostEnd(Boost::SuperDice, dice && c.runs ? 1800 : 0);
        setBoostEnd(Boost::ExtraCoins, !dice && c.runs ? 1800 : 0);
        setDice(c.dice);
        engine::Scene* scene = runScene();
        FakeBoard* board = openBoard(scene);
        // One branch is cast to the shared icon type so that the conditional has a single type;
        // the other then converts by itself.
        AsiaJourneyBoostIcon* icon =
            dice ? static_cast<AsiaJourneyBoostIcon*>(board->superDice()) : board->extraCoins();
        engine::AudioEngine::clear();
        ASSERT_TRUE(press(icon->button()));
        EXPECT_EQ(sounds("aad_far_if"), 1);
        engine::Node* shop = dice ? superDiceShopOn(scene) : extraCoinsShopOn(scene);
        EXPECT_EQ(shop != nullptr, !c.tip);
        // The shop of the other boost must not open in any case, tip or no tip.
        EXPECT_EQ((dice ? extraCoinsShopOn(scene) : superDiceShopOn(scene)), nullptr);
        if (!c.tip) {
            EXPECT_EQ(shop->getLocalZOrder(), 0);
            // The icon stays pressable under the open shop, so it is the opening that has to
            // notice the shop already there.
            ASSERT_TRUE(press(icon->button()));
            int shops = 0;
            // Counts shops of either boost: the cast gives null for any other child, and the
            // comparison adds 0 or 1.
            for (engine::Node* child : scene->getChildren()) shops += dynamic_cast<JourneyBoostShop*>(child) != nullptr;
            EXPECT_EQ(shops, 1) << "one shop, however often the icon is tapped";
            EXPECT_FLOAT_EQ(icon->tipBubble()->getScaleX(), 0);
            continue;
        }
        // Up in 0.2 s, held 2 s, down in 0.2 s.
        const auto frames = [this](int n) {
            for (int i = 0; i < n; ++i) frame();
        };
        // At 60 frames a second 6 frames are 0.1 s, half of the 0.2 s rise, so the scale is 0.5.
        frames(6);
        EXPECT_FLOAT_EQ(icon->tipBubble()->getScaleX(), 0.5f);
        // 18 frames in all, 0.3 s: the rise is over and the hold has begun.
        frames(12);
        EXPECT_FLOAT_EQ(icon->tipBubble()->getScaleX(), 1);
        // 126 frames in all. The hold lasts until 2.2 s, so the tip is still at full width.
        frames(108);
        EXPECT_FLOAT_EQ(icon->tipBubble()->getScaleX(), 1) << "2.1 s";
        // 150 frames in all, past the end of the fall at 2.4 s.
        frames(24);
        EXPECT_FLOAT_EQ(icon->tipBubble()->getScaleX(), 0) << "2.5 s";
    }
}

// A roll without dice opens the shop of the icon the board shows.
TEST_F(JourneyShopsTest, ARollWithoutDiceOpensTheShopOfTheIconShown) {
    struct Case {
        const char* what;
        bool board;
        bool extraCoinsShown;
        bool extraCoinsShop;
    } cases[] = {
        {"extra coins shown", true, true, true},
        {"super die shown", true, false, false},
        {"no board", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Scene* scene = runScene();
        if (c.board) openBoard(scene)->showsExtraCoins = c.extraCoinsShown;
        EXPECT_TRUE(openJourneyBoostShop(scene));
        EXPECT_EQ(extraCoinsShopOn(scene) != nullptr, c.extraCoinsShop);
        // Without a board there is no icon to go by, and the super die's shop is the one that
        // opens.
        EXPECT_EQ(superDiceShopOn(scene) != nullptr, !c.extraCoinsShop);
        EXPECT_TRUE(openJourneyBoostShop(scene)) << "the open shop stays";
    }
    // With no parent to open on, the call reports failure and opens nothing.
    EXPECT_FALSE(openJourneyBoostShop(nullptr));
}

// What each shop shows, what its buttons send, and how it closes.
TEST_F(JourneyShopsTest, EachShopSendsItsOffersAndCloses) {
    struct Case {
        Boost boost;
        int captionRow;
        // The three offers of a shop send consecutive messages, 90 to 92 for the extra coins and
        // 93 to 95 for the super die.
        int firstMessage;
    } cases[] = {{Boost::ExtraCoins, 5, 90}, {Boost::SuperDice, 7, 93}};
    for (const Case& c : cases) {
        // The index also chooses the screen height and whether a board lies beneath, so two passes
        // cover both values of all three.
        for (int language : {0, 1}) {
            SCOPED_TRACE(TextFormatter::numbered("message ", c.firstMessage) +
                         TextFormatter::numbered(" language ", language));
            engine::SettingsStore::instance().setInt("exciting_index", language);
            setTallScreen(language);
            engine::Scene* scene = runScene();
            // The second pass opens the shop over a board, as a roll without dice does.
            const bool overBoard = language == 1;
            if (overBoard) openBoard(scene);
            // Cleared after the board is up, so the counts below hold only the sounds of the shop.
            engine::AudioEngine::clear();
            JourneyBoostShop* shop = c.boost == Boost::SuperDice
                                         ? static_cast<JourneyBoostShop*>(LayerAsiaJourneyShopSuperDice::open(scene))
                                         : JourneyExtraCoinsShop::open(scene);
            ASSERT_NE(shop, nullptr);
            EXPECT_EQ(sounds("aad_int_variable"), 1);
            EXPECT_EQ(shop->timeline()->getEndFrame(), 20);
            EXPECT_FLOAT_EQ(shop->root()->getPositionY(), language == 1 ? 80.0f : 0.0f);
            // Language 0 has its title as a picture and any other shows text. The text is filled
            // in either way, so its string is checked in both passes.
            EXPECT_EQ(shop->titlePicture()->isVisible(), language == 0);
            EXPECT_EQ(shop->titleText()->isVisible(), language != 0);
            EXPECT_EQ(shop->titleText()->getString(), row(0));
            EXPECT_EQ(shop->captionText()->getString(), breakLongString(row(c.captionRow), 2));
            EXPECT_EQ(shop->noteText()->getString(), row(6));
            for (int i = 0; i < JourneyBoostShop::kOfferCount; ++i) {
                // The handler tells the buttons apart by tag: 0 closes, and 1 to 3 are the offers,
                // one above their index.
                EXPECT_EQ(shop->buyButton(i)->getTag(), i + 1);
                EXPECT_EQ(shop->offerCaption(i)->getString(), row(45));
            }
            EXPECT_EQ(shop->closeButton()->getTag(), 0);

            // Forgets the messages of earlier passes, so the count below belongs to this press.
            platform::Device::instance().reset();
            ASSERT_TRUE(press(shop->buyButton(1)));
            // The middle offer is pressed, which sends 91 or 94 and so shows that the index is
            // added to the shop's first message.
            EXPECT_EQ(messages(c.firstMessage + 1), 1);
            EXPECT_EQ(sounds("aad_far_if"), 1);
            EXPECT_FALSE(shop->isClosing()) << "the shop stays open";

            // Counting starts before the close, because the post being looked for is made as the
            // shop goes.
            tilecore::testing::PostCounter checks("check_show_layer");
            ASSERT_TRUE(press(shop->closeButton()));
            EXPECT_EQ(sounds("aad_abs_ghost"), 1);
            // The closing part runs from frame 80 to 100, 20 frames or about 0.33 s, so the shop
            // is still there at 0.3 s and gone at 0.35 s.
            EXPECT_EQ(shop->timeline()->getStartFrame(), 80);
            EXPECT_EQ(shop->timeline()->getEndFrame(), 100);
            advance(0.3);
            EXPECT_EQ(shop->getParent(), scene);
            advance(0.05);
            EXPECT_EQ(c.boost == Boost::SuperDice ? superDiceShopOn(scene) : extraCoinsShopOn(scene), nullptr);
            EXPECT_EQ(checks.count, overBoard ? 0 : 1) << "over a board the chain goes on when the board closes";
        }
    }
}

// A buy sends one purchase: the buttons then take no press until an offer of the shop is delivered, and
// they stay off while one more purchase would stack the boost past the time it can show.
TEST_F(JourneyShopsTest, BuyButtonsActOnceAndStayOffWhileTheBoostIsFull) {
    engine::Scene* scene = runScene();
    // Chosen just under the limit of 36000 s: one purchase fits, since 34000 + 1800 = 35800, and a
    // second does not.
    setBoostEnd(Boost::SuperDice, 34000);
    LayerAsiaJourneyShopSuperDice* shop = LayerAsiaJourneyShopSuperDice::open(scene);
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(shop->buyButton(0)->isEnabled()) << "34000 s + 1800 s still show";
    platform::Device::instance().reset();
    ASSERT_TRUE(press(shop->buyButton(0)));
    // These two calls go past the disabled buttons, straight to the handler, which has to ignore
    // another offer as well as the same one.
    shop->onButtonTouch(shop->buyButton(2), engine::TouchEventType::Ended);
    shop->onButtonTouch(shop->buyButton(0), engine::TouchEventType::Ended);
    EXPECT_EQ(messages(93), 1);
    EXPECT_EQ(messages(95), 0);
    EXPECT_TRUE(shop->isPurchasing());
    // One purchase under way locks all three offers and not just the one pressed.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(shop->buyButton(i)->isEnabled());

    // Paid and delivered: 35800 s are left, so no further 1800 s fit.
    pay(43);
    pass();
    EXPECT_EQ(pending(43), 0);
    // The comparison is with the same pointer, so a shop closed and opened again would not pass.
    ASSERT_EQ(superDiceShopOn(scene), shop) << "the super die's shop stays open";
    EXPECT_FALSE(shop->isPurchasing());
    // The purchase is over, yet the button stays off: 35800 + 1800 = 37600 is beyond 36000. The
    // direct call below shows that the handler refuses too.
    EXPECT_FALSE(shop->buyButton(0)->isEnabled());
    shop->onButtonTouch(shop->buyButton(0), engine::TouchEventType::Ended);
    EXPECT_EQ(messages(93), 1);

    // Time runs down while the shop stays open: a purchase fits again.
    advance(1700);
    // About 35800 - 1700 = 34100 s are left, and 34100 + 1800 = 35900 fits under the limit again.
    EXPECT_TRUE(shop->buyButton(0)->isEnabled());
    // A paid purchase not delivered yet counts too.
    pay(44);
    // One second lets the shop look again. It adds the 1800 s still waiting to the time left, so a
    // further purchase would reach about 37700 s.
    advance(1.0);
    EXPECT_FALSE(shop->buyButton(0)->isEnabled());
}

// Two purchases of slot 40: each adds 1800 s, from the end while it lies ahead, else from now.
TEST_F(JourneyShopsTest, TwoPurchasesOfSlot40AddAnHourToTheExtraCoins) {
    struct Case {
        const char* what;
        int endAhead;  // 0: none stored
    } cases[] = {{"no boost", 0}, {"a boost that ended", -100}, {"a boost with 5000 s left", 5000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        runScene();
        setBoostEnd(Boost::ExtraCoins, c.endAhead);
        // Read before the delivery, as the starting point for the case whose end still lies ahead.
        const int earlierEnd = storedEnd(Boost::ExtraCoins);
        pay(40, 2);
        pass();
        // The clock is read between the two passes, so it may differ by a second from the time the
        // delivery used.
        const int bought = secondsNow();
        pass();
        EXPECT_EQ(pending(40), 0);
        // A live end is extended exactly, with 5000 s left becoming 8600 s, and needs no
        // tolerance. An absent or past end counts from the purchase, hence the 1 s allowed below.
        const int from = c.endAhead > 0 ? earlierEnd : bought;
        EXPECT_NEAR(storedEnd(Boost::ExtraCoins), from + 3600, c.endAhead > 0 ? 0 : 1);
        EXPECT_EQ(storedEnd(Boost::SuperDice), 0) << "the other boost is left alone";
    }
}

// Buying slot 44: the delivery grants 3 of item 0, 3 of item 3 and 12 + 5 dice at once; the popups
// show them and grant nothing more.
TEST_F(JourneyShopsTest, Slot44Brings17DiceAndItsBoostersShownInItsFirstThreeSlots) {
    engine::Scene* scene = runScene();
    // Starting from 2 dice, the delivery must give 2 + 12 + 5 = 19. The 5 are granted now although
    // a second popup shows them later.
    setDice(2);
    const int shuffles = ItemInventory::count(kItemShuffle);
    const int lightnings = ItemInventory::count(kItemLightning);
    pay(44);
    pass();
    EXPECT_EQ(JourneyState::dice(), 19);
    EXPECT_EQ(ItemInventory::count(kItemShuffle) - shuffles, 3);
    EXPECT_EQ(ItemInventory::count(kItemLightning) - lightnings, 3);
    EXPECT_NEAR(JourneyState::superDiceSecondsLeft(), 1800, 1);

    auto* popup =
        scene->getChildByName<LayerAsiaJourneyShopSuperDiceComplete>(LayerAsiaJourneyShopSuperDiceComplete::kNodeName);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getLocalZOrder(), 0);
    EXPECT_EQ(popup->titleText()->getString(), row(62));
    EXPECT_EQ(popup->textLabel()->getString(), row(21));
    EXPECT_EQ(popup->buttonLabel()->getString(), getStringById(48));
    // The first popup shows 12 dice only; the other 5 belong to the popup that follows it.
    const std::vector<std::string> shown = {expectedShown(kItemShuffle, 3), expectedShown(kItemLightning, 3),
                                            expectedShown(kItemJourneyDice, 12)};
    for (int i = 0; i < JourneyBoostComplete::kPictureSlots; ++i) {
        SCOPED_TRACE(i);
        engine::Node* slot = popup->pictureSlot(i);
        EXPECT_FLOAT_EQ(slot->getScaleX(), 0.6f);
        if (i < 3) {
            // The test stops here if the slot is not filled exactly once, because the next line
            // reads its first child.
            ASSERT_EQ(slot->getChildren().size(), 1u);
            EXPECT_EQ(shownBy(slot->getChildren()[0]), shown[static_cast<std::size_t>(i)]);
        } else {
            EXPECT_TRUE(slot->getChildren().empty());
        }
    }

    tilecore::testing::PostCounter checks("check_show_layer");
    engine::AudioEngine::clear();
    ASSERT_TRUE(press(popup->closeButton()));
    // A second touch during the closing must not start it again, so the closing sound is still
    // counted once.
    popup->onButtonTouch(popup->closeButton(), engine::TouchEventType::Ended);
    EXPECT_EQ(sounds("aad_abs_ghost"), 1);
    EXPECT_EQ(popup->timeline()->getStartFrame(), 80);
    // The dice popup comes only when the first one has gone, about 0.33 s after the press, so the
    // two are not seen together.
    advance(0.3);
    EXPECT_EQ(scene->getChildByName(LayerAsiaJourneyShopCompleteDice::kNodeName), nullptr);
    advance(0.05);
    EXPECT_EQ(scene->getChildByName(LayerAsiaJourneyShopSuperDiceComplete::kNodeName), nullptr);
    auto* dicePopup =
        scene->getChildByName<LayerAsiaJourneyShopCompleteDice>(LayerAsiaJourneyShopCompleteDice::kNodeName);
    ASSERT_NE(dicePopup, nullptr);
    EXPECT_EQ(dicePopup->getLocalZOrder(), 0);
    EXPECT_EQ(dicePopup->titleText()->getString(), row(62));
    EXPECT_EQ(dicePopup->textLabel()->getString(), row(32));
    EXPECT_EQ(dicePopup->buttonLabel()->getString(), getStringById(48));
    EXPECT_EQ(dicePopup->dicePicture()->getSpriteFrameName(), LayerAsiaJourneyShopCompleteDice::kSuperDicePicture);
    // Both buttons carry tag 0, so either of them closes the popup.
    EXPECT_EQ(dicePopup->okButton()->getTag(), 0);
    EXPECT_EQ(dicePopup->closeButton()->getTag(), 0);
    ASSERT_TRUE(press(dicePopup->closeButton()));
    advance(0.35);
    EXPECT_EQ(scene->getChildByName(LayerAsiaJourneyShopCompleteDice::kNodeName), nullptr);
    // Checked after both popups have closed, which would reveal dice granted again by showing
    // them.
    EXPECT_EQ(JourneyState::dice(), 19) << "17 dice in all, granted once";
    EXPECT_EQ(checks.count, 0) << "the popups sit over whatever screen is open";
}

// Each slot's goods, shown in the picture slots the offer uses; slot 45 shows and grants 5 of item 3.
TEST_F(JourneyShopsTest, EachOfferGrantsAndShowsItsGoods) {
    struct Case {
        int slot;
        std::vector<std::pair<GameItem, int>> goods;
        // Offers with three goods fill the picture slots from 0, and the two with four goods, 42
        // and 45, fill theirs from 3.
        int firstPicture;
    };
    const std::vector<Case> cases = {
        {40, {{kItemHint, 5}, {kItemRocket, 3}, {kItemJourneyDice, 5}}, 0},
        {41, {{kItemShuffle, 4}, {kItemLightning, 4}, {kItemJourneyDice, 9}}, 0},
        {42, {{kItemShuffle, 5}, {kItemRocket, 5}, {kItemPreLevel6, 5}, {kItemJourneyDice, 15}}, 3},
        {43, {{kItemPreLevel4, 2}, {kItemRocket, 2}, {kItemJourneyDice, 6}}, 0},
        {44, {{kItemShuffle, 3}, {kItemLightning, 3}, {kItemJourneyDice, 12}}, 0},
        {45, {{kItemShuffle, 5}, {kItemRocket, 4}, {kItemLightning, 5}, {kItemJourneyDice, 20}}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        engine::Scene* scene = runScene();
        // The list is indexed by item id. That works because the shuffle, the first one read, is
        // item 0.
        std::vector<int> before;
        for (int id = kItemShuffle; id <= kItemPreLevel6; ++id)
            before.push_back(ItemInventory::count(static_cast<GameItem>(id)));
        const int dice = JourneyState::dice();
        pay(c.slot);
        pass();
        std::vector<int> expected = before;
        // The dice of the second popup come with every offer, so they are the base to which the
        // listed dice are added: slot 40 gives 5 + 5, slot 45 gives 20 + 5.
        int expectedDice = dice + JourneyBoostComplete::kFollowUpDice;
        for (const auto& [item, count] : c.goods) {
            if (item == kItemJourneyDice)
                expectedDice += count;
            else
                expected[static_cast<std::size_t>(item)] += count;
        }
        std::vector<int> after;
        for (int id = kItemShuffle; id <= kItemPreLevel6; ++id)
            after.push_back(ItemInventory::count(static_cast<GameItem>(id)));
        // The whole range of items is compared, so an item granted without being in the offer's
        // list fails as well.
        EXPECT_EQ(after, expected);
        EXPECT_EQ(JourneyState::dice(), expectedDice);
        // Slots 40 to 42 belong to the extra coins and 43 to 45 to the super die, so one
        // comparison picks the popup, its text row and the boost.
        const bool superDie = c.slot >= 43;
        JourneyBoostComplete* popup =
            superDie ? static_cast<JourneyBoostComplete*>(scene->getChildByName<LayerAsiaJourneyShopSuperDiceComplete>(
                           LayerAsiaJourneyShopSuperDiceComplete::kNodeName))
                     : scene->getChildByName<LayerAsiaJourneyShopExtraCoinsComplete>(
                           LayerAsiaJourneyShopExtraCoinsComplete::kNodeName);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->textLabel()->getString(), row(superDie ? 21 : 20));
        for (std::size_t k = 0; k < c.goods.size(); ++k) {
            engine::Node* slot = popup->pictureSlot(c.firstPicture + static_cast<int>(k));
            ASSERT_EQ(slot->getChildren().size(), 1u) << k;
            EXPECT_EQ(shownBy(slot->getChildren()[0]), expectedShown(c.goods[k].first, c.goods[k].second)) << k;
        }
        EXPECT_NEAR(superDie ? JourneyState::superDiceSecondsLeft() : JourneyState::extraCoinsSecondsLeft(), 1800, 1);
        // A boost left running would carry over into the next case of the same shop, whose 1800 s
        // would then stack to 3600.
        setBoostEnd(Boost::SuperDice, 0);
        setBoostEnd(Boost::ExtraCoins, 0);
    }
}

// A popup made with a message outside its shop's three shows no goods.
TEST_F(JourneyShopsTest, APopupOfAnotherMessageShowsNoGoods) {
    // The shop's messages are 90 to 92, so 89 and 93 are the nearest values on either side, and 93
    // is the other shop's first.
    for (int message : {0, 89, 93}) {
        SCOPED_TRACE(message);
        // The message reaches the popup through this static, so it is set before the popup is
        // created.
        LayerAsiaJourneyShopExtraCoinsComplete::buyIndex = message;
        auto* popup = LayerAsiaJourneyShopExtraCoinsComplete::create();
        ASSERT_NE(popup, nullptr);
        // With no offer found, the popup is still made and its picture slots stay empty.
        EXPECT_EQ(popup->offer(), nullptr);
        for (int i = 0; i < JourneyBoostComplete::kPictureSlots; ++i)
            EXPECT_TRUE(popup->pictureSlot(i)->getChildren().empty());
    }
}

// After extra coins the open board shows the coins on its cells and the extra coins' shop goes; after a
// super die the board redraws and its shop stays. Without a board the popups still come.
TEST_F(JourneyShopsTest, ADeliveryUpdatesAnOpenBoardAndItsShop) {
    struct Case {
        const char* what;
        int slot;
        bool board;
    } cases[] = {
        {"extra coins on the board", 41, true},
        {"extra coins without a board", 42, false},
        {"super die on the board", 45, true},
        {"super die without a board", 43, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Scene* scene = runScene();
        FakeBoard* board = c.board ? openBoard(scene) : nullptr;
        const bool superDie = c.slot >= 43;
        JourneyBoostShop* shop = superDie ? static_cast<JourneyBoostShop*>(LayerAsiaJourneyShopSuperDice::open(scene))
                                          : JourneyExtraCoinsShop::open(scene);
        ASSERT_NE(shop, nullptr);
        platform::Device::instance().reset();
        // The slot is turned into a button index by taking off the shop's first slot: 41 - 40
        // presses button 1, and 45 - 43 presses button 2.
        ASSERT_TRUE(press(shop->buyButton(c.slot - shop->storeSlot(0))));
        // Message and slot differ by 50, so the purchase for slot 41 goes out as message 91.
        EXPECT_EQ(messages(50 + c.slot), 1);
        pay(c.slot);
        pass();
        // Expected in all four cases, since the popup goes on the scene and does not need a board.
        EXPECT_NE(scene->getChildByName(superDie ? LayerAsiaJourneyShopSuperDiceComplete::kNodeName
                                                 : LayerAsiaJourneyShopExtraCoinsComplete::kNodeName),
                  nullptr);
        EXPECT_EQ(superDiceShopOn(scene) != nullptr, superDie);
        EXPECT_EQ(extraCoinsShopOn(scene), nullptr);
        // Only the super die's shop is still open here. The extra coins' shop has been taken off
        // the scene, so its pointer is not used again.
        if (superDie) {
            EXPECT_FALSE(shop->isPurchasing());
        }
        if (board) {
            // Each boost has its own update of the board, and the other counter must stay at 0, so
            // a board told to do both would fail.
            EXPECT_EQ(board->coinShows, superDie ? 0 : 1);
            EXPECT_EQ(board->refreshes, superDie ? 1 : 0);
        }
    }
}

// The scripted player finds the buttons and every layout holds the children its screen looks up.
TEST_F(JourneyShopsTest, EveryLayoutHoldsTheChildrenItsScreenLooksUp) {
    for (int language : {0, 1}) {
        engine::SettingsStore::instance().setInt("exciting_index", language);
        engine::Scene* scene = runScene();
        FakeBoard* board = openBoard(scene);
        EXPECT_NE(board->superDice(), nullptr);
        EXPECT_NE(board->extraCoins(), nullptr);
        EXPECT_NE(LayerAsiaJourneyShopSuperDice::create(), nullptr);
        EXPECT_NE(JourneyExtraCoinsShop::create(), nullptr);
        // The message chooses the offer, and with it the goods and the picture slots, so all three
        // are built to reach each arrangement.
        for (int message : {90, 91, 92}) {
            LayerAsiaJourneyShopExtraCoinsComplete::buyIndex = message;
            EXPECT_NE(LayerAsiaJourneyShopExtraCoinsComplete::create(), nullptr);
        }
        for (int message : {93, 94, 95}) {
            LayerAsiaJourneyShopSuperDiceComplete::buyIndex = message;
            EXPECT_NE(LayerAsiaJourneyShopSuperDiceComplete::create(), nullptr);
        }
        EXPECT_NE(LayerAsiaJourneyShopCompleteDice::create(), nullptr);
    }
    // An icon's timeline is loaded apart from its nodes, so a board that opens does not yet prove
    // that the timeline is there.
    for (int id : {AsiaJourneySuperDice::kTimelineLayoutId, AsiaJourneyExtraCoins::kTimelineLayoutId}) {
        engine::Timeline* timeline = engine::Layout::loadTimeline(nameOf(id));
        ASSERT_NE(timeline, nullptr);
    }
    // The count is read after both languages and every popup, so a single failed lookup in any of
    // them shows up here.
    EXPECT_EQ(engine::Layout::strictFailures(), 0);
}

}  // namespace
