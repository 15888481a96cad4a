// The magical sale: its stored progress, the layer that pours won stars into its bar and raises the
// bonus, the purchase of its bundle, its map icon, the stars of a won level, and a run of the sale
// from its start by the schedule to its purchase.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/scripted_player.h"
#include "engine/director.h"
#include "engine/audio.h"
#include "engine/effects.h"
#include "engine/layout.h"
#include "engine/settings_store.h"
#include "engine/widgets.h"
#include "game/inventory/coin_wallet.h"
#include "game/inventory/item_inventory.h"
#include "game/map/main_map_scene.h"
#include "game/map/map_event_icon.h"
#include "game/map/play_scene.h"
#include "game/map/purchase_aware_scene.h"
#include "game/minigames/node_tournament_countdown.h"
#include "game/puzzle/layer_level_win.h"
#include "game/puzzle/layer_mahjong_game.h"
#include "game/services/activity_schedule_loader.h"
#include "game/services/coin_store.h"
#include "game/services/native_callbacks.h"
#include "game/services/game_clock.h"
#include "game/services/text_formatter.h"
#include "game/services/text_service.h"
#include "game/shop/magical_sale_icon.h"
#include "game/shop/magical_sale_layer.h"
#include "game/shop/piggy_bank_layer.h"
#include "platform/device.h"
#include "tests/game/inventory/inventory_test_support.h"
#include "tests/game/puzzle/puzzle_test_support.h"
#include "tests/support/map_test_support.h"
#include "tests/support/screen_test_support.h"
#include "tests/support/test_doubles.h"

namespace {

using tilecore::testing::playedFiles;
using tilecore::testing::PostCounter;
using tilecore::testing::PuzzleTest;
using M = MagicalSaleLayer;

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }
std::string nameOf(int id) { return getNameTableString(id); }
std::string row(int r) { return TextFormatter::getCsvString(M::kTextTable, r); }
platform::Device& device() { return platform::Device::instance(); }

// Looks at the files reported since the last AudioEngine::clear(); a loop that expects one sound
// per pass has to clear between passes.
int timesPlayed(const std::string& cue) {
    const auto files = playedFiles();
    return static_cast<int>(std::count(files.begin(), files.end(), "light/" + cue + ".ogg"));
}

bool tapOn(engine::Node* node) { return node && engine::Director::instance().tap(node->worldPosition()); }

// The frame at which a lit star rests. The lighting animation itself ends at frame 336, so a star
// that has just finished it and not yet been set to its resting frame does not count as lit.
constexpr int kStarLit = 361;

class MagicalSaleTest : public PuzzleTest {
protected:
    void SetUp() override {
        PuzzleTest::SetUp();
        LevelStore::setCurrentLevel(31);
        // With step 2 as the single step of the map's chain, no other screen can open on the map
        // in place of the sale.
        tilecore::testing::keepOnlyChainSteps({2});
        store().setBool("complete_pet_4", true);
        // The bank's period has just ended, so no save screen comes before the level-complete screen.
        store().setDouble(PiggyBankLayer::kEndTimeKey, static_cast<double>(secondsNow()) - 1);
        runningSale(100000);
    }
    static void runningSale(int secondsLeft) { tilecore::testing::openEventWindow<M>(secondsLeft); }
    static void progress(const std::string& text) { tilecore::testing::storeEventConfig<M>(text); }
    static std::string stored() { return tilecore::testing::storedEventConfig<M>(); }

    // The sale's layer on a scene that delivers purchases, as the map's layer switch adds it.
    M* open() {
        // Built once and reused, so several layers can follow one another on the same scene. After
        // a restart the pointer has to be set to null before the next call, or the layer would be
        // added to a scene that is gone.
        if (!deliveringScene_) {
            deliveringScene_ = PurchaseAwareScene::create();
            engine::Director::instance().runWithScene(deliveringScene_);
            frame();
        }
        M* layer = M::create();
        if (layer) deliveringScene_->addChild(layer, 0, nameOf(M::kNameId));
        return layer;
    }
    // Both conditions are needed: a star whose animation is still running is not lit yet, even if
    // it passes the resting frame.
    static bool lit(M* layer, int k) {
        return layer->starTimeline(k)->getCurrentFrame() == kStarLit && !layer->starTimeline(k)->isPlaying();
    }
    static int litStars(M* layer) {
        int n = 0;
        // Stars are numbered from 1, one for each level reached, so level 2 means that stars 1 and
        // 2 are lit.
        for (int k = 1; k <= M::kStarSlots; ++k) n += lit(layer, k);
        return n;
    }
    // Gives the index of the visible state, -1 when none is visible and -2 when two or more are.
    // Comparing the result with the level thus also proves that no second state shows at the same
    // time. States start at 0, unlike the stars.
    static int shownState(M* layer) {
        int shown = -1;
        for (int i = 0; i <= M::kTopLevel; ++i)
            if (layer->stateNode(i)->isVisible()) shown = shown == -1 ? i : -2;
        return shown;
    }

