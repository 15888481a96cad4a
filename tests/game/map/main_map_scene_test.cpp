/*
 * Drives the main map scene through a test engine: a case saves levels, event end times and static
 * flags, enters a map, steps time, taps at world positions, and reads back node positions, cue
 * counts and scene names. MainMapTest supplies the way in and the look-ups; PopupChainTest adds
 * chain steps whose popups are plain nodes. The settings store, the statics and the icon and chain
 * registrations are shared with the map, so a case sets them before entering unless it wants a
 * later change. A map entered with no stars pending starts taking touches about half a second
 * later, once its popup chain has run.
 */
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "engine/notification_center.h"
#include "engine/settings_store.h"
#include "engine/widgets.h"
#include "game/building/node_build_button.h"
#include "game/building/scene_build_island.h"
#include "game/building/scene_villa.h"
#include "game/inventory/item_star_progress.h"
#include "game/inventory/star_chest_icon.h"
#include "game/map/layer_daily_reward.h"
#include "game/map/main_map_scene.h"
#include "game/map/map_event_icon.h"
#include "game/map/map_icons.h"
#include "game/map/map_popups.h"
#include "game/map/play_scene.h"
#include "game/map/quest_icon.h"
#include "game/merge/scene_merge.h"
#include "game/minigames/layer_magic_pair_start.h"
#include "game/minigames/magic_pair_screens.h"
#include "game/minigames/layer_shell_event.h"
#include "game/minigames/layer_tournament.h"
#include "game/minigames/layer_wish_wheel.h"
#include "game/map/layer_guide.h"
#include "game/puzzle/layer_level_start.h"
#include "game/puzzle/layer_mahjong_game.h"
#include "game/puzzle/layer_rate_prompt.h"
#include "game/puzzle/level_store.h"
#include "game/puzzle/mahjong_config.h"
#include "game/services/display_helpers.h"
#include "game/services/game_clock.h"
#include "game/services/rewarded_video_bridge.h"
#include "game/services/text_service.h"
#include "game/shop/piggy_bank_layer.h"
#include "tests/game/inventory/inventory_test_support.h"
#include "tests/support/fixture.h"
#include "tests/support/map_test_support.h"
#include "tests/support/test_doubles.h"

using tilecore::testing::EngineTest;
using tilecore::testing::playedFiles;

namespace {

using tilecore::testing::PostCounter;

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }
// Map nodes are named from a string table, so the tests find a node by the id of its name rather
// than by a literal.
std::string nameOf(int id) { return getNameTableString(id); }

// Matches the whole path, so a cue counts only as an .ogg under light/ and not when its name is
// part of a longer one.
int timesPlayed(const std::string& cue) {
    const auto files = playedFiles();
    return static_cast<int>(std::count(files.begin(), files.end(), "light/" + cue + ".ogg"));
}

// Counts matching lines, not matches: a line that holds the fragment twice adds one.
int logLines(const std::string& fragment) {
    int n = 0;
    for (const engine::LogLine& line : engine::Log::history())
        if (line.text.find(fragment) != std::string::npos) ++n;
    return n;
}

class MainMapTest : public EngineTest {
protected:
    // The engine's own set-up goes first, and the level and the store are written on top of it.
    // Level 7 is the base the label checks rely on; a case that needs another level sets it again
    // before it enters a map.
    void SetUp() override {
        EngineTest::SetUp();
        LevelStore::setCurrentLevel(7);
        // The map opens no popup of its own in front of the screen under test.
        tilecore::testing::keepOnlyChainSteps();
        // The five villas are furnished, so the map shows the island build view (the villa's own
        // map widgets have their tests in the inventory's folder).
        store().setBool("complete_pet_4", true);
    }

    // A new map as the running scene.
    MainMapScene* enterMap(int from = kEnterAfterStartUp) {
        MainMapScene* map = tilecore::testing::runMap(from);
        // A test reads the map after the scene that replaces it has started.
        kept_.emplace_back(map);
        // The map comes back in the state right after entry: no time has been stepped, the blocker
        // is on and the chain has not run. A case can still change flags or remove nodes here
        // before the chain sees them.
        return map;
    }
    // Each entry holds a reference, so a map outlives its place as the running scene. A case that
    // checks what happens when the map is destroyed must clear this list first.
    std::vector<engine::Ref<MainMapScene>> kept_;
    // The map after its first chain run, taking touches.
    MainMapScene* readyMap(int from = kEnterAfterStartUp) {
        MainMapScene* map = enterMap(from);
        // 0.6 s is just past the half second the chain waits when no stars are pending. With stars
        // to fly the wait is longer, so those cases step the time themselves.
        advance(0.6);
        EXPECT_TRUE(map->isTouchable());
        return map;
    }
    static std::string label(MainMapScene* map) { return map->levelLabel()->getString(); }
    // The expected play label: string 38, a space and the number. The label can lag behind the
    // saved level while won stars fly, so the level is passed in and not read from the store.
    static std::string levelText(int level) { return getStringById(38) + " " + std::to_string(level); }
    // Returns whether anything took the touch. That is true for the blocker as well, so a true
    // result does not mean the play button was pressed; the cases look at the cue or the scene for
    // that.
    static bool tapPlay(MainMapScene* map) {
        return engine::Director::instance().tap(map->playButton()->worldPosition());
    }
    // The scene on its way in, or the one that has come since the map; "" while the map stays.
    static std::string nextScene() {
        auto& director = engine::Director::instance();
        // A scene waiting to start counts before the one that runs, so a replacement shows up in
        // the same frame as the tap that asked for it.
        engine::Scene* next = director.getNextScene() ? director.getNextScene() : director.getRunningScene();
        return next && !dynamic_cast<MainMapScene*>(next) ? next->typeName() : "";
    }
    static LayerLevelStart* levelStart(MainMapScene* map) {
        // Null both when no child has the name and when the child is not a LayerLevelStart, for
        // example a plain node put there under the popup's name.
        return dynamic_cast<LayerLevelStart*>(map->getChildByName(nameOf(MainMapScene::kLevelStartNameId)));
    }
    // Where the route to a level has got: "LayerLevelStart" while its popup is open on the map, else
    // as nextScene.
    static std::string route(MainMapScene* map) { return levelStart(map) ? "LayerLevelStart" : nextScene(); }
    static engine::Node* leftIcon(MainMapScene* map, int nameId) {
        return map->group(MapIconGroup::Left)->getChildByName(nameOf(nameId));
    }
    static engine::Node* rightIcon(MainMapScene* map, int nameId) {
        return map->group(MapIconGroup::Right)->getChildByName(nameOf(nameId));
    }
    static engine::Node* flyStar(MainMapScene* map, int n) {
        // The star nodes are numbered from 1, so n runs from 1 to 3.
        return map->group(MapIconGroup::Right)->getChildByName(nameOf(MainMapScene::kFlyStarPrefixId) + std::to_string(n));
    }
};

