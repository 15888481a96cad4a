// The level-complete screen as a won level shows it: made by the play layer when the board is cleared,
// its coin step and flight run by the simulated clock, its buttons pressed by taps; then the store, the
// scene, the device's records and what a kill leaves in the database.
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/scripted_player.h"
#include "engine/effects.h"
#include "engine/layout.h"
#include "engine/notification_center.h"
#include "engine/sprites.h"
#include "engine/settings_store.h"
#include "engine/sqlite_backend.h"
#include "game/building/scene_villa.h"
#include "game/inventory/coin_wallet.h"
#include "game/inventory/item_inventory.h"
#include "game/inventory/item_star_progress.h"
#include "game/inventory/level_chest_icon.h"
#include "game/map/main_map_scene.h"
#include "game/map/play_scene.h"
#include "game/merge/layer_merge_ticket_gain.h"
#include "game/merge/node_merge_chest.h"
#include "game/merge/node_merge_ticket.h"
#include "game/merge/scene_merge.h"
#include "game/minigames/layer_magic_pair_start.h"
#include "game/minigames/layer_monkey_run_start.h"
#include "game/minigames/layer_tournament.h"
#include "game/minigames/node_magic_pair_ticket.h"
#include "game/minigames/node_monkey_run_ticket.h"
#include "game/puzzle/layer_level_bar.h"
#include "game/puzzle/layer_level_win.h"
#include "game/puzzle/mahjong_config.h"
#include "game/puzzle/level_win_panels.h"
#include "game/services/display_helpers.h"
#include "game/services/game_clock.h"
#include "game/services/platform_bridge.h"
#include "game/services/reward_journal.h"
#include "game/services/text_service.h"
#include "game/shop/monthly_collection_layer.h"
#include "game/shop/piggy_bank_layer.h"
#include "platform/device.h"
#include "tests/game/inventory/inventory_test_support.h"
#include "tests/game/puzzle/puzzle_test_support.h"
#include "tests/support/screen_test_support.h"
#include "tests/support/test_doubles.h"

namespace {

using tilecore::testing::press;
using tilecore::testing::messages;

using tilecore::testing::DiskCopy;

using tilecore::testing::playedFiles;
using tilecore::testing::PuzzleTest;

// The tests change what lies behind this one store with useMemory, openDatabase and useBackend, so
// a value set before such a change has to be set again after it.
engine::SettingsStore& store() { return engine::SettingsStore::instance(); }
// Layout nodes are looked up by the name that the name table holds for a number, so the numbers
// used below have to match the table and the layout.
std::string nameOf(int id) { return getNameTableString(id); }

// A match is a name that starts with the prefix: "a_win_score" finds "a_win_score0" as well as
// "a_win_score9". The result holds copies in recorded order, so it stays usable after the device's
// records are cleared.
std::vector<platform::AnalyticsEvent> eventsNamed(const std::string& prefix) {
    std::vector<platform::AnalyticsEvent> found;
    for (const auto& e : platform::Device::instance().events())
        if (e.name.rfind(prefix, 0) == 0) found.push_back(e);
    return found;
}

// Counts the posts of "go_to_level".
class GoToLevelCounter {
public:
    // The callback captures this object's address, and the same address is the key under which it
    // is registered and later removed.
    GoToLevelCounter() {
        engine::NotificationCenter::instance().addObserver(this, "go_to_level", [this](engine::Object*) { ++posts; });
    }
    // Without the removal, a post made after the counter's scope ends would write through a dead
    // pointer. The button test makes a new counter for each case, so this matters within a single
    // test.
    ~GoToLevelCounter() { engine::NotificationCenter::instance().removeAllObservers(this); }
    // A copy would not be registered itself, as the callback would still count into the original
    // object.
    GoToLevelCounter(const GoToLevelCounter&) = delete;
    GoToLevelCounter& operator=(const GoToLevelCounter&) = delete;
    int posts = 0;
};

// Fixture with two ways to a won level. winLevel builds a bare play layer and wins it by taps, to
// be ended with leaveLevel; runPlayScene with playToTheScreen runs a whole scene, for tests in
// which a button press must replace it, and those reset the director themselves.
class LevelWinTest : public PuzzleTest {
protected:
    // A board of one free pair on the level, matched by taps; the frame in which the screen appears
    // (its display has just started), or null.
    // The piggy bank's period has just ended, so its save screen does not come before the screen.
    static void closePiggyBank() {
        // One second in the past is enough to make the period over. It has to be written again
        // after useMemory, which is why both ways of starting a level call this first.
        store().setDouble(PiggyBankLayer::kEndTimeKey, static_cast<double>(secondsNow()) - 1);
    }
    // game_ is set before the taps, so that leaveLevel can take the layer away even when no screen
    // came, and so that a test can ask the same layer for a second screen. Callers check the
    // result for null before using it.
    LayerLevelWin* winLevel(int level) {
        closePiggyBank();
        game_ = onePairLevel(level);
        if (!game_) return nullptr;
        return winByTaps(game_);
    }
    // The play layer and its screen go, as when the play scene is replaced; a scene that a button
    // asked for goes too, so the next case starts on an empty scene.
    void leaveLevel() {
        // The layer may be freed once it leaves its parent, so the pointer is dropped at once.
        // With game_ null, this method just runs some frames and resets the director.
        if (game_) game_->removeFromParent();
        game_ = nullptr;
        advance(0.1);
        engine::Director::instance().reset();
    }
    // A play scene running the level: its shipped board, or a single free pair.
    PlayScene* runPlayScene(int level, bool shippedBoard = false) {
        closePiggyBank();
        // The two tiles lie three columns apart on one layer, so neither blocks the other. With
        // shippedBoard nothing is written, and the level's own board is played.
        if (!shippedBoard) writeLevel(level, {{0, 0, 0}, {3, 0, 0}});
        // create() takes no level, so the scene has to find it in the store; the value must be
        // there before the scene is made.
        writeStoredInt("game_stage", level);
        PlayScene* play = PlayScene::create();
        if (play) engine::Director::instance().runWithScene(play);
        return play;
    }
    // Frames of the scripted player on the scene's board until its screen shows.
    static LayerLevelWin* playToTheScreen(PlayScene* play) {
        ScriptedPlayer player;
        // The limit is 3600 frames of 1/60 second, one simulated minute, so a board that is never
        // cleared ends in a null result and not in an endless loop. The game is asked for again in
        // each round because a step may change what the scene holds.
        for (int f = 0; f < 60 * 60 && play->game() && !levelWinOf(play->game()); ++f) {
            player.step(*play->game());
            engine::Director::instance().step(1.0f / 60);
        }
        return play->game() ? levelWinOf(play->game()) : nullptr;
    }