    // No time passes here beyond what runMap() takes, so the caller chooses how long the chain and
    // the icon run before it looks.
    MainMapScene* enterMap(int from) {
        return tilecore::testing::runMap(from, &kept_);
    }
    static M* saleOn(engine::Node* scene) {
        return scene ? dynamic_cast<M*>(scene->getChildByName(nameOf(M::kNameId))) : nullptr;
    }

    PurchaseAwareScene* deliveringScene_ = nullptr;
    std::vector<engine::Ref<MainMapScene>> kept_;
};

// --- the stored progress

TEST_F(MagicalSaleTest, TheStoredProgressReadsInItsRangesWithALogLine) {
    // The text holds the level, the stars in the bar, the stars waiting and the marker of the
    // chain's last showing. The level ends at 4 and the bar at 3; no entry goes below 0. In
    // "3*7*2*-1" the 7 becomes 3 and the -1 becomes 0, which makes two warnings.
    struct Case {
        const char* text;
        int level, bar, pending, bonus;
        int warnings;
    } cases[] = {
        {"2*1*5*0", 2, 1, 5, 120, 0},
        {"9*-4*-2*1", 4, 0, 0, 210, 3},
        {"3*7*2*-1", 3, 3, 2, 150, 2},
        {"4", 0, 0, 0, 0, 0},
        {"", 0, 0, 0, 0, 0},
        {"1*x*2", 1, 0, 2, 60, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Empties the log before the text is stored, so the count covers this case alone.
        engine::Log::clearHistory();
        progress(c.text);
        EXPECT_EQ(M::level(), c.level);
        EXPECT_EQ(M::barStars(), c.bar);
        EXPECT_EQ(M::pendingStars(), c.pending);
        // The bonus is looked up by level, 60, 120, 150 and 210 percent for levels 1 to 4, and it
        // does not grow in equal steps.
        EXPECT_EQ(M::bonusPercent(M::level()), c.bonus);
        EXPECT_EQ(tilecore::testing::warningsAbout("magical sale: stored"), c.warnings);
        // Texts shorter than four entries are filled up. A lone "4" reads as level 0, while
        // "1*x*2" keeps its level 1 and its two waiting stars and takes 0 for the entry that is
        // not a number.
        EXPECT_EQ(M::configs.size(), 4u);
    }
}

TEST_F(MagicalSaleTest, TheChainShowsTheSaleOncePerLevelAndNotBeforeTheBarWouldFill) {
    progress("2*0*3*2");
    EXPECT_TRUE(M::shouldShow());
    // Stores the level after the current one as the marker: at level 2 it becomes 3. The sale
    // stays away until the level has caught up, however many stars are waiting.
    M::markShown();
    EXPECT_EQ(stored(), "2*0*3*3");
    EXPECT_FALSE(M::shouldShow()) << "not again before the level reaches 3";
    M::setLevel(3);
    EXPECT_TRUE(M::shouldShow());

    // The chain wants a full bar of three. With an empty bar, two waiting stars make 2, one too
    // few; with one star in the bar the same two make 3 and the sale is due.
    progress("0*0*2*0");
    EXPECT_FALSE(M::shouldShow()) << "two stars do not fill an empty bar";
    progress("0*1*2*0");
    EXPECT_TRUE(M::shouldShow());
}

// --- the layer

// Each run pours the waiting stars in, lights the next star and raises the bonus by one level; the new
// state is stored the moment the layer opens.
TEST_F(MagicalSaleTest, OpeningWithStarsWaitingRaisesTheLevelByOne) {
    // One opening gives one level, whatever the number of stars. Two stars are enough to raise it
    // although the bar stops at 2/3, and of five stars the two that do not fit are dropped. Only a
    // bar that was already full leaves the waiting stars for the next opening.
    struct Case {
        const char* what;
        const char* before;
        std::string barAfterOneSecond;
        const char* after;
        int level;
        std::string bonus;
    } cases[] = {
        {"pending 2 with an empty bar", "0*0*2*0", "2/3", "1*0*0*0", 1, "60%"},
        {"pending 5 fills the bar; none are kept", "1*0*5*1", "3/3", "2*0*0*1", 2, "120%"},
        {"one star tops up a bar of two", "2*2*1*2", "3/3", "3*0*0*2", 3, "150%"},
        {"a bar stored full takes none of the waiting stars", "1*3*2*1", "3/3", "2*0*2*1", 2, "120%"},
        {"the last level", "3*0*3*3", "3/3", "4*0*0*3", 4, "210%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        progress(c.before);
        M* layer = open();
        ASSERT_NE(layer, nullptr);
        // The store already holds the new level while the screen still shows the old one. The
        // checks up to the next advance() pin down this difference: the stars on the screen number
        // one less than the stored level.
        EXPECT_EQ(stored(), c.after) << "stored as the layer opens";
        EXPECT_TRUE(layer->isProgressRunning());
        EXPECT_EQ(litStars(layer), c.level - 1) << "the new star is not lit yet";
        advance(1.0);
        EXPECT_EQ(layer->barLabel()->getString(), c.barAfterOneSecond);
        // Six seconds in all. The last step of the show comes a little after 5 s, so everything
        // has settled by now.
        advance(5.0);
        EXPECT_FALSE(layer->isProgressRunning());
        EXPECT_EQ(litStars(layer), c.level);
        EXPECT_EQ(layer->percentLabel()->getString(), c.bonus);
        EXPECT_TRUE(layer->bonusGroup()->isVisible());
        // The bar empties again after every level, also when it had stopped at 2/3.
        EXPECT_EQ(layer->barLabel()->getString(), "0/3");
        EXPECT_FLOAT_EQ(layer->bar()->getPercent(), 0);
        EXPECT_EQ(shownState(layer), c.level);
        // The bundle can be bought at level 4 alone. At that level the progress group gives way to
        // the closing text.
        EXPECT_EQ(layer->buyButton()->isEnabled(), c.level == 4);
        EXPECT_EQ(layer->progressGroup()->isVisible(), c.level < 4);
        EXPECT_EQ(layer->closingText()->isVisible(), c.level == 4);
        EXPECT_EQ(stored(), c.after);
        layer->removeFromParent();
    }
}

TEST_F(MagicalSaleTest, TheSequencePoursFillsLightsAndShowsTheBonusOnItsBeat) {
    progress("0*0*3*0");
    M* layer = open();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->barLabel()->getString(), "0/3");
    EXPECT_FALSE(layer->bonusGroup()->isVisible()) << "no bonus at level 0";
    EXPECT_EQ(layer->percentLabel()->getString(), "0%");
    // The bar starts to move at 0.5 s and takes half a second. It is still empty at 0.45 s,
    // part-way at 0.75 s and full at 1.05 s, when the star's sound and animation have begun.
    advance(0.45);
    EXPECT_FLOAT_EQ(layer->bar()->getPercent(), 0);
    advance(0.3);
    EXPECT_GT(layer->bar()->getPercent(), 0);
    EXPECT_LT(layer->bar()->getPercent(), 100) << "the bar moves in half a second";
    EXPECT_EQ(timesPlayed("aad_tow_those"), 0);
    advance(0.3);
    EXPECT_FLOAT_EQ(layer->bar()->getPercent(), 100);
    EXPECT_EQ(layer->barLabel()->getString(), "3/3");
    EXPECT_EQ(timesPlayed("aad_tow_those"), 1);
    EXPECT_TRUE(layer->starTimeline(1)->isPlaying());
    EXPECT_EQ(layer->starTimeline(1)->getEndFrame(), 336);
    EXPECT_TRUE(layer->starParticle(1)->isActive());
    EXPECT_FALSE(layer->starParticle(2)->isActive());

    // The effect 3.33 s after the star, the bonus 0.43 s later, its value 0.17 s after that.
    advance(3.25);
    EXPECT_EQ(layer->getChildByName("magicalSaleEffect"), nullptr);
    advance(0.1);
    engine::Node* effect = layer->getChildByName("magicalSaleEffect");
    ASSERT_NE(effect, nullptr);
    EXPECT_FLOAT_EQ(effect->getScale(), 1.3f);
    EXPECT_EQ(effect->getPosition(), engine::Vec2(200, 640));
    EXPECT_FALSE(layer->bonusGroup()->isVisible());
    advance(0.43);
    EXPECT_TRUE(layer->bonusGroup()->isVisible());
    EXPECT_EQ(layer->timeline()->getEndFrame(), 130);
    // The bonus group appears with the old value and changes it a moment later, so "0%" is right
    // at this point.
    EXPECT_EQ(layer->percentLabel()->getString(), "0%");
    advance(0.17);
    EXPECT_EQ(layer->percentLabel()->getString(), "60%");
    EXPECT_EQ(timesPlayed("aad_pol_computer"), 1);
    EXPECT_FALSE(layer->endParticle()->isActive());
    advance(0.5);
    EXPECT_TRUE(layer->endParticle()->isActive());
    EXPECT_EQ(layer->barLabel()->getString(), "0/3");
    EXPECT_TRUE(lit(layer, 1));
    // Brings the time to 7.1 s. The effect began near 4.33 s and lasts 1.55 s, so it has been gone
    // since about 5.9 s.
    advance(1.6);
    EXPECT_EQ(layer->getChildByName("magicalSaleEffect"), nullptr) << "the effect goes after 1.55 s";
}

TEST_F(MagicalSaleTest, AtLevel4NothingPlaysAndTheOfferCanBeBought) {
    // Six waiting stars would start a run at any lower level. At the top there is nothing left to
    // raise, so the stars are neither poured nor dropped and the text stays as it was.
    progress("4*0*6*4");
    M* layer = open();
    ASSERT_NE(layer, nullptr);
    EXPECT_FALSE(layer->isProgressRunning());
    EXPECT_EQ(stored(), "4*0*6*4") << "the waiting stars stay";
    EXPECT_TRUE(layer->buyButton()->isEnabled());
    EXPECT_EQ(layer->percentLabel()->getString(), "210%");
    EXPECT_EQ(litStars(layer), 4);
    EXPECT_EQ(shownState(layer), 4);
    EXPECT_TRUE(layer->closingText()->isVisible());
    EXPECT_FALSE(layer->progressGroup()->isVisible());
    EXPECT_EQ(layer->closingText()->getString(), row(24));

    // A stored level above 4 reads as 4.
    layer->removeFromParent();
    progress("7*0*1*0");
    layer = open();
    ASSERT_NE(layer, nullptr);
    EXPECT_FALSE(layer->isProgressRunning());
    EXPECT_TRUE(layer->buyButton()->isEnabled());
    EXPECT_EQ(layer->percentLabel()->getString(), "210%");
}

// What a run decides is stored when the layer opens: a close, a second layer or a kill part-way
// through never raises the level twice and never loses the stars.
TEST_F(MagicalSaleTest, AClosePartWayThroughNeverRaisesTheLevelTwice) {
    // The times fall into different parts of the show: before the bar moves, while it moves, twice
    // during the star's animation, and between the appearance of the bonus and the change of its
    // value.
    for (double closeAt : {0.2, 0.7, 1.2, 3.0, 4.8}) {
        SCOPED_TRACE(closeAt);
        progress("1*0*5*1");
        M* layer = open();
        ASSERT_NE(layer, nullptr);
        advance(closeAt);
        PostCounter checks("check_show_layer");
        ASSERT_TRUE(tapOn(layer->closeButton()));
        // Closing stops the steps still to come. Without that they would go on working on the
        // layer while it plays its closing frames.
        EXPECT_FALSE(layer->isProgressRunning()) << "the show stops where it is";
        EXPECT_EQ(layer->timeline()->getStartFrame(), 160);
        EXPECT_EQ(layer->timeline()->getEndFrame(), 180);
        // A second press during the closing must not count, or check_show_layer would be posted
        // twice. The closing is 20 frames, about 0.33 s, so the layer is gone after the half
        // second that follows.
        tapOn(layer->closeButton());
        advance(0.5);
        EXPECT_EQ(checks.count, 1);
        EXPECT_EQ(saleOn(deliveringScene_), nullptr);
        EXPECT_EQ(timesPlayed("aad_abs_ghost"), 1);
        // The closing sound is expected once per pass, so the list has to be empty before the next
        // one.
        engine::AudioEngine::clear();
        EXPECT_EQ(stored(), "2*0*0*1");

        layer = open();
        ASSERT_NE(layer, nullptr);
        // No stars are waiting any more, so the second layer opens at rest with the level the
        // first one stored: both stars lit and the bonus at 120%, without any time passing.
        EXPECT_FALSE(layer->isProgressRunning());
        EXPECT_EQ(litStars(layer), 2);
        EXPECT_EQ(layer->percentLabel()->getString(), "120%");
        advance(6.0);
        EXPECT_EQ(stored(), "2*0*0*1");
        layer->removeFromParent();
    }
}

TEST_F(MagicalSaleTest, AKillPartWayThroughKeepsTheRaisedLevel) {
    useMemoryDisk();
    progress("0*1*4*0");
    ASSERT_NE(open(), nullptr);
    // Part-way through the show: the bar is full, but the bonus has not appeared. The time also
    // lets the settings written at the opening reach the disk.
    advance(1.5);
    const auto disk = committedSettings();
    // Goes on from the disk alone. Had the level been stored at the end of the show, it would read
    // 0 here, and the stars would still be waiting.
    restartOn(disk);
    deliveringScene_ = nullptr;
    EXPECT_EQ(M::level(), 1);
    EXPECT_EQ(M::pendingStars(), 0);
    EXPECT_EQ(M::barStars(), 0);
    M* layer = open();
    ASSERT_NE(layer, nullptr);
    EXPECT_FALSE(layer->isProgressRunning());
    EXPECT_EQ(M::level(), 1);
}

TEST_F(MagicalSaleTest, HeadlinesAndTextsComeFromTheSalesTable) {
    // No stars wait, so no show runs while the texts are compared and the level stays 0.
    progress("0*0*0*0");
    for (int language : {0, 3}) {
        SCOPED_TRACE(language);
        selectLanguage(language);
        M* layer = open();
        ASSERT_NE(layer, nullptr);
        engine::Node* panel = layer->panel();
        auto text = [panel](int id) { return engine::Layout::child<engine::Text>(panel, nameOf(id)); };
        // Language 0 has its headline as a picture, the others as text. The text is filled in
        // either way, so its content is checked in both passes.
        EXPECT_EQ(engine::Layout::child(panel, nameOf(8))->isVisible(), language == 0);
        EXPECT_EQ(text(221)->isVisible(), language != 0);
        EXPECT_EQ(text(221)->getString(), row(20));
        EXPECT_EQ(text(232)->getString(), row(21));
        EXPECT_EQ(engine::Layout::childByPath<engine::Text>(panel, "bonusGroup/bonusInner/offerCaption")->getString(),
                  row(22));
        EXPECT_EQ(engine::Layout::childByPath<engine::Text>(panel, "progress/claimLabel")->getString(), row(23));
        EXPECT_FALSE(layer->buyButton()->isEnabled()) << "not before level 4";
        layer->removeFromParent();
    }
}

TEST_F(MagicalSaleTest, TheCountdownShowsTheTimeLeftEverySecond) {
    // 90061 seconds are 25 hours, 1 minute and 1 second, so the countdown is also tried with more
    // than a day left.
    runningSale(90061);
    progress("0*0*0*0");
    M* layer = open();
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(layer->countdown(), nullptr);
    ASSERT_NE(layer->countdown()->label(), nullptr);
    EXPECT_EQ(layer->countdown()->label()->getString(), formatCountdown(90061));
    advance(1.0);
    EXPECT_EQ(layer->countdown()->label()->getString(), formatCountdown(90060));
}

// --- the purchase

TEST_F(MagicalSaleTest, BuySendsTheMessageOnceAndTheDeliveryGrantsShowsThanksAndStartsOver) {
    progress("4*0*2*4");
    M* layer = open();
    ASSERT_NE(layer, nullptr);
    device().clearRecords();
    ASSERT_TRUE(tapOn(layer->buyButton()));
    EXPECT_EQ(device().messages(), std::vector<int>{80});
    EXPECT_EQ(timesPlayed("aad_far_if"), 1);
    tapOn(layer->buyButton());
    // A refresh at level 4 would normally enable the button. The lock has to win over the level
    // until the delivery arrives, or a second request would go out.
    layer->refresh();
    tapOn(layer->buyButton());
    EXPECT_EQ(device().messages(), std::vector<int>{80}) << "locked until delivered";
    EXPECT_FALSE(layer->buyButton()->isEnabled());

    const int coins = CoinWallet::balance();
    std::vector<int> before;
    for (GameItem item : {kItemRocket, kItemShuffle, kItemPreLevel5, kItemPreLevel4, kItemPreLevel6})
        before.push_back(ItemInventory::count(item));
    CoinStore::setItemBought(M::kStoreSlot, true);
    // Two payments for the same slot are waiting at once. The scene delivers them one after the
    // other: the first second brings one bundle, the next second brings the other.
    CoinStore::setItemBought(M::kStoreSlot, true);
    advance(1.0);
    // One bundle is 170000 coins and 3 of each of five items. The second loop goes through the
    // items in the order of the first, since the counts taken before are matched by position.
    EXPECT_EQ(CoinWallet::balance(), coins + 170000);
    int i = 0;
    for (GameItem item : {kItemRocket, kItemShuffle, kItemPreLevel5, kItemPreLevel4, kItemPreLevel6})
        EXPECT_EQ(ItemInventory::count(item), before[static_cast<std::size_t>(i++)] + 3) << item;
    // The delivery starts the sale over. The two waiting stars and the chain's marker go with the
    // level, so the next round begins from nothing.
    EXPECT_EQ(stored(), "0*0*0*0");
    EXPECT_FALSE(layer->isBuyLocked());
    // The lock is gone, and what keeps the button off now is the level.
    EXPECT_FALSE(layer->buyButton()->isEnabled()) << "level 0 again";
    EXPECT_TRUE(layer->progressGroup()->isVisible());
    EXPECT_FALSE(layer->bonusGroup()->isVisible());
    EXPECT_EQ(litStars(layer), 0);
    EXPECT_EQ(shownState(layer), 0);

    auto* thanks = deliveringScene_->getChildByName<LayerMagicalSaleComplete>(LayerMagicalSaleComplete::kNodeName);
    ASSERT_NE(thanks, nullptr);
    EXPECT_EQ(engine::Layout::child<engine::Text>(thanks->okButton(), "Text")->getString(), row(3));
    EXPECT_EQ(engine::Layout::child<engine::Text>(thanks->panel(), nameOf(221))->getString(), row(4));

    // A second bundle paid for at once is granted too; the thanks stay one.
    advance(1.0);
    EXPECT_EQ(CoinWallet::balance(), coins + 2 * 170000);
    // Counted over all children because a lookup by name would find the first popup and miss a
    // second.
    int popups = 0;
    for (engine::Node* child : deliveringScene_->getChildren())
        popups += dynamic_cast<LayerMagicalSaleComplete*>(child) != nullptr;
    EXPECT_EQ(popups, 1);

    // The thanks close without moving the chain on.
    advance(0.5);
    PostCounter checks("check_show_layer");
    engine::AudioEngine::clear();
    ASSERT_TRUE(tapOn(thanks->okButton()));
    EXPECT_EQ(thanks->timeline()->getEndFrame(), 100);
    advance(0.4);
    EXPECT_EQ(deliveringScene_->getChildByName(LayerMagicalSaleComplete::kNodeName), nullptr);
    // The sale layer is still open under the thanks, so the chain must not go on yet.
    EXPECT_EQ(checks.count, 0);
    EXPECT_EQ(timesPlayed("aad_abs_ghost"), 1);
}

// --- the map

TEST_F(MagicalSaleTest, TheIconShowsWhileTheSaleRunsAndItsSparkleFollowsTheMarker) {
    for (int left : {0, -50}) {
        SCOPED_TRACE(left);
        store().setDouble(M::kEndTimeKey, static_cast<double>(secondsNow()) + left);
        // The end time is also held in a static. Setting it back to -1 with the new stored value
        // makes the sale go by the store and not by the time that SetUp set.
        M::endTime = -1;
        MainMapScene* map = enterMap(kEnterAfterStartUp);
        auto* icon = dynamic_cast<MapEventIcon*>(map->controllerOf(MagicalSaleIcon::kNodeNameId));
        ASSERT_NE(icon, nullptr);
        EXPECT_FALSE(icon->iconNode()->isVisible());
        engine::Director::instance().reset();
        kept_.clear();
    }

    runningSale(172800);
    progress("0*0*2*0");
    MainMapScene* map = enterMap(kEnterAfterStartUp);
    auto* icon = dynamic_cast<MapEventIcon*>(map->controllerOf(MagicalSaleIcon::kNodeNameId));
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->iconNode()->isVisible());
    EXPECT_EQ(icon->countdownLabel()->getString(), formatCountdown(172800));
    EXPECT_TRUE(icon->timeline()->isPlaying());
    EXPECT_EQ(icon->timeline()->getEndFrame(), 180);

    engine::Node* marker = engine::Layout::child(icon->button(), nameOf(MagicalSaleIcon::kMarkerId));
    engine::Node* holder = engine::Layout::child(icon->button(), nameOf(MagicalSaleIcon::kSparkHolderId));
    auto* spark = holder->getChildByName<engine::ParticleSystem>(MagicalSaleIcon::kSparkName);
    ASSERT_NE(spark, nullptr);
    EXPECT_EQ(spark->getFileName(), "ok/juic_finalization.plist");
    // The marker moves at most 2 points a frame; the sparkle is placed before the frame's animation
    // step, so it trails by that much at most.
    for (double step : {0.25, 0.5, 1.5}) {
        SCOPED_TRACE(step);
        advance(step);
        const engine::Vec2 gap = spark->worldPosition() - marker->worldPosition();
        EXPECT_LE(std::abs(gap.x) + std::abs(gap.y), 2.5f) << "every frame on the marker";
        EXPECT_TRUE(spark->isVisible());
    }
    advance(0.4);  // frame 159 of the loop: the marker is hidden
    EXPECT_FALSE(marker->isVisible());
    EXPECT_FALSE(spark->isVisible());
    EXPECT_EQ(icon->countdownLabel()->getString(), formatCountdown(172800 - 2));

    // A tap opens the sale, which pours the two waiting stars although the chain would not show it.
    EXPECT_FALSE(M::shouldShow());
    engine::AudioEngine::clear();
    ASSERT_TRUE(tapOn(icon->button()));
    EXPECT_EQ(timesPlayed("aad_far_if"), 1);
    M* sale = saleOn(map);
    ASSERT_NE(sale, nullptr);
    // The sale is asked for a second time while it is open, and this must not add another layer.
    MainMapScene::showLayer(kLayerMagicalSale);
    int sales = 0;
    for (engine::Node* child : map->getChildren()) sales += dynamic_cast<M*>(child) != nullptr;
    EXPECT_EQ(sales, 1) << "never open twice";
    advance(1.0);
    EXPECT_EQ(sale->barLabel()->getString(), "2/3");
    EXPECT_EQ(M::level(), 1);
    advance(5.0);
    EXPECT_TRUE(lit(sale, 1));
    EXPECT_EQ(sale->percentLabel()->getString(), "60%");
    PostCounter checks("check_show_layer");
    ASSERT_TRUE(tapOn(sale->closeButton()));
    advance(0.4);
    EXPECT_EQ(checks.count, 1) << "a layer the icon opened lets the chain go on";
}