// --- the icon columns

// The sixteen nodes of the left group, registered as left-column icons in their layout order, each
// shown or hidden by the case.
std::array<bool, 16> shownLeft{};
void registerSixteenLeftIcons() {
    // Drops the icons registered so far, so that the sixteen added here are alone in the left
    // column and every slot can be computed.
    clearMapIcons();
    for (int i = 0; i < 16; ++i) {
        MapIconEntry e;
        e.row = 4 + i;
        e.group = MapIconGroup::Left;
        // The ids run from 2940 for the first icon to 2955 for the last, and the layout checks
        // find the nodes again by the same ids.
        e.nodeNameId = 2940 + i;
        e.columnOrder = i;
        // The index is captured by value because the binding runs later, when a map is made. The
        // visibility flag is read at that moment, so a case may change shownLeft after registering
        // but must do so before entering.
        e.bind = [i](engine::Node* node, MainMapScene& map) -> engine::Node* {
            node->setVisible(shownLeft[static_cast<std::size_t>(i)]);
            // The controller is a child of the map, which keeps it alive, and is returned so that
            // controllerOf can find it under the icon's id.
            engine::Node* controller = engine::Node::create();
            map.addChild(controller);
            return controller;
        };
        addMapIcon(e);
    }
}

// Slots count downwards, eight to a column, 108 apart, with the next column 120 to the right. The
// tenth shown icon (shown = 9) is thus at x = 70 + 120 * 1 = 190 and y = top - 108 * 1.
TEST_F(MainMapTest, LeftIconsFillColumnsOfEightWithoutGaps) {
    struct Case {
        const char* what;
        int level;
        int hidden;  // -1: none
        // The y of the first slot. At level 20 the column starts at 1039, 100 lower than the 1139
        // it has at level 19.
        float top;
    } cases[] = {
        {"all shown, quest available", 20, -1, 1039},
        {"all shown, no quest yet", 19, -1, 1139},
        {"the fourth hidden", 30, 3, 1039},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Level and flags are both set before the map is entered, since the positions are checked
        // without any time stepped.
        LevelStore::setCurrentLevel(c.level);
        shownLeft.fill(true);
        if (c.hidden >= 0) shownLeft[static_cast<std::size_t>(c.hidden)] = false;
        registerSixteenLeftIcons();
        MainMapScene* map = enterMap();
        int shown = 0;
        for (int i = 0; i < 16; ++i) {
            SCOPED_TRACE(i);
            engine::Node* icon = leftIcon(map, 2940 + i);
            ASSERT_NE(icon, nullptr);
            EXPECT_NE(map->controllerOf(2940 + i), nullptr);
            // The slot is the number of shown icons before this one, not the icon's index. With
            // the fourth hidden, icon 4 is checked with shown = 3 and expected at y = 1039 - 324 =
            // 715.
            const float x = 70.0f + 120.0f * static_cast<float>(shown / 8);
            const float y = c.top - 108.0f * static_cast<float>(shown % 8);
            EXPECT_FLOAT_EQ(icon->getPositionX(), x);
            EXPECT_FLOAT_EQ(icon->getPositionY(), y);
            // Counted after the position checks, so a hidden icon is expected at the slot that the
            // next icon will also get.
            if (icon->isVisible()) ++shown;
        }
        if (c.hidden < 0) {
            // 2947 is the eighth icon and closes the first column; 2948 is the ninth and opens the
            // second at the top; 2955 is the sixteenth, seven slots below it.
            EXPECT_FLOAT_EQ(leftIcon(map, 2947)->getPositionX(), 70.0f);
            EXPECT_FLOAT_EQ(leftIcon(map, 2948)->getPositionX(), 190.0f);
            EXPECT_FLOAT_EQ(leftIcon(map, 2948)->getPositionY(), c.top);
            EXPECT_FLOAT_EQ(leftIcon(map, 2955)->getPositionY(), c.top - 108.0f * 7);
        } else {
            // The hidden icon takes the slot of the icon after it; the last one moves back a slot.
            EXPECT_EQ(leftIcon(map, 2943)->getPosition(), leftIcon(map, 2944)->getPosition());
            // With one icon hidden the last of the sixteen is the fifteenth shown, index 14:
            // second column, row 6.
            EXPECT_FLOAT_EQ(leftIcon(map, 2955)->getPositionX(), 190.0f);
            EXPECT_FLOAT_EQ(leftIcon(map, 2955)->getPositionY(), c.top - 108.0f * 6);
        }
        // Takes the map off the director so that the next case starts from a new one; kept_ still
        // holds the old object.
        engine::Director::instance().reset();
    }
}

TEST_F(MainMapTest, TheEventsPlaceTheirIconsByTheirClocks) {
    LevelStore::setCurrentLevel(30);
    // The wish wheel runs, and above it the jackpot and the dice board, which the schedule starts from
    // levels 26 and 29; the magic pair, the run game and the treasure express do not.
    store().setDouble(LayerWishWheel::kEndTimeKey, static_cast<double>(secondsNow()) + 3600);
    // The wheel's end time, an hour ahead, is already stored here, because the positions below are
    // read right after entry with no tick in between.
    MainMapScene* map = enterMap();
    engine::Node* jackpot = leftIcon(map, 2947);
    EXPECT_TRUE(jackpot->isVisible());
    EXPECT_EQ(jackpot->getPosition(), engine::Vec2(70, 1039));
    engine::Node* dice = leftIcon(map, 2946);
    EXPECT_TRUE(dice->isVisible());
    EXPECT_EQ(dice->getPosition(), engine::Vec2(70, 931));
    engine::Node* wish = leftIcon(map, 2949);
    EXPECT_TRUE(wish->isVisible());
    EXPECT_EQ(wish->getPosition(), engine::Vec2(70, 823));
    // These two come before the wish wheel in the column and are hidden, so they share the slot it
    // takes: two shown icons above give 1039 - 2 * 108 = 823.
    for (int hidden : {2943, 2944}) {
        EXPECT_FALSE(leftIcon(map, hidden)->isVisible()) << nameOf(hidden);
        EXPECT_EQ(leftIcon(map, hidden)->getPosition(), engine::Vec2(70, 823)) << nameOf(hidden);
    }
    EXPECT_FALSE(leftIcon(map, 2950)->isVisible());
    // The same rule after the wheel: three icons are shown before this hidden one, so it waits at
    // 1039 - 3 * 108 = 715.
    EXPECT_EQ(leftIcon(map, 2950)->getPosition(), engine::Vec2(70, 715));

    // The right column: the two chests, then the piggy bank, whose period starts at level 25.
    EXPECT_EQ(rightIcon(map, MainMapScene::kStarChestId)->getPosition(), engine::Vec2(650, 1039));
    EXPECT_EQ(rightIcon(map, MainMapScene::kLevelChestId)->getPosition(), engine::Vec2(650, 931));
    EXPECT_TRUE(rightIcon(map, 2966)->isVisible());
    EXPECT_EQ(rightIcon(map, 2966)->getPosition(), engine::Vec2(650, 823));
}