    // Not owned. It is set by winLevel and stays null in tests that go through runPlayScene or
    // build their own board.
    LayerMahjongGame* game_ = nullptr;
};

// --- set-up

TEST_F(LevelWinTest, TheScreenShowsTheLevelItsCaptionsAndHidesItsStars) {
    LayerLevelWin* screen = winLevel(12);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->title()->getString(), "Level 12 Complete!");
    EXPECT_EQ(screen->nextButton()->getTitleRenderer()->getString(), "Next");
    EXPECT_EQ(screen->nextButton()->getTag(), LayerLevelWin::kNextTag);
    EXPECT_EQ(screen->closeButton()->getTag(), LayerLevelWin::kCloseTag);
    // The three captions sit in a group under the panel, so the group is found first and checked
    // before anything is read from it.
    engine::Node* group = engine::Layout::child(screen->panel(), nameOf(194));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(engine::Layout::child<engine::Text>(group, nameOf(755))->getString(), "Level Coins");
    EXPECT_EQ(engine::Layout::child<engine::Text>(group, nameOf(756))->getString(), "Win Bonus");
    EXPECT_EQ(engine::Layout::child<engine::Text>(group, nameOf(757))->getString(), "Total");
    // The stars must exist and yet be hidden, hence the null check ahead of the visibility check.
    for (int n = 1; n <= 3; ++n) {
        ASSERT_NE(screen->star(n), nullptr);
        EXPECT_FALSE(screen->star(n)->isVisible()) << n;
    }
    // No bonus item was added in this test, so there is no percentage to show. The hint panel is
    // hidden further down because level 12 lies above the range 6 to 10.
    EXPECT_FALSE(screen->bonusTag()->isVisible());
    EXPECT_EQ(screen->root()->getPositionY(), 0);
    EXPECT_FALSE(screen->hintPanel()->isVisible());
    // The dim background is under the root's background child.
    engine::Node* dim = engine::Layout::child(screen->root(), nameOf(1));
    ASSERT_EQ(dim->getChildrenCount(), 1u);
    EXPECT_EQ(dynamic_cast<engine::LayerColor*>(dim->getChildren()[0])->getColor4B().a, 200);
}