// --- stars of a won level

TEST_F(MagicalSaleTest, AWonLevelsStarsWaitForTheSaleOnlyWhileItRuns) {
    struct Case {
        const char* what;
        int secondsLeft;
        int pendingAfter;
    } cases[] = {{"running", 100000, 5}, {"a few seconds left", 5, 5}, {"just ended", 0, 2}, {"long over", -90000, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        runningSale(c.secondsLeft);
        // One star in the bar and two waiting. A won level adds 3, so 5 wait while the sale runs
        // and 2 stay once it has ended, even if it ended this very second.
        progress("0*1*2*0");
        // A board of two tiles that match: tapping both wins the level.
        LayerMahjongGame* game = board(40, {{0, 0, 0}, {3, 0, 0}}, {5, 5});
        ASSERT_NE(game, nullptr);
        tap(game->tiles()[0].get());
        tap(game->tiles()[1].get());
        // Gives the win screen 120 frames, two seconds, to appear and stops as soon as it does.
        // The check after the loop tells a screen that came from a time that ran out.
        for (int f = 0; f < 120 && !game->getChildByName(nameOf(LayerMahjongGame::kLevelWinNameId)); ++f) frame();
        ASSERT_NE(game->getChildByName(nameOf(LayerMahjongGame::kLevelWinNameId)), nullptr);
        advance(0.5);
        EXPECT_EQ(M::pendingStars(), c.pendingAfter);
        // The window is not the chain's business: stars still waiting at the end keep it due.
        EXPECT_TRUE(M::shouldShow());
        game->removeFromParent();
        advance(0.1);
        engine::Director::instance().reset();
    }
}

// The schedule starts the sale at level 31; four won levels take it to its last level, one step on each
// return to the map, and the bundle is bought.
TEST_F(MagicalSaleTest, FromTheSchedulesStartThroughFourWinsToThePurchase) {
    // Takes back the running sale that SetUp opened, in the store and in the static. Only the
    // schedule can start the sale from here on.
    store().remove(M::kEndTimeKey);
    M::endTime = -1;
    // The other activities of the rotation ended a moment ago and cool down, so the sale has room.
    for (int type = 1; type < ActivityScheduleLoader::kTypeCount; ++type)
        if (type != static_cast<int>(EActivitiesType::MagicalSale))
            store().setDouble(ActivityScheduleLoader::endTimeKey(static_cast<EActivitiesType>(type)),
                              static_cast<double>(secondsNow()) - 1);
    MainMapScene* map = enterMap(kEnterAfterStartUp);
    ASSERT_NE(map, nullptr);
    // A full window left and a cleared progress show that the sale has just been started and was
    // not carried over.
    EXPECT_EQ(M::secondsLeft(), M::kWindowSeconds);
    EXPECT_EQ(stored(), "0*0*0*0");
    advance(1.0);
    EXPECT_EQ(saleOn(map), nullptr) << "nothing waits yet";
    // Each return to the map makes a new one; this one goes with the first level.
    kept_.clear();

    const std::string winName = nameOf(LayerMahjongGame::kLevelWinNameId);
    for (int win = 1; win <= 4; ++win) {
        SCOPED_TRACE(win);
        // Wins 1 to 4 are played on levels 31 to 34. Each level is written just before it is
        // played, with a board of two tiles.
        const int level = 30 + win;
        writeLevel(level, {{0, 0, 0}, {3, 0, 0}});
        writeStoredInt("game_stage", level);
        PlayScene* play = PlayScene::create();
        ASSERT_NE(play, nullptr);
        engine::Director::instance().runWithScene(play);
        ScriptedPlayer player;
        LayerLevelWin* screen = nullptr;
        // Allows up to 3600 frames, one minute. The game can still be null in the first frames, so
        // both the player's step and the search for the win screen check it.
        for (int f = 0; f < 60 * 60 && !screen; ++f) {
            if (play->game()) player.step(*play->game());
            frame();
            screen = play->game() ? dynamic_cast<LayerLevelWin*>(play->game()->getChildByName(winName)) : nullptr;
        }
        ASSERT_NE(screen, nullptr);
        advance(0.5);
        // Exactly 3 and not a growing number: the previous opening of the sale took the stars of
        // the win before.
        EXPECT_EQ(M::pendingStars(), 3) << "a won level adds 3 stars";
        ASSERT_TRUE(tapOn(screen->nextButton()));

        // Back on the map the chain opens the sale.
        M* sale = nullptr;
        double waited = 0;
        // The time the change of scene and the chain take is not fixed here, so the loop looks at
        // the running scene after every frame, for up to 5 seconds.
        for (; waited < 5 && !sale; waited += 1.0 / 60) {
            frame();
            sale = saleOn(engine::Director::instance().getRunningScene());
        }
        ASSERT_NE(sale, nullptr);
        // The level is raised as the layer opens, before any of the show has played. Three stars
        // fill an empty bar exactly, so each win is worth one level.
        EXPECT_EQ(M::level(), win);
        advance(1.0);
        EXPECT_EQ(sale->barLabel()->getString(), "3/3");
        advance(5.0);
        EXPECT_EQ(litStars(sale), win);
        // Indexed by the win, which starts at 1, so the first entry is never used.
        const char* bonus[] = {"", "60%", "120%", "150%", "210%"};
        EXPECT_EQ(sale->percentLabel()->getString(), bonus[win]);
        EXPECT_EQ(sale->buyButton()->isEnabled(), win == 4);
        // The first three rounds end with the sale closed and the next level; only the fourth, at
        // level 4, goes on to the purchase.
        if (win < 4) {
            ASSERT_TRUE(tapOn(sale->closeButton()));
            advance(0.5);
            continue;
        }

        device().clearRecords();
        ASSERT_TRUE(tapOn(sale->buyButton()));
        EXPECT_EQ(device().messages(), std::vector<int>{80});
        const int coins = CoinWallet::balance();
        const GameItem bundle[] = {kItemRocket, kItemShuffle, kItemPreLevel5, kItemPreLevel4, kItemPreLevel6};
        std::vector<int> before;
        for (GameItem item : bundle) before.push_back(ItemInventory::count(item));
        // Here the payment takes the way through the device: the callbacks are registered, the
        // device reports the purchase, and waitIdle() lets it finish before the frames in which
        // the scene delivers. The other purchase test marks the slot as bought directly.
        registerNativeCallbacks();
        device().completePurchase(M::kStoreSlot);
        device().waitIdle();
        advance(1.0);
        EXPECT_EQ(CoinWallet::balance(), coins + 170000);
        for (std::size_t i = 0; i < std::size(bundle); ++i)
            EXPECT_EQ(ItemInventory::count(bundle[i]), before[i] + 3) << bundle[i];
        EXPECT_EQ(M::level(), 0);
        EXPECT_FALSE(sale->buyButton()->isEnabled());
        // On the map the thanks are added to the running scene, beside the sale layer, which stays
        // open at level 0.
        EXPECT_NE(engine::Director::instance().getRunningScene()->getChildByName(LayerMagicalSaleComplete::kNodeName),
                  nullptr);
    }
}

}  // namespace