// The tournament heads the left column, the jackpot follows, and the shell sits above the dice board;
// they tick.
TEST_F(MainMapTest, TheTournamentAndShellIconsTakeTheirPlacesInTheLeftColumn) {
    LevelStore::setCurrentLevel(30);
    store().setDouble(LayerTournament::kEndTimeKey, static_cast<double>(secondsNow()) + 43200);
    store().setDouble(LayerShellEvent::kEndTimeKey, static_cast<double>(secondsNow()) + 90001);
    MainMapScene* map = enterMap();
    engine::Node* tournament = leftIcon(map, 2941);
    EXPECT_TRUE(tournament->isVisible());
    EXPECT_EQ(tournament->getPosition(), engine::Vec2(70, 1039));
    EXPECT_TRUE(leftIcon(map, 2947)->isVisible());
    EXPECT_EQ(leftIcon(map, 2947)->getPosition(), engine::Vec2(70, 931));
    engine::Node* shell = leftIcon(map, 2945);
    EXPECT_TRUE(shell->isVisible());
    EXPECT_EQ(shell->getPosition(), engine::Vec2(70, 823));
    // The dice board is fourth here, at 1039 - 3 * 108 = 715; without the tournament and the shell
    // it would stand second.
    EXPECT_EQ(leftIcon(map, 2946)->getPosition(), engine::Vec2(70, 715));
    // One tick of a second brings both countdowns to readable values. 90001 - 1 = 90000 s is a day
    // of 86400 s plus 3600 s, shown with a day part; 43200 - 1 s is one second short of twelve
    // hours, shown without one.
    advance(1.0);
    auto* shellIcon = dynamic_cast<MapEventIcon*>(map->controllerOf(2945));
    ASSERT_NE(shellIcon, nullptr);
    EXPECT_EQ(shellIcon->countdownLabel()->getString(), "1d 01:00:00");
    auto* tournamentIcon = dynamic_cast<MapEventIcon*>(map->controllerOf(2941));
    ASSERT_NE(tournamentIcon, nullptr);
    EXPECT_EQ(tournamentIcon->countdownLabel()->getString(), "11:59:59");
}

TEST_F(MainMapTest, ABoughtPiggyBankShowsNoIconAndLeavesNoGap) {
    LevelStore::setCurrentLevel(30);
    // The bank's period must be running, or the icon would be hidden for that reason and the case
    // would say nothing about the purchase.
    ASSERT_GT(PiggyBankLayer::secondsLeft(), 0);
    PiggyBankLayer::setBought();
    MainMapScene* map = enterMap();
    EXPECT_FALSE(rightIcon(map, 2966)->isVisible());
    // The hidden icon still gets a position, the third slot below the two chests. It does not use
    // the slot up, so an icon after it would stand there too.
    EXPECT_EQ(rightIcon(map, 2966)->getPosition(), engine::Vec2(650, 823));
}

// While the event does not run the icon stands greyed and disabled without its countdown; only a
// new map brings it back untinted.
TEST_F(MainMapTest, TheMergeIconStandsGreyedWhileItsWindowIsClosed) {
    LevelStore::setCurrentLevel(22);
    MainMapScene* map = enterMap();
    engine::Node* merge = map->group(MapIconGroup::Bottom)->getChildByName(nameOf(2956));
    ASSERT_NE(merge, nullptr);
    auto* icon = map->getChildByName<MapEventIcon>("ItemMergeIcon");
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(icon->button(), nullptr);
    ASSERT_NE(icon->countdownLabel(), nullptr);
    // The countdown is shown or hidden through the box around the label, so the box is what the
    // checks look at, not the label itself.
    engine::Node* box = icon->countdownLabel()->getParent();
    EXPECT_TRUE(merge->isVisible());
    EXPECT_EQ(merge->getColor(), engine::Color3B::grey(200));
    EXPECT_FALSE(icon->button()->isEnabled());
    EXPECT_FALSE(box->isVisible());
    // Below level 23 the icon does not start a window: no end time has been written.
    EXPECT_FALSE(store().has(SceneMerge::kEndTimeKey));

    LevelStore::setCurrentLevel(23);
    // The step lets the icon tick at the new level. The tick opens the window and shows the
    // countdown, but tint and button stay as they were set when this map was made.
    advance(1.0);
    EXPECT_TRUE(box->isVisible()) << "the window opens when the icon asks";
    EXPECT_EQ(merge->getColor(), engine::Color3B::grey(200)) << "the same map keeps the tint";
    EXPECT_FALSE(icon->button()->isEnabled());

    map = enterMap();
    merge = map->group(MapIconGroup::Bottom)->getChildByName(nameOf(2956));
    icon = map->getChildByName<MapEventIcon>("ItemMergeIcon");
    ASSERT_NE(icon, nullptr);
    box = icon->countdownLabel()->getParent();
    EXPECT_EQ(merge->getColor(), engine::Color3B::white());
    EXPECT_TRUE(icon->button()->isEnabled());
    // Moves the wall clock alone, so the map does not run through the whole window frame by frame.
    // A few seconds remain, and the step after it lets the icon tick with the window still open.
    engine::WallClock::advance(SceneMerge::kWindowSeconds - 5);
    advance(1.0);
    EXPECT_TRUE(box->isVisible());
    // Five more seconds and another tick carry the time past the window's end.
    engine::WallClock::advance(5);
    advance(1.0);
    EXPECT_TRUE(merge->isVisible()) << "the rest shows the icon greyed";
    EXPECT_FALSE(box->isVisible());
    // Closing, unlike opening, reaches the map that is already on screen: the tint and the
    // disabled button come back on the icon's tick.
    EXPECT_EQ(merge->getColor(), engine::Color3B::grey(200));
    EXPECT_FALSE(icon->button()->isEnabled());
}

TEST_F(MainMapTest, TheMagicPairIconOpensItsStartLayerOnce) {
    LevelStore::setCurrentLevel(31);
    store().setDouble(LayerMagicPairStart::kEndTimeKey, static_cast<double>(secondsNow()) + 3600);
    MainMapScene* map = readyMap();
    engine::Node* icon = leftIcon(map, 2944);
    ASSERT_TRUE(icon->isVisible());
    engine::Director::instance().tap(icon->worldPosition());
    ASSERT_NE(map->getChildByName<LayerMagicPairStart>(nameOf(kMagicPairStartNameId)), nullptr);
    // Taken after the first tap, so it includes the open layer. The second tap on the same spot
    // must leave the number as it is, whichever node receives it.
    const std::size_t children = map->getChildrenCount();
    engine::Director::instance().tap(icon->worldPosition());
    EXPECT_EQ(map->getChildrenCount(), children) << "never a second start layer";
    // The start layer opens on top of the map; no scene change is asked for.
    EXPECT_EQ(nextScene(), "");
}