// The cases sit on both sides of each limit: 5 has neither skeleton nor hint, 6 is the first with
// both, 10 the last with the hint, and 11 keeps the skeleton without it. Level 10 also runs on the
// tall screen, where the skeleton and the root both stand 80 higher.
TEST_F(LevelWinTest, TheWinSkeletonPlaysFromLevelSixAndTheHintPanelOnSixToTen) {
    struct Case {
        int level;
        bool tall;
        bool skeleton;
        bool hint;
    } cases[] = {{5, false, false, false}, {6, false, true, true}, {10, true, true, true}, {11, false, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // Set before the level is won, because the positions checked below are those the screen
        // has when it appears.
        setTallScreen(c.tall ? 1 : 0);
        // Sounds of the case before would otherwise be counted with this one's.
        engine::AudioEngine::clear();
        LayerLevelWin* screen = winLevel(c.level);
        ASSERT_NE(screen, nullptr);
        // The skeleton is looked for by type among the screen's direct children; null means that
        // none was made, which is what level 5 expects.
        engine::SkeletonAnimation* skeleton = nullptr;
        for (engine::Node* child : screen->getChildren())
            if (auto* s = dynamic_cast<engine::SkeletonAnimation*>(child)) skeleton = s;
        EXPECT_EQ(skeleton != nullptr, c.skeleton);
        const std::vector<std::string> played = playedFiles();
        EXPECT_EQ(std::count(played.begin(), played.end(), "light/aad_sin_street.ogg"), c.skeleton ? 1 : 0);
        if (skeleton) {
            EXPECT_EQ(skeleton->getCurrentAnimationName(), "idle");
            EXPECT_EQ(skeleton->getPosition(), engine::Vec2(360, c.tall ? 830 : 750));
            EXPECT_FLOAT_EQ(skeleton->getScale(), 0.7f);
        }
        EXPECT_EQ(screen->root()->getPositionY(), c.tall ? 80 : 0);
        EXPECT_EQ(screen->hintPanel()->isVisible(), c.hint);
        // The hint button carries its caption in all four cases, also where its panel is hidden.
        EXPECT_EQ(screen->hintButton()->getTitleRenderer()->getString(), "Level 15");
        if (c.skeleton) {
            // The screen drops the skeleton when its time is up. This reference keeps the object
            // alive, so that its missing parent can still be read afterwards.
            engine::Ref<engine::SkeletonAnimation> keep(skeleton);
            advance(LayerLevelWin::kSkeletonSeconds + 0.25);
            EXPECT_EQ(skeleton->getParent(), nullptr) << "shrunk, faded and removed";
        }
        leaveLevel();
    }
}

// --- the win's record

TEST_F(LevelWinTest, EveryWinFillsTheLevelChestGivesTheTournamentThreeStarsAndTheVillaThree) {
    // The tournament needs an end in the future to count stars, here one hour ahead. The other
    // counts start above zero, so the test tells adding from overwriting: tournament stars go from
    // 10 to 13 and 16, villa stars from 7 to 10 and 13.
    store().setDouble(LayerTournament::kEndTimeKey, static_cast<double>(secondsNow()) + 3600);
    store().setInt(LevelChestIcon::kProgressKey, 4);
    store().setInt(LayerTournament::kUserStarKey, 10);
    store().setInt(SceneVilla::kStarKey, 7);
    store().setInt(LayerLevelWin::kLastWinTimeKey, 1234);
    for (int win = 1; win <= 2; ++win) {
        SCOPED_TRACE(win);
        // Read before the win, which overwrites the stored time. The static lastWinTime then holds
        // the time of the win before: 1234 after the first round, and the first win's own time
        // after the second.
        const int lastWin = store().getInt(LayerLevelWin::kLastWinTimeKey, 0);
        ASSERT_NE(winLevel(30 + win), nullptr);
        EXPECT_EQ(ItemStarProgress::stars(), 3) << "a score of 0 still counts three";
        EXPECT_EQ(LevelChestIcon::count(), 4 + win);
        EXPECT_EQ(LayerTournament::playerStars(), 10 + 3 * win);
        EXPECT_EQ(SceneVilla::getStarCount(), 7 + 3 * win);
        EXPECT_EQ(LayerLevelWin::lastWinTime, win == 1 ? 1234 : lastWin);
        EXPECT_EQ(store().getInt(LayerLevelWin::kLastWinTimeKey, 0), secondsNow());
        leaveLevel();
    }
}

TEST_F(LevelWinTest, TheTournamentCountsOnlyWhileItRunsAndTheMonthlyEventFromLevel67) {
    // Levels 66 and 67 lie on the two sides of the monthly event's start. For the tournament, an
    // end of right now or 10 seconds ago gives no stars, and neither does one 173000 seconds
    // ahead, a little over two days.
    struct Case {
        int level;
        int endsIn;
        int tournamentStars;
        int monthly;
    } cases[] = {{66, 3600, 3, 0}, {67, 3600, 3, 1}, {200, 0, 0, 1}, {40, -10, 0, 0}, {40, 173000, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        store().useMemory();
        // The end time is also kept in a static member that a new store does not touch. It is put
        // back to -1 so that the end written next counts, and not the one from the case before.
        LayerTournament::endTime = -1;
        store().setDouble(LayerTournament::kEndTimeKey, static_cast<double>(secondsNow()) + c.endsIn);
        ASSERT_NE(winLevel(c.level), nullptr);
        EXPECT_EQ(LayerTournament::playerStars(), c.tournamentStars);
        EXPECT_EQ(MonthlyCollectionLayer::finishedLevels(), c.monthly);
        leaveLevel();
    }
}

TEST_F(LevelWinTest, ASecondScreenOfTheSameWinRecordsAndPaysNothingMore) {
    LayerLevelWin* first = winLevel(20);
    ASSERT_NE(first, nullptr);
    // Read once the screen exists but before its coin step, so the later difference of 100 is the
    // win's payment alone.
    const int gold = CoinWallet::balance();
    // Starting the display a second time must not add a second claim; the exact 100 below would
    // show it.
    first->startDisplay();
    first->removeFromParent();
    advance(0.1);
    ASSERT_EQ(CoinWallet::balance(), gold + 100) << "the first screen's claim is paid as it goes";
    game_->showWinScreen();
    LayerLevelWin* second = levelWinOf(game_);
    ASSERT_NE(second, nullptr);
    // Level 20 has its coin step when the skeleton's time is over. The wait goes a second past
    // that, so a second payment would have come by now.
    advance(LayerLevelWin::kSkeletonSeconds + 1);
    EXPECT_EQ(CoinWallet::balance(), gold + 100);
    EXPECT_EQ(LevelChestIcon::count(), 1);
    EXPECT_EQ(SceneVilla::getStarCount(), 3);
    EXPECT_EQ(eventsNamed("a_win_score").size(), 1u);
}

// --- the display

TEST_F(LevelWinTest, TheWonCoinsFollowTheLevelAndTheBonusAndArePaidAtTheCoinStep) {
    // The amounts fit 100 coins plus 10 for each full 95 levels, raised by the bonus percentage
    // and cut to a whole number. Level 190 with 50 percent gives 120 * 1.5 = 180; level 300 with
    // 33 percent gives 130 * 1.33 = 172.9, paid as 172.
    struct Case {
        int level;
        int bonus;
        int won;
    } cases[] = {{4, 0, 100}, {94, 0, 100}, {95, 0, 110}, {189, 0, 110}, {190, 0, 120}, {190, 50, 180}, {300, 33, 172},
                 // single precision: in double these would be 114 and 156
                 {1, 15, 115}, {2, 57, 157}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        store().useMemory();
        // The fresh store holds none of this item, so changing the count by the bonus makes it
        // equal to the bonus. This comes before the win, since the won amount is checked as soon
        // as the screen is there.
        ItemInventory::changeCount(kItemWinCoinsPercent, c.bonus);
        EXPECT_EQ(LayerLevelWin::wonCoins(c.level, c.bonus), c.won);
        LayerLevelWin* screen = winLevel(c.level);
        ASSERT_NE(screen, nullptr);
        const int levelCoins = LayerLevelBar::coinsCount;
        EXPECT_GT(levelCoins, 0) << "the match paid";
        // The coin step adds only the won coins to this balance. The level's own coins appear in
        // the total label but are not paid again here.
        const int gold = CoinWallet::balance();
        EXPECT_EQ(screen->won(), c.won);
        EXPECT_EQ(screen->bonusTag()->isVisible(), c.bonus > 0);
        // From level 6 the coin step waits for the skeleton; below that there is none, and a
        // separate delay applies.
        const double step = c.level >= 6 ? LayerLevelWin::kSkeletonSeconds : LayerLevelWin::kEarlyCoinStepSeconds;
        // The balance is checked 0.02 seconds before the step and 0.02 seconds after it, a little
        // more than one frame of 1/60 second on either side.
        advance(step - 0.02);
        EXPECT_EQ(CoinWallet::balance(), gold) << "not before the coin step";
        advance(0.04);
        EXPECT_EQ(CoinWallet::balance(), gold + c.won);
        EXPECT_EQ(screen->levelCoinsLabel()->getString(), std::to_string(levelCoins));
        EXPECT_EQ(screen->wonCoinsLabel()->getString(), std::to_string(c.won));
        EXPECT_EQ(screen->totalLabel()->getString(), std::to_string(c.won + levelCoins));
        EXPECT_EQ(RewardJournal::pendingEntries(), 0);
        advance(5.0);
        EXPECT_EQ(CoinWallet::balance(), gold + c.won) << "paid once";
        EXPECT_TRUE(screen->coinsTimeline()->isLooping()) << "the coins shine once the count is shown";
        EXPECT_EQ(screen->coinsTimeline()->getStartFrame(), 224);
        leaveLevel();
    }
}

// W is the won amount and C the level's own coins. Without the item the screen pays W. With it the
// total shows 2 * (W + C), and a flight pays another W + C: with W = 100 and C = 20 the label
// reads 240, and the balance gains 100 at once and 120 through the flight.
TEST_F(LevelWinTest, WithTheDoubleCoinsItemTheTotalDoublesAndTheFlightPaysIt) {
    for (const bool doubled : {false, true}) {
        SCOPED_TRACE(doubled);
        // A fresh store per round keeps the timed item, 600 seconds long, out of the round that
        // must go without it.
        store().useMemory();
        if (doubled) ItemInventory::addUnlimitedTime(kItemLevelCoinBonusTime, 600);
        LayerLevelWin* screen = winLevel(8);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->isDoubleCoins(), doubled);
        const int c = LayerLevelBar::coinsCount;
        const int w = screen->won();
        const int gold = CoinWallet::balance();
        advance(LayerLevelWin::kSkeletonSeconds + 0.02);
        EXPECT_EQ(CoinWallet::balance(), gold + w) << "W at once";
        engine::Node* effect = screen->getChildByName("doubleCoinsEffect");
        ASSERT_EQ(effect != nullptr, doubled);
        if (doubled) {
            EXPECT_EQ(effect->getLocalZOrder(), 11);
            EXPECT_EQ(effect->getPosition(), engine::Vec2(360, 640));
        }
        // The label is checked well before the flight is, since it shows the doubled total while
        // coins may still be on their way.
        advance(0.4);
        EXPECT_EQ(screen->totalLabel()->getString(), std::to_string(doubled ? 2 * (w + c) : w + c));
        advance(4.0);
        EXPECT_EQ(CoinWallet::balance(), gold + w + (doubled ? w + c : 0)) << "W + C through the flight";
        EXPECT_EQ(RewardJournal::pendingEntries(), 0);
        leaveLevel();
        EXPECT_EQ(CoinWallet::balance(), gold + w + (doubled ? w + c : 0)) << "nothing more when the screen goes";
    }
}

TEST_F(LevelWinTest, TheWinIsLoggedByLevelBandWithItsTestGroup) {
    // The event's digit is the level divided by 50: 12 gives 0, 250 gives 5 and 499 gives 9, while
    // 500 logs none. Its parameters are the level in three digits and the score. The group event
    // appears here for levels 12 and 19 with groups 2 and 1, but not for group 0 at level 15 nor
    // from level 20 on.
    struct Case {
        int level;
        int group;
        const char* scoreEvent;  // null: none
        const char* scoreParams;
        const char* groupParams;  // null: no "a_test_bubble" event
    } cases[] = {
        {12, 2, "a_win_score0", "012@0", "12@2r"}, {19, 1, "a_win_score0", "019@0", "19@1r"},
        {15, 0, "a_win_score0", "015@0", nullptr},  {20, 2, "a_win_score0", "020@0", nullptr},
        {499, 1, "a_win_score9", "499@0", nullptr}, {500, 1, nullptr, nullptr, nullptr},
        {250, 2, "a_win_score5", "250@0", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // Cleared before each win, so the counts below belong to this case. The store is kept
        // between cases, which is why both of its values are written anew.
        platform::Device::instance().clearRecords();
        store().setInt("a_test_bubble", c.group);
        store().setInt("level_play_times", 4);
        ASSERT_NE(winLevel(c.level), nullptr);
        const auto scores = eventsNamed("a_win_score");
        if (c.scoreEvent) {
            ASSERT_EQ(scores.size(), 1u);
            EXPECT_EQ(scores[0], (platform::AnalyticsEvent{c.scoreEvent, c.scoreParams}));
        } else {
            EXPECT_TRUE(scores.empty());
        }
        const auto groups = eventsNamed("a_test_bubble");
        if (c.groupParams) {
            ASSERT_EQ(groups.size(), 1u);
            EXPECT_EQ(groups[0].params, c.groupParams);
        } else {
            EXPECT_TRUE(groups.empty());
        }
        // The default of -1 tells a count that was set back to 0 from a key that is missing.
        EXPECT_EQ(store().getInt("level_play_times", -1), 0);
        leaveLevel();
    }
}

// --- the buttons

TEST_F(LevelWinTest, TheButtonsMoveTheLevelAndLeaveByTheMapOrTheNextPlayScene) {
    // Next adds one level, the hint leads to level 15, and close keeps the level. The way out fits
    // the level after the press: 4 becomes 5 and goes straight to a play scene, 5 becomes 6 and
    // goes by the map, and closing level 3 starts level 3 again.
    struct Case {
        int level;
        int tag;
        int next;
        bool map;
    } cases[] = {
        {4, LayerLevelWin::kNextTag, 5, false},  {5, LayerLevelWin::kNextTag, 6, true},
        {6, LayerLevelWin::kNextTag, 7, true},   {8, LayerLevelWin::kHintTag, 15, true},
        {3, LayerLevelWin::kCloseTag, 3, false}, {40, LayerLevelWin::kCloseTag, 40, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        GoToLevelCounter goTo;
        // A value other than the expected one, so the check after the press shows that the press
        // wrote it.
        MainMapScene::fromType = kEnterAfterStartUp;
        LayerLevelWin* screen = winLevel(c.level);
        ASSERT_NE(screen, nullptr);
        advance(0.5);
        // Cleared right before the press, so that the first sound played must be the button's.
        engine::AudioEngine::clear();
        engine::Button* button = c.tag == LayerLevelWin::kHintTag  ? screen->hintButton()
                                 : c.tag == LayerLevelWin::kNextTag ? screen->nextButton()
                                                                    : screen->closeButton();
        ASSERT_TRUE(press(button));
        EXPECT_EQ(LevelStore::currentLevel(), c.next);
        EXPECT_EQ(MainMapScene::fromType, kEnterAfterWin);
        EXPECT_EQ(goTo.posts, c.map ? 1 : 0);
        // No frame has run since the press, so a new play scene is still waiting as the next scene
        // and is not yet the running one. On the way by the map the press posts "go_to_level" and
        // leaves no play scene here.
        auto* next = dynamic_cast<PlayScene*>(engine::Director::instance().getNextScene());
        EXPECT_EQ(next != nullptr, !c.map) << "levels up to 5 go straight on";
        const std::vector<std::string> played = playedFiles();
        ASSERT_FALSE(played.empty());
        EXPECT_EQ(played.front(), "light/aad_far_if.ogg");
        EXPECT_EQ(std::count(played.begin(), played.end(), "light/aad_far_if.ogg"), 1);
        if (next) {
            EXPECT_EQ(next->game()->level(), c.next);
        }
        leaveLevel();
    }
}

TEST_F(LevelWinTest, ADoublePressMovesTheLevelOnceAndLeavesOnce) {
    GoToLevelCounter goTo;
    LayerLevelWin* screen = winLevel(30);
    ASSERT_NE(screen, nullptr);
    advance(3.0);
    ASSERT_TRUE(press(screen->nextButton()));
    EXPECT_TRUE(screen->hasActed());
    // The results of these presses are not checked, because it does not matter whether the button
    // refuses them or the screen ignores them. What counts is that level, post, message and
    // counter all moved once, also for the press that comes a frame later.
    press(screen->nextButton());
    press(screen->closeButton());
    frame();
    press(screen->nextButton());
    EXPECT_EQ(LevelStore::currentLevel(), 31);
    EXPECT_EQ(goTo.posts, 1);
    EXPECT_EQ(messages(kMessageInterstitial), 1);
    EXPECT_EQ(LayerLevelWin::winCounter, 1);
}

TEST_F(LevelWinTest, AnInterstitialComesEverySecondWinAndEveryWinAbove49) {
    // From a counter of 0, levels 30 and 49 ask on the first and third win, level 60 on all four,
    // and level 10 on none.
    struct Case {
        int level;
        std::vector<int> asked;  // per win, in order
    } cases[] = {{30, {1, 0, 1, 0}}, {49, {1, 0, 1, 0}}, {60, {1, 1, 1, 1}}, {10, {0, 0, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // The counter is static and outlives screens and layers. Without the reset, the wins of
        // the case before would shift the alternation.
        LayerLevelWin::winCounter = 0;
        for (std::size_t i = 0; i < c.asked.size(); ++i) {
            // Removes the messages of the win before, so the count is 0 or 1 for this win alone.
            platform::Device::instance().clearRecords();
            LayerLevelWin* screen = winLevel(c.level);
            ASSERT_NE(screen, nullptr);
            // The close button keeps the level, so each win is judged on the same one.
            ASSERT_TRUE(press(screen->closeButton()));
            EXPECT_EQ(messages(kMessageInterstitial), c.asked[i]) << "win " << i;
            leaveLevel();
        }
    }
}

// --- the coins are paid exactly once, whatever ends the screen

TEST_F(LevelWinTest, APressBeforeOrDuringTheCoinsPaysThemOnceWhenTheSceneGoes) {
    // Two levels with different coin steps are pressed at various moments of the display. With the
    // double coins item two payments are open, W and W + C, and both must arrive in full wherever
    // the press falls.
    struct Case {
        int level;
        double pressAfter;  // seconds after the display started
    } cases[] = {{4, 1.0}, {4, 2.2}, {8, 1.0}, {8, 3.6}, {8, 5.0}, {8, 9.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", press at " << c.pressAfter);
        store().useMemory();
        ItemInventory::addUnlimitedTime(kItemLevelCoinBonusTime, 600);
        PlayScene* play = runPlayScene(c.level);
        ASSERT_NE(play, nullptr);
        LayerLevelWin* screen = playToTheScreen(play);
        ASSERT_NE(screen, nullptr);
        const int gold = CoinWallet::balance();
        const int w = screen->won();
        const int levelCoins = LayerLevelBar::coinsCount;
        // Both claims are in the journal before any coin is paid, so a screen that is cut short
        // still leaves a record of what is owed.
        EXPECT_EQ(RewardJournal::pendingEntries(), 2) << "W and W + C are claimed at the display's start";
        advance(c.pressAfter);
        ASSERT_TRUE(press(screen->nextButton()));
        advance(0.2);
        // The play scene may be freed by now; its pointer is compared but not followed.
        EXPECT_NE(engine::Director::instance().getRunningScene(), play) << "the play scene is gone";
        EXPECT_EQ(CoinWallet::balance(), gold + w + (w + levelCoins));
        EXPECT_EQ(RewardJournal::pendingEntries(), 0);
        // Time for any leftover timer or flight to pay a second time, which must not happen.
        advance(5.0);
        EXPECT_EQ(CoinWallet::balance(), gold + w + (w + levelCoins)) << "and never again";
        engine::Director::instance().reset();
    }
}

// The database after every frame of the screen, read as the next start reads it after a kill.
TEST_F(LevelWinTest, AKillAtAnyFrameOfTheScreenPaysTheCoinsOnceAtTheNextStart) {
    // A real file is needed, since a second reader has to see what is committed while the game
    // runs on.
    const std::string path = (assetFolder() / "kill.db").string();
    ASSERT_TRUE(store().openDatabase(path));
    ItemInventory::addUnlimitedTime(kItemLevelCoinBonusTime, 600);
    LayerLevelWin* screen = winLevel(8);
    ASSERT_NE(screen, nullptr);
    const int gold = CoinWallet::balance();
    const int won = screen->won();
    // W at the coin step plus W + C through the flight. At level 8 without a bonus W is 100, so
    // the sum is 200 plus the level's coins.
    const int owed = won + won + LayerLevelBar::coinsCount;
    std::vector<std::map<std::string, engine::SettingValue>> disks;
    // 480 frames, 8 seconds at 60 frames a second, take in the wait, the coin step and the whole
    // flight.
    for (int f = 0; f < 60 * 8; ++f) {
        // The frame that made the screen has been committed; so is every frame after it.
        engine::SqliteBackend reader;
        // A new reader for each frame sees the file's contents and not the values the running
        // store holds in memory.
        ASSERT_TRUE(reader.open(path));
        std::map<std::string, engine::SettingValue> disk;
        ASSERT_TRUE(reader.load(disk));
        disks.push_back(std::move(disk));
        frame();
    }
    // The undisturbed run has to reach the full amount first, as it is the measure for all the
    // kills below.
    ASSERT_EQ(CoinWallet::balance(), gold + owed);
    leaveLevel();

    int landing = 0;
    for (std::size_t i = 0; i < disks.size(); ++i) {
        // Each snapshot takes the place of the store's data, as if the game had been killed after
        // that frame and started again.
        store().useBackend(std::make_unique<DiskCopy>(disks[i]));
        const int before = CoinWallet::balance();
        // Counts snapshots strictly between W paid and everything paid, where part of the flight
        // is on disk. The settlement must then add just the rest: from gold + W it pays W + C, and
        // from the full amount nothing.
        if (before > gold + won && before < gold + owed) ++landing;
        RewardJournal::settleAtStartUp();
        ASSERT_EQ(CoinWallet::balance(), gold + owed) << "kill after frame " << i << ", " << before << " on disk";
        // Settling again finds nothing, so a further start does not pay twice.
        EXPECT_EQ(RewardJournal::settleAtStartUp(), 0);
    }
    EXPECT_GT(landing, 0) << "some kills came while the coins were landing";
    store().useMemory();
}

// --- a real level

TEST_F(LevelWinTest, ALevelClearedByTapsShowsTheScreenAndNextStartsLevelFiveWithoutTheMap) {
    PlayScene* play = runPlayScene(4, true);
    ASSERT_NE(play, nullptr);
    // Taken before play, because matched tiles leave this list and it is empty at the end. At
    // least 8 tiles also shows that the shipped board is in play and not the two-tile one.
    const std::size_t dealt = play->game()->tiles().size();
    EXPECT_GE(dealt, 8u);
    LayerLevelWin* screen = playToTheScreen(play);
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(play->game()->tiles().empty());
    EXPECT_EQ(play->game()->removedTiles().size(), dealt);
    EXPECT_EQ(screen->level(), 4);
    EXPECT_EQ(LevelChestIcon::count(), 1);
    const int gold = CoinWallet::balance();
    // Half a second is past the early coin step of levels below 6. Level 4 without a bonus pays
    // the plain 100.
    advance(0.5);
    EXPECT_EQ(CoinWallet::balance(), gold + 100);
    EXPECT_EQ(screen->levelCoinsLabel()->getString(), std::to_string(LayerLevelBar::coinsCount));
    ASSERT_TRUE(press(screen->nextButton()));
    // The new scene starts running with a later frame, so some time has to pass before it is
    // looked up as the running scene.
    advance(0.1);
    auto* next = dynamic_cast<PlayScene*>(engine::Director::instance().getRunningScene());
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, play);
    ASSERT_NE(next->game(), nullptr);
    EXPECT_EQ(next->game()->level(), 5);
    EXPECT_EQ(LevelStore::currentLevel(), 5);
    EXPECT_EQ(MainMapScene::instance, nullptr) << "no map between the first levels";
    engine::Director::instance().reset();
}

// --- the events' panels

std::vector<std::pair<int, int>> panelCalls;
// Each of the three panels records the number it is registered under and the stars it was given,
// so the list shows order, repeats and argument in one comparison.
void panelA(LayerLevelWin&, int stars) { panelCalls.push_back({100, stars}); }
void panelB(LayerLevelWin&, int stars) { panelCalls.push_back({200, stars}); }
void panelC(LayerLevelWin&, int stars) { panelCalls.push_back({300, stars}); }

TEST_F(LevelWinTest, TheEventPanelsRunOncePerWonLevelInNameOrderWithThreeStars) {
    panelCalls.clear();
    // Added as 300, 100, 200 on purpose: calls in the order of adding would not give the expected
    // 100, 200, 300.
    addLevelWinPanel({300, panelC});
    addLevelWinPanel({100, panelA});
    addLevelWinPanel({200, panelB});
    LayerLevelWin* screen = winLevel(14);
    ASSERT_NE(screen, nullptr);
    const std::vector<std::pair<int, int>> once{{100, 3}, {200, 3}, {300, 3}};
    EXPECT_EQ(panelCalls, once);
    // Three ways to a repeat follow: the display started again, the panels called directly, and a
    // second screen from the same play layer. The layer itself stays, so it is still the same won
    // level.
    screen->startDisplay();
    screen->showEventPanels(3);
    screen->removeFromParent();
    game_->showWinScreen();
    ASSERT_NE(levelWinOf(game_), nullptr);
    advance(4.0);
    EXPECT_EQ(panelCalls, once) << "a second screen or display of the same win shows none again";
    leaveLevel();

    ASSERT_NE(winLevel(15), nullptr);
    EXPECT_EQ(panelCalls.size(), 6u) << "the next won level shows them again";
    // The list of panels outlives the test, and panels left in it would run in the won levels of
    // later tests.
    clearLevelWinPanels();
}

TEST_F(LevelWinTest, TheMergeRowBanksTheLevelsTicketsOnce) {
    // The merge event has to be running for its row to appear. The chest starts at 13, so the
    // level's 4 tickets take it past 15, to 17.
    store().setDouble(SceneMerge::kEndTimeKey, static_cast<double>(secondsNow()) + 3600);
    store().setInt(NodeMergeChest::kTicketKey, 13);
    // Both tiles have the same face, so they match. They are plain tiles, which the cast to
    // NodeNormalTile below relies on.
    const std::vector<SavedTile> tiles = {{0, 0, 0, kTileNormal, 4}, {3, 0, 0, kTileNormal, 4}};
    closePiggyBank();
    LayerMahjongGame* game = board(40, tiles);
    ASSERT_NE(game, nullptr);
    auto* carrier = static_cast<NodeNormalTile*>(game->tiles()[1].get());
    // The tickets are put on the tile before the taps, which is why this test builds its board
    // itself and does not use winLevel.
    carrier->setTickets(TileTicket::Merge, 4);
    carrier->refresh();
    ASSERT_TRUE(tap(game->tiles()[0].get()));
    ASSERT_TRUE(tap(carrier));
    advance(8.0);
    LayerLevelWin* screen = levelWinOf(game);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(NodeMergeTicket::pendingCount(), 0);
    EXPECT_EQ(NodeMergeChest::ticketCount(), 17);
    auto* row = screen->getChildByName<LayerMergeTicketGain>(nameOf(LayerMergeTicketGain::kNameId));
    ASSERT_NE(row, nullptr);
    ASSERT_NE(row->progressLabel(), nullptr);
    // 17 tickets are one full 15 and 2 more, and the row shows those 2.
    EXPECT_EQ(row->progressLabel()->getString(), "2/15");
}

// Tickets of events whose level-complete panel is not built yet wait in their stored counts: the next
// level's counters start from them, and the next start of the game finds them. The ticket games' rows
// bank theirs (as does the merge row), and the next start finds them banked.
TEST_F(LevelWinTest, TicketsThatNoPanelBankedWaitAcrossTheNextLevelAndARestart) {
    const std::string path = (assetFolder() / "tickets.db").string();
    ASSERT_TRUE(store().openDatabase(path));
    const double end = static_cast<double>(secondsNow()) + 3600;
    store().setDouble(LayerMagicPairStart::kEndTimeKey, end);
    store().setDouble(LayerMonkeyRunStart::kEndTimeKey, end);
    store().setDouble(SceneMerge::kEndTimeKey, end);
    // The ends were written to the store directly, so the values held in static members are put
    // back to -1 to keep an earlier test's end from counting.
    LayerMagicPairStart::endTime = -1;
    LayerMonkeyRunStart::endTime = -1;
    // No tile carries run tickets; they come from a level before.
    NodeMonkeyRunTicket::setPendingCount(4);
    PlayScene* play = runPlayScene(40);
    ASSERT_NE(play, nullptr);
    frame();
    ASSERT_NE(play->game(), nullptr);
    ASSERT_EQ(play->game()->tiles().size(), 2u);
    for (const auto& tile : play->game()->tiles()) {
        auto* normal = dynamic_cast<NodeNormalTile*>(tile.get());
        ASSERT_NE(normal, nullptr);
        // A dealt tile may already carry tickets. All kinds are set to 0 first, so the 2 and 3
        // given next are the exact numbers won.
        for (int kind = 0; kind < kTileTicketKinds; ++kind) normal->setTickets(static_cast<TileTicket>(kind), 0);
    }
    static_cast<NodeNormalTile*>(play->game()->tiles()[0].get())->setTickets(TileTicket::MagicPair, 2);
    static_cast<NodeNormalTile*>(play->game()->tiles()[1].get())->setTickets(TileTicket::Merge, 3);
    EXPECT_EQ(NodeMonkeyRunTicket::pendingCount(), 4) << "the level kept what it found";
    LayerLevelWin* screen = playToTheScreen(play);
    ASSERT_NE(screen, nullptr);
    advance(1.0);
    // Banking moves the tickets: the pending counts fall to 0 and the events' own counts rise by
    // the same numbers, 2 from a tile, 4 from before the level and 3 for the merge chest.
    EXPECT_EQ(NodeMagicPairTicket::pendingCount(), 0);
    EXPECT_EQ(NodeMonkeyRunTicket::pendingCount(), 0);
    EXPECT_EQ(LayerMagicPairStart::ticketCount(), LayerMagicPairStart::kStartTickets + 2);
    EXPECT_EQ(LayerMonkeyRunStart::ticketCount(), LayerMonkeyRunStart::kStartTickets + 4);
    EXPECT_EQ(NodeMergeTicket::pendingCount(), 0);
    EXPECT_EQ(NodeMergeChest::ticketCount(), 3);

    // On to the map, and from there into the next level.
    ASSERT_TRUE(press(screen->nextButton()));
    EXPECT_EQ(LevelStore::currentLevel(), 41);
    advance(0.1);
    engine::Director::instance().reset();
    PlayScene* next = runPlayScene(41);
    ASSERT_NE(next, nullptr);
    frame();
    ASSERT_NE(next->game(), nullptr);
    // The counters of the new level start from the pending counts, which the rows emptied, so both
    // read "x0".
    for (auto [ticket, count] : {std::pair{TileTicket::MagicPair, 0}, {TileTicket::Merge, 0}}) {
        engine::Node* counter = next->game()->levelBar()->counterForTicket(static_cast<int>(ticket));
        ASSERT_NE(counter, nullptr);
        ASSERT_NE(TicketCounterNode::of(counter), nullptr);
        ASSERT_NE(TicketCounterNode::of(counter)->label(), nullptr);
        EXPECT_EQ(TicketCounterNode::of(counter)->label()->getString(), "x" + std::to_string(count));
    }
    EXPECT_EQ(NodeMagicPairTicket::pendingCount(), 0);
    EXPECT_EQ(NodeMergeTicket::pendingCount(), 0);
    EXPECT_EQ(NodeMonkeyRunTicket::pendingCount(), 0);
    frame();
    engine::Director::instance().reset();

    // The next start reads what the database holds, and its first level keeps it too.
    store().useBackend(std::make_unique<DiskCopy>(tilecore::testing::readDisk(path)));
    EXPECT_EQ(LayerMagicPairStart::ticketCount(), LayerMagicPairStart::kStartTickets + 2);
    EXPECT_EQ(LayerMonkeyRunStart::ticketCount(), LayerMonkeyRunStart::kStartTickets + 4);
    EXPECT_EQ(NodeMergeChest::ticketCount(), 3);
    EXPECT_EQ(NodeMagicPairTicket::pendingCount(), 0);
    EXPECT_EQ(NodeMergeTicket::pendingCount(), 0);
    EXPECT_EQ(NodeMonkeyRunTicket::pendingCount(), 0);
    store().remove(kSavedBoardKey);  // a fresh level, not a resumed board
    // Starting a level must not bring back or bank anything: all pending counts stay at 0 on the
    // restarted data too.
    ASSERT_NE(runPlayScene(41), nullptr);
    frame();
    EXPECT_EQ(NodeMagicPairTicket::pendingCount(), 0);
    EXPECT_EQ(NodeMergeTicket::pendingCount(), 0);
    EXPECT_EQ(NodeMonkeyRunTicket::pendingCount(), 0);
    engine::Director::instance().reset();
    store().useMemory();
}

}  // namespace