TEST_F(MainMapTest, TheWishWheelIconShowsTheSpinsAndOpensTheWheelOnce) {
    LevelStore::setCurrentLevel(31);
    store().setDouble(LayerWishWheel::kEndTimeKey, static_cast<double>(secondsNow()) + 3600);
    // Added before the map is made, and the badge is read as spins, not tickets.
    LayerWishWheel::addTickets(15);  // 25 tickets: two spins
    MainMapScene* map = readyMap();
    engine::Node* icon = leftIcon(map, 2949);
    ASSERT_TRUE(icon->isVisible());
    // The controller is a named child of the map, while the icon's node is in the left group;
    // tapping uses the node, the badge is read from the controller.
    auto* controller = dynamic_cast<MapEventIcon*>(map->getChildByName("WishWheelIcon"));
    ASSERT_NE(controller, nullptr);
    ASSERT_NE(controller->badgeLabel(), nullptr);
    EXPECT_EQ(controller->badgeLabel()->getString(), "2");
    engine::Director::instance().tap(icon->worldPosition());
    auto* wheel = map->getChildByName<LayerWishWheel>(nameOf(LayerWishWheel::kNodeNameId));
    ASSERT_NE(wheel, nullptr);
    const std::size_t children = map->getChildrenCount();
    engine::Director::instance().tap(icon->worldPosition());
    EXPECT_EQ(map->getChildrenCount(), children) << "never a second wheel";
}

TEST_F(MainMapTest, ThePiggyIconOpensTheBankOnce) {
    LevelStore::setCurrentLevel(30);
    MainMapScene* map = readyMap();
    engine::Node* icon = rightIcon(map, 2966);
    ASSERT_TRUE(icon->isVisible());
    engine::Director::instance().tap(icon->worldPosition());
    EXPECT_EQ(timesPlayed("aad_far_if"), 1);
    EXPECT_NE(map->getChildByName<PiggyBankLayer>(nameOf(PiggyBankLayer::kNameId)), nullptr);
    const std::size_t children = map->getChildrenCount();
    // Goes past the icon and straight to the layer switch, which shows that the check against a
    // second bank does not depend on the button.
    MainMapScene::showLayer(kLayerPiggyBank);
    EXPECT_EQ(map->getChildrenCount(), children) << "a layer is never open twice";
}

// --- set-up

TEST_F(MainMapTest, SetUpPlacesTheViewsAndTheBlocker) {
    MainMapScene* map = enterMap();
    EXPECT_EQ(MainMapScene::instance, map);
    EXPECT_EQ(map->cachedLevel(), 7);
    // Frames 20 to 40 bring the map's own view in; the build mode plays 0 to 20 instead, so the
    // start frame tells which view the map is going to.
    EXPECT_EQ(map->timeline()->getStartFrame(), 20);
    EXPECT_EQ(map->timeline()->getEndFrame(), 40);
    EXPECT_FALSE(map->layout()->getChildByName(nameOf(MainMapScene::kBackgroundId))->isVisible());
    ASSERT_NE(map->buildIsland(), nullptr);
    EXPECT_EQ(map->buildIsland()->getParent(), map);
    // The island is two orders below the map's children at order 0, while the guide and the
    // blocker are at 1, one above the level start popup, which opens at 0.
    EXPECT_EQ(map->buildIsland()->getLocalZOrder(), -2);
    ASSERT_NE(map->buildButton(), nullptr);
    EXPECT_EQ(map->getChildByName(NodeBuildButton::kNodeName), map->buildButton());
    ASSERT_NE(map->guide(), nullptr);
    EXPECT_EQ(map->guide()->getLocalZOrder(), 1);
    EXPECT_EQ(map->playButton()->getTag(), MainMapScene::kPlayButtonTag);
    engine::Widget* blocker = map->touchBlocker();
    ASSERT_NE(blocker, nullptr);
    EXPECT_EQ(blocker->getParent(), map);
    EXPECT_EQ(blocker->getLocalZOrder(), 1);
    EXPECT_EQ(blocker->getTag(), MainMapScene::kTouchBlockerTag);
    // The blocker is on from the start. It goes off when the chain runs, so a press during the
    // slide-in reaches nothing.
    EXPECT_FALSE(map->isTouchable());
    EXPECT_NE(map->controllerOf(MainMapScene::kCoinCounterId), nullptr) << "the coin counter";
    EXPECT_TRUE(engine::Log::contains("scene: main map, level 7, entered after start-up"));
    for (int n = 1; n <= 3; ++n) EXPECT_FALSE(flyStar(map, n)->isVisible());
}

TEST_F(MainMapTest, ATallScreenRaisesTheGroups) {
    for (bool tall : {false, true}) {
        SCOPED_TRACE(tall);
        setTallScreen(tall ? 1 : 0);
        MainMapScene* map = enterMap();
        // The lift is on the parent that holds the groups, so the icons' positions inside a group
        // can be checked without regard to the screen's height.
        engine::Node* groups = map->group(MapIconGroup::Left)->getParent();
        EXPECT_FLOAT_EQ(groups->getPositionY(), tall ? 160.0f : 0.0f);
        engine::Director::instance().reset();
    }
}

TEST_F(MainMapTest, WithNoStarsPendingTheChainRunsHalfASecondLater) {
    struct Case {
        int from;
        std::string scene;  // what the chain's end starts
    } cases[] = {{kEnterAfterStartUp, ""}, {kEnterAfterWin, "LayerLevelStart"}, {kEnterAfterLoss, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        // The counter has to exist before the map, because with no stars pending the message goes
        // out during entry itself.
        PostCounter bought("msg_item_bought");
        MainMapScene* map = enterMap(c.from);
        EXPECT_EQ(bought.count, 1) << "posted at once";
        EXPECT_EQ(label(map), levelText(7));
        // The two steps bracket the wait: at 0.45 s the chain has not run, at 0.55 s it has, and
        // with it the blocker is off.
        advance(0.45);
        EXPECT_FALSE(map->isTouchable());
        EXPECT_EQ(route(map), "");
        advance(0.1);
        EXPECT_TRUE(map->isTouchable());
        EXPECT_FALSE(map->isChainActive());
        EXPECT_EQ(route(map), c.scene);
        EXPECT_EQ(bought.count, 1);
        engine::Director::instance().reset();
    }
}

TEST_F(MainMapTest, ThreeWonStarsFlyIntoTheChestBeforeTheChainRuns) {
    LevelStore::setCurrentLevel(8);
    ItemStarProgress::starsCount = 3;
    // Four stars are already in the chest, so the three pending ones must bring it to seven.
    StarChestIcon::addStars(4);
    PostCounter bought("msg_item_bought");
    MainMapScene* map = enterMap(kEnterAfterWin);
    // With stars pending the purchase message is held back; it goes out when the chain runs after
    // the flight.
    EXPECT_EQ(bought.count, 0);
    EXPECT_EQ(label(map), levelText(7)) << "the level just won";
    for (int n = 1; n <= 3; ++n) {
        EXPECT_TRUE(flyStar(map, n)->isVisible());
        EXPECT_FLOAT_EQ(flyStar(map, n)->getScale(), 0.0f);
    }

    // Stars 2 and 1 land first; star 0 lands last.
    int frames = 0;
    // Steps one frame at a time to catch the exact frame of the last landing. The limit of 600
    // frames, ten seconds, ends the loop if a star never arrives, and the assertion after it then
    // fails.
    while (StarChestIcon::count() < 7 && frames < 600) {
        frame();
        ++frames;
        // Asked again after the frame, because the frame that lands the last star may already
        // change the label or the blocker.
        if (StarChestIcon::count() < 7) {
            EXPECT_EQ(label(map), levelText(7));
            EXPECT_FALSE(map->isTouchable());
        }
    }
    ASSERT_EQ(StarChestIcon::count(), 7);
    // The sum is about 2.383 s, or 143 frames at 60 a second; the tolerance of 0.03 s leaves a
    // little under two frames either way.
    EXPECT_NEAR(frames / 60.0, 0.6 + 1.0 / 3 + 0.75 + 0.7, 0.03);
    EXPECT_EQ(ItemStarProgress::stars(), 0);
    EXPECT_EQ(timesPlayed("aad_gen_her"), 3);
    EXPECT_EQ(timesPlayed("aad_som_compatible"), 3);
    for (int n = 1; n <= 3; ++n) EXPECT_FALSE(flyStar(map, n)->isVisible());
    EXPECT_EQ(map->playButtonTimeline()->getStartFrame(), 10);
    EXPECT_EQ(map->playButtonTimeline()->getEndFrame(), 41);
    // In the landing frame the label still names the level just won. It changes within the next
    // 0.3 s, together with its cue and the effect on the button.
    EXPECT_EQ(label(map), levelText(7));

    advance(0.3);
    EXPECT_EQ(label(map), levelText(8));
    EXPECT_EQ(timesPlayed("aad_qua_silent"), 1);
    EXPECT_NE(map->playButton()->getChildByName("pumpEffect"), nullptr);
    advance(0.3);
    // 0.6 s after the last star nothing has gone out yet; the next 0.1 s crosses the 0.67 s mark,
    // and message, blocker and level start all follow.
    EXPECT_EQ(bought.count, 0);
    EXPECT_EQ(route(map), "") << "the chain waits about 0.67 s after the last star";
    EXPECT_FALSE(map->isTouchable());
    advance(0.1);
    EXPECT_EQ(bought.count, 1);
    EXPECT_TRUE(map->isTouchable());
    EXPECT_EQ(route(map), "LayerLevelStart") << "after a win the chain's end goes on to the next level";
}

TEST_F(MainMapTest, OneWonStarStillFliesAndEndsTheFlight) {
    ItemStarProgress::starsCount = 1;
    MainMapScene* map = enterMap(kEnterAfterLoss);
    EXPECT_TRUE(flyStar(map, 1)->isVisible());
    EXPECT_FALSE(flyStar(map, 2)->isVisible());
    EXPECT_FALSE(flyStar(map, 3)->isVisible());
    // The same phases as with three stars, but the first is 0.2 s instead of 0.6 s: about 1.98 s
    // in all, plus 0.05 s of margin.
    advance(0.2 + 1.0 / 3 + 0.75 + 0.7 + 0.05);
    EXPECT_EQ(StarChestIcon::count(), 1);
    // With the margin above this makes 0.75 s since the landing, past the wait of about 0.67 s
    // before the chain.
    advance(0.7);
    EXPECT_TRUE(map->isTouchable());
    EXPECT_EQ(label(map), levelText(7));
    EXPECT_EQ(nextScene(), "");
}

TEST_F(MainMapTest, StarsStillFlyingWhenTheMapGoesAreNotLost) {
    ItemStarProgress::starsCount = 3;
    enterMap(kEnterAfterWin);
    // Mid-flight on purpose: one star has landed and two are still on their way when the map is
    // taken down.
    advance(1.6);
    EXPECT_EQ(StarChestIcon::count(), 1);
    // The order matters: the test's own reference goes first, then the director's scene, then the
    // pool's pending releases. With any of them left the map could live on and
    // MainMapScene::instance would not be null.
    kept_.clear();
    engine::Director::instance().reset();
    engine::ReleasePool::instance().drain();
    EXPECT_EQ(MainMapScene::instance, nullptr);
    // The two stars in the air are credited as the map goes, and the pending number is zero, so
    // the next map does not fly them a second time.
    EXPECT_EQ(StarChestIcon::count(), 3);
    EXPECT_EQ(ItemStarProgress::stars(), 0);
}

// --- the play button

TEST_F(MainMapTest, ThePlayButtonOpensTheLevelStartWithTheMapsGuide) {
    MainMapScene* map = readyMap();
    tapPlay(map);
    EXPECT_EQ(timesPlayed("aad_far_if"), 1);
    EXPECT_EQ(nextScene(), "");
    EXPECT_FLOAT_EQ(map->playButton()->getScale(), 1.0f);
    LayerLevelStart* popup = levelStart(map);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getLocalZOrder(), 0);
    // Popup and guide point at each other: the popup shows its hints through the map's guide, and
    // the guide takes the boosters from this popup.
    EXPECT_EQ(popup->guide(), map->guide());
    EXPECT_EQ(map->guide()->boosterSource(), popup);
    EXPECT_FALSE(popup->isRetry());
    // The popup's own play button starts the level.
    advance(0.5);
    engine::Director::instance().tap(popup->playButton()->worldPosition());
    EXPECT_EQ(nextScene(), "PlayScene");
}

TEST_F(MainMapTest, ASavedBoardIsResumedInThePlayScene) {
    SavedBoard board;
    // The board's level equals the current level. With such a board saved the play button goes
    // straight to the play scene and skips the level start popup.
    board.level = 7;
    board.tiles = {{0, 0, 0, kTileNormal, 3}, {2, 0, 0, kTileNormal, 3}};
    store().setString(kSavedBoardKey, encodeSavedBoard(board));
    MainMapScene* map = readyMap();
    tapPlay(map);
    ASSERT_EQ(nextScene(), "PlayScene");
    // The tap has only queued the scene; one frame makes it the running one, which the cast needs.
    frame();
    auto* play = dynamic_cast<PlayScene*>(engine::Director::instance().getRunningScene());
    ASSERT_NE(play, nullptr);
    ASSERT_NE(play->game(), nullptr);
    // Two tiles is what the saved board held, which shows that the game was built from it.
    EXPECT_EQ(play->game()->tiles().size(), 2u);
}

TEST_F(MainMapTest, ThePlayButtonWaitsForTheQuestRewardAndTheBlocker) {
    MainMapScene* map = enterMap();
    // The panels have slid in; the chain has not run yet.
    advance(0.4);
    // The tap is taken, but by the blocker, so the result is true while no cue sounds.
    EXPECT_TRUE(tapPlay(map));
    EXPECT_EQ(timesPlayed("aad_far_if"), 0) << "the blocker swallows the press";
    advance(0.2);
    // Set after the chain has run and the blocker is off. Set earlier, it would hold the chain
    // too, and the press would be stopped by the blocker instead of by the reward.
    QuestIcon::willReward = true;
    tapPlay(map);
    EXPECT_EQ(timesPlayed("aad_far_if"), 0);
    EXPECT_EQ(nextScene(), "");
    EXPECT_FLOAT_EQ(map->playButton()->getScale(), 1.0f);
}

TEST_F(MainMapTest, WithTheLevelStartOpenThePlayButtonOpensNothingMore) {
    MainMapScene* map = readyMap();
    // Any child under the popup's name counts as an open level start. The press still sounds its
    // cue but asks for no scene.
    map->addChild(engine::Node::create(), 0, nameOf(MainMapScene::kLevelStartNameId));
    tapPlay(map);
    EXPECT_EQ(timesPlayed("aad_far_if"), 1);
    EXPECT_EQ(nextScene(), "");
}

TEST_F(MainMapTest, ADoublePressStartsOneScene) {
    MainMapScene* map = readyMap();
    // Cleared so that the count of play-scene lines below covers just what the presses here cause.
    engine::Log::clearHistory();
    tapPlay(map);
    tapPlay(map);
    // Two more ways to the same popup besides the tap; all four requests together may leave one
    // child of that name.
    MainMapScene::showLayer(kLayerLevelStart);
    map->openLevelStart();
    int popups = 0;
    for (engine::Node* child : map->getChildren())
        if (child->getName() == nameOf(MainMapScene::kLevelStartNameId)) ++popups;
    EXPECT_EQ(popups, 1);
    advance(0.5);
    LayerLevelStart* popup = levelStart(map);
    ASSERT_NE(popup, nullptr);
    engine::Director::instance().tap(popup->playButton()->worldPosition());
    engine::Director::instance().tap(popup->playButton()->worldPosition());
    // Long enough for a second play scene, had one been queued, to start and write its own log
    // line.
    advance(1.0);
    EXPECT_EQ(logLines("scene: play, level 7"), 1);
    // The repeated tap on each button is silent, so four taps give two cues.
    EXPECT_EQ(timesPlayed("aad_far_if"), 2) << "the map's play button and the popup's";
    EXPECT_STREQ(engine::Director::instance().getRunningScene()->typeName(), "PlayScene");
}

TEST_F(MainMapTest, TheTouchBlockerSwallowsTouchesWhileOn) {
    MainMapScene* map = readyMap();
    map->setTouchable(false);
    EXPECT_FALSE(map->isTouchable());
    // The blocker works by being an enabled widget over the map: isTouchable is false while it is
    // enabled.
    EXPECT_TRUE(map->touchBlocker()->isEnabled());
    EXPECT_TRUE(tapPlay(map)) << "the blocker takes it";
    EXPECT_EQ(nextScene(), "");
    map->setTouchable(true);
    EXPECT_TRUE(map->isTouchable());
    tapPlay(map);
    EXPECT_EQ(route(map), "LayerLevelStart");
}

// --- the layer switch and the notifications

TEST_F(MainMapTest, TheLayerSwitchOpensTheLevelStartAndBuiltLayersOnly) {
    // An unknown number, below the range or beyond it, opens nothing but is still stored in
    // layerToShow. The known ones add one child to the map and change no scene.
    struct Case {
        int layer;
        std::string scene;
        std::size_t added;
    } cases[] = {{kLayerLevelStart, "", 1}, {kLayerJigsawBoard, "", 1}, {-1, "", 0}, {40, "", 0},
                 {kLayerPiggyBank, "", 1},  {kLayerTreasureWheel, "", 1}};
    LevelStore::setCurrentLevel(30);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layer);
        MainMapScene* map = readyMap();
        const std::size_t children = map->getChildrenCount();
        MainMapScene::showLayer(c.layer);
        EXPECT_EQ(MainMapScene::layerToShow, c.layer);
        EXPECT_EQ(nextScene(), c.scene);
        EXPECT_EQ(map->getChildrenCount(), children + c.added);
        // showLayerTimes belongs to the popup chain's limit per visit; a layer opened through the
        // switch must not use that up.
        EXPECT_EQ(MainMapScene::showLayerTimes, 0) << "the switch does not count";
        engine::Director::instance().reset();
    }
}

TEST_F(MainMapTest, ALanguageChangeRewritesTheLabelAndTheBuildButton) {
    MainMapScene* map = readyMap();
    // Emptied by hand, so the text found after the message can only have been written by its
    // handler.
    map->levelLabel()->setString("");
    NodeBuildButton* build = map->buildButton();
    ASSERT_NE(build, nullptr);
    EXPECT_FALSE(build->badge()->isVisible());
    // Changed after the button was made, and without a message of its own, so the badge is brought
    // up to date by the language change.
    SceneVilla::setStarCount(9);
    engine::NotificationCenter::instance().post("update_language");
    EXPECT_EQ(label(map), levelText(7));
    EXPECT_TRUE(build->badge()->isVisible());
    auto* badgeLabel = engine::Layout::child<engine::Text>(build->badge(), "Text");
    // Nine stars read as 3, so the badge does not show the raw star count.
    EXPECT_EQ(badgeLabel->getString(), "3");
}

TEST_F(MainMapTest, AWatchedVideoOfAnotherFeaturesKindAddsNothingToTheMap) {
    MainMapScene* map = readyMap();
    const std::size_t children = map->getChildrenCount();
    // The level start and the jackpot drop answer their own videos.
    for (int type : {static_cast<int>(kVideoLevelStart), static_cast<int>(kVideoJackpotDrop)}) {
        SCOPED_TRACE(type);
        // The map learns from this static which feature the video was for; it is set before the
        // message because the handler reads it then.
        RewardedVideoBridge::type = type;
        engine::NotificationCenter::instance().post(RewardedVideoBridge::kWatchedNotification);
        EXPECT_EQ(map->getChildrenCount(), children);
    }
}

TEST_F(MainMapTest, TheBuildButtonOpensTheBankView) {
    MainMapScene* map = readyMap();
    engine::Director::instance().tap(map->buildButton()->button()->worldPosition());
    EXPECT_EQ(timesPlayed("aad_far_if"), 1);
    EXPECT_EQ(map->timeline()->getStartFrame(), 0);
    EXPECT_EQ(map->timeline()->getEndFrame(), 20);
    SceneBuildIsland* island = map->buildIsland();
    ASSERT_NE(island, nullptr);
    // The island's build panels slide in with the map's frames.
    advance(0.34);
    for (engine::Timeline* panel : {island->panelATimeline(), island->panelBTimeline()}) {
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->getCurrentFrame(), 40);
    }
    EXPECT_EQ(island->styleTimeline()->getCurrentFrame(), 20) << "the style panel stays out";

    // Back from the build mode a new build button takes the node; at level 7 nothing else opens.
    map->showVillaView();
    EXPECT_EQ(map->timeline()->getStartFrame(), 20);
    int buttons = 0;
    for (engine::Node* child : map->getChildren())
        if (child->getName() == NodeBuildButton::kNodeName) ++buttons;
    EXPECT_EQ(buttons, 1);
    // The registered controller must follow the replacement, or look-ups by id would still lead to
    // the button that was removed.
    EXPECT_EQ(map->controllerOf(MainMapScene::kBuildButtonId), map->buildButton());
    EXPECT_EQ(nextScene(), "");
    engine::Director::instance().tap(map->buildButton()->button()->worldPosition());
    EXPECT_EQ(timesPlayed("aad_far_if"), 2) << "the new button takes the taps";
}

TEST_F(MainMapTest, BackFromTheBuildModeAtAnEarlyLevelTheLevelStarts) {
    LevelStore::setCurrentLevel(5);
    MainMapScene* map = readyMap();
    // At level 5 the return itself opens the level start; the same call at level 7 opens nothing.
    map->showVillaView();
    EXPECT_EQ(route(map), "LayerLevelStart");
}

// --- the auto-popup chain's frame

class PopupChainTest : public MainMapTest {
protected:
    // A step whose popup is a plain node under a name of its own. Steps 1, 4 and 7 are tried after
    // start-up as well, step 2 only on a map entered from a level or a mini-game.
    static void addStep(int order, bool* due, int* shown, bool makes = true) {
        // The step keeps the pointers it is given and the chain reads them at every run, so the
        // flag and the counter must live as long as the step can still be tried.
        PopupChainStep step;
        step.order = order;
        step.due = [due] { return *due; };
        step.show = [order, shown, makes](MainMapScene& map) {
            // Counts each attempt, also one that makes nothing, so a case can tell a step that was
            // passed over from one that was tried and failed.
            ++*shown;
            // False tells the chain that no popup came up; it goes on to the next step in the same
            // run and counts nothing.
            if (!makes) return false;
            map.addChild(engine::Node::create(), 0, "testPopup" + std::to_string(order));
            return true;
        };
        addPopupChainStep(step);
    }
    static void popupCloses(MainMapScene* map, int order) {
        // The popup is removed before the message goes out, because the message runs the chain at
        // once and the same step may add a node of the same name again.
        map->removeChildByName("testPopup" + std::to_string(order));
        engine::NotificationCenter::instance().post("check_show_layer");
    }
};

TEST_F(PopupChainTest, AtMostThreePopupsAVisitThenTheEnd) {
    bool due = true;
    int shown = 0;
    // The step stays due throughout, so the one step fills all three places: first on entry, then
    // after each of two closes.
    addStep(1, &due, &shown);
    // Entered after a loss, so that the chain's end opens no level start that would blur the
    // result.
    MainMapScene* map = readyMap(kEnterAfterLoss);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(map->isChainActive());
    EXPECT_EQ(MainMapScene::showLayerTimes, 1);
    popupCloses(map, 1);
    popupCloses(map, 1);
    EXPECT_EQ(shown, 3);
    EXPECT_EQ(MainMapScene::showLayerTimes, 3);
    popupCloses(map, 1);
    EXPECT_EQ(shown, 3) << "the fourth run goes to the end";
    EXPECT_FALSE(map->isChainActive());
    popupCloses(map, 1);
    EXPECT_EQ(shown, 3) << "an inactive chain does not run";
    EXPECT_EQ(nextScene(), "");
}

TEST_F(PopupChainTest, AfterAWinTheEndOpensTheLevelStartUnlessAGuideShows) {
    for (bool guideShown : {false, true}) {
        SCOPED_TRACE(guideShown);
        MainMapScene* map = enterMap(kEnterAfterWin);
        // Changed between entry and the chain's run, since the chain's end looks at the guide at
        // that moment.
        map->guide()->setVisible(guideShown);
        advance(0.6);
        EXPECT_FALSE(map->isChainActive());
        EXPECT_EQ(route(map), guideShown ? "" : "LayerLevelStart");
        engine::Director::instance().reset();
    }
}

TEST_F(PopupChainTest, BackFromAMiniGameOnePopupAtMost) {
    bool due = true;
    int shown = 0;
    addStep(2, &due, &shown);
    MainMapScene* map = readyMap(kEnterFromMiniGame);
    EXPECT_EQ(shown, 1);
    // After a mini-game the chain ends with its first popup, even while that is still open, and
    // the popup is not counted; closing it therefore starts no second run.
    EXPECT_FALSE(map->isChainActive());
    EXPECT_EQ(MainMapScene::showLayerTimes, 0);
    popupCloses(map, 2);
    EXPECT_EQ(shown, 1);
}

TEST_F(PopupChainTest, StepsOfAnEnteredMapWaitAfterStartUpAndAStepThatShowsNothingDoesNotCount) {
    bool due = true;
    int enteredShown = 0, failing = 0, always = 0;
    addStep(2, &due, &enteredShown);
    addStep(4, &due, &failing, false);
    addStep(7, &due, &always);
    MainMapScene* map = readyMap(kEnterAfterStartUp);
    EXPECT_EQ(enteredShown, 0);
    EXPECT_EQ(failing, 1);
    // Reached in the same run as the failing step 4, so one run goes on until a popup really
    // opens.
    EXPECT_EQ(always, 1);
    EXPECT_NE(map->getChildByName("testPopup7"), nullptr);
    EXPECT_EQ(MainMapScene::showLayerTimes, 1);
}

TEST_F(PopupChainTest, TheQuestRewardHoldsTheChain) {
    bool due = true;
    int shown = 0;
    addStep(1, &due, &shown);
    MainMapScene* map = enterMap(kEnterAfterWin);
    // A reward is due (the map's own quest icon decides that when it is made).
    QuestIcon::willReward = true;
    // The chain's time comes and passes: it stays active, but shows nothing and leaves the blocker
    // on.
    advance(0.6);
    EXPECT_TRUE(map->isChainActive());
    EXPECT_FALSE(map->isTouchable()) << "the blocker stays as it was";
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(nextScene(), "");
    // The reward popup closes.
    QuestIcon::willReward = false;
    // The usual closing message is enough to resume: step and blocker are both dealt with before
    // the post returns.
    engine::NotificationCenter::instance().post("check_show_layer");
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(map->isTouchable());
}

// The piggy bank (step 12) and the rate prompt (step 13) on a map entered in each way, at level 38
// where both are due: each shows once, in chain order, the next when the one before closes.
TEST_F(PopupChainTest, TheBankThenTheRatePromptByTheWayTheMapWasEntered) {
    struct Case {
        int from;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {kEnterAfterStartUp, {}},
        {kEnterAfterLoss, {"PiggyBankLayer", "LayerRatePrompt"}},
        {kEnterAfterWin, {"PiggyBankLayer", "LayerRatePrompt", "LayerLevelStart"}},
        {kEnterFromMiniGame, {"PiggyBankLayer"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        // A new store for each case removes what the last one saved, the bank's show count among
        // it. The level and the villa flag go with it and are written again below; hasShow is a
        // static outside the store and is reset by hand.
        engine::SettingsStore::instance().useMemory();
        LayerRatePrompt::hasShow = false;
        LevelStore::setCurrentLevel(38);
        store().setBool("complete_pet_4", true);
        registerPiggyBankChainStep();
        registerRatePromptChainStep();
        MainMapScene* map = enterMap(c.from);
        advance(0.6);
        std::vector<std::string> shown;
        // Three popups are the most expected, so four rounds leave one to find the map empty.
        // After a loss: round 0 closes the bank, round 1 answers the prompt, round 2 finds nothing
        // and stops.
        for (int run = 0; run < 4; ++run) {
            auto* bank = dynamic_cast<PiggyBankLayer*>(map->getChildByName(nameOf(PiggyBankLayer::kNameId)));
            auto* prompt = dynamic_cast<LayerRatePrompt*>(map->getChildByName(LayerRatePrompt::kNodeName));
            engine::Node* start = levelStart(map);
            if (bank) {
                shown.push_back("PiggyBankLayer");
                engine::Director::instance().tap(bank->closeButton()->worldPosition());
            } else if (prompt) {
                shown.push_back("LayerRatePrompt");
                engine::Director::instance().tap(prompt->laterButton()->worldPosition());
            } else if (start) {
                shown.push_back("LayerLevelStart");
                // The level start is the chain's end, not a popup that hands on to another, so the
                // list is complete here.
                break;
            } else {
                break;
            }
            // Time for the popup to close and for the chain to open the next one before the map is
            // looked at again.
            advance(1.0);
        }
        EXPECT_EQ(shown, c.shown);
        EXPECT_FALSE(map->isChainActive());
        EXPECT_EQ(store().getInt(PiggyBankLayer::kShowKey, 0), c.from == kEnterAfterStartUp ? 0 : 1);
        engine::Director::instance().reset();
    }
}

// The bank opened from its icon before the chain runs: the chain's bank step adds no second one and
// counts it as the popup of the run; its close lets the chain go on to the rate prompt.
TEST_F(PopupChainTest, ABankAlreadyOpenIsNotAddedAgainByTheChain) {
    LevelStore::setCurrentLevel(38);
    LayerRatePrompt::hasShow = false;
    registerPiggyBankChainStep();
    registerRatePromptChainStep();
    MainMapScene* map = enterMap(kEnterAfterLoss);
    const std::string bankName = nameOf(PiggyBankLayer::kNameId);
    // Counts by name at each call, because a look-up by name returns one child and would not
    // reveal a second bank.
    const auto banks = [&] {
        int n = 0;
        for (engine::Node* child : map->getChildren()) n += child->getName() == bankName ? 1 : 0;
        return n;
    };
    // Opened right after entry, before the half second is over, so the chain finds the bank
    // already there.
    MainMapScene::showLayer(kLayerPiggyBank);
    ASSERT_EQ(banks(), 1);
    advance(0.6);
    EXPECT_EQ(banks(), 1);
    // The step adds no node and still uses up one of the visit's popups.
    EXPECT_EQ(MainMapScene::showLayerTimes, 1);
    EXPECT_EQ(map->getChildByName(LayerRatePrompt::kNodeName), nullptr) << "nothing over the open bank";
    auto* bank = dynamic_cast<PiggyBankLayer*>(map->getChildByName(bankName));
    ASSERT_NE(bank, nullptr);
    engine::Director::instance().tap(bank->closeButton()->worldPosition());
    advance(1.0);
    EXPECT_EQ(banks(), 0);
    EXPECT_NE(map->getChildByName(LayerRatePrompt::kNodeName), nullptr);
}

// The island build button's guide (step 23) and the villa's build choice after it (step 24, a stand-in
// here): the build guide shows first and its tap lets the chain go on to the choice. With the map's
// overlay gone the guide cannot show: it stays due and the choice shows in the same run.
TEST_F(PopupChainTest, TheBuildButtonsGuideThenTheBuildChoice) {
    struct Case {
        const char* what;
        bool overlay;
    } cases[] = {{"the guide shows", true}, {"no overlay on the map", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::SettingsStore::instance().useMemory();
        store().setBool("complete_pet_4", true);
        // The guide's state is partly held in statics that a new store does not touch, so both are
        // reset for each case.
        SceneBuildIsland::resetStatics();
        SceneVilla::setStarCount(6);
        ASSERT_TRUE(SceneBuildIsland::shouldShowButtonGuide());
        registerGuideChainSteps();
        // Runs before addStep: it keeps step 23 alone and so also drops the step 24 of the
        // previous case, whose pointers lead to locals that are gone. Called later it would drop
        // the new step 24 as well.
        tilecore::testing::keepOnlyChainSteps({23});
        bool due = true;
        int choice = 0;
        addStep(24, &due, &choice);
        MainMapScene* map = enterMap(kEnterAfterLoss);
        // Removed after entry and before the chain runs. The map still returns the guide
        // afterwards, so the checks below can ask it whether it is visible.
        if (!c.overlay) map->guide()->removeFromParent();
        advance(0.6);
        LayerGuide* g = map->guide();
        ASSERT_NE(g, nullptr);
        if (c.overlay) {
            EXPECT_TRUE(g->isVisible());
            EXPECT_EQ(choice, 0) << "the guide is the popup of this run";
            EXPECT_TRUE(SceneBuildIsland::isButtonGuideDone());
            // The tap closes the guide and so lets the chain run on to step 24; without it the
            // choice would stay at 0.
            EXPECT_TRUE(engine::Director::instance().tap(g->tapZone1()->worldPosition()));
            advance(0.1);
        } else {
            EXPECT_FALSE(g->isVisible());
            EXPECT_FALSE(SceneBuildIsland::isButtonGuideDone()) << "a guide nobody saw stays due";
        }
        // Both ways end with one choice: after the guide's tap in the first case, in the chain's
        // first run in the second.
        EXPECT_EQ(choice, 1);
        EXPECT_NE(map->getChildByName("testPopup24"), nullptr);
        engine::Director::instance().reset();
        // Lets the old map go before the next case replaces the store, the statics and the steps.
        kept_.clear();
    }
}
}  // namespace
