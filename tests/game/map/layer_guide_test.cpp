// The guide overlay as the player meets it: guides shown on the board, the map and the events, followed
// by taps at world positions through the director, and what they store and pass on.
#include <functional>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/effects.h"
#include "engine/notification_center.h"
#include "engine/settings_store.h"
#include "engine/widgets.h"
#include "game/building/scene_build_island.h"
#include "game/inventory/item_booster_button.h"
#include "game/inventory/item_inventory.h"
#include "game/journey/journey_state.h"
#include "game/minigames/layer_jigsaw_board.h"
#include "game/map/layer_daily_reward.h"
#include "game/map/layer_guide.h"
#include "game/map/main_map_scene.h"
#include "game/puzzle/layer_level_start.h"
#include "game/puzzle/level_store.h"
#include "game/services/display_helpers.h"
#include "game/services/game_clock.h"
#include "game/services/label_setters.h"
#include "game/services/stored_settings.h"
#include "game/services/text_formatter.h"
#include "game/services/text_service.h"
#include "game/shop/monthly_collection_icon.h"
#include "game/shop/monthly_collection_layer.h"
#include "game/shop/shop_map_icons.h"
#include "game/shop/treasure_express_layer.h"
#include "tests/game/puzzle/puzzle_test_support.h"

namespace {

using tilecore::testing::PuzzleTest;
using tilecore::testing::Spots;
using engine::Vec2;

engine::Director& director() { return engine::Director::instance(); }

// What a text widget shows once the label setter has put text in with that many lines.
std::string styled(const std::string& text, int lines) {
    // The expected string goes through the same setter as the guide's own text, so the comparisons
    // hold whatever the setter does to it. The line count has to equal the one the guide uses,
    // which is why callers pass 1, 2 or 3 along with the text id.
    engine::Text* probe = engine::Text::create();
    setLabelTextStyled(probe, text, lines);
    return probe->getString();
}

// Four tiles in a row, the two in the middle covered by nothing: every end is free.
const Spots kRow = {{0, 0, 0}, {3, 0, 0}, {6, 0, 0}, {9, 0, 0}};

// Fixture for all guide tests. It builds on the puzzle fixture's scene and adds a screen switch, a
// way to tap by world position, a plain button to aim guides at and an overlay for tests that run
// without a map. Stored settings and static caches outlive a cleared scene within one test, so
// tests that loop reset them by hand where a step must be due again.
class GuideTest : public PuzzleTest {
protected:
    // A tall screen: the design is 1440 high and the frame scales each axis by its own factor.
    void useScreen(bool tall) {
        // The tall flag, the design size and the frame size have to change together. On the tall
        // screen the axes scale by 1080 / 720 = 1.5 and 2340 / 1440 = 1.625, so a position
        // converted with one factor for both axes would miss its target. The normal screen scales
        // by 1 both ways and would hide such a mistake.
        setTallScreen(tall ? 1 : 0);
        director().setDesignResolution(720, tall ? 1440 : 1280, engine::ResolutionPolicy::ExactFit);
        director().setFrameSize(tall ? engine::Size(1080, 2340) : engine::Size(720, 1280));
    }
    // Read anew on each call, because each played level brings its own overlay and the pointer is
    // null once the overlay is gone. Don't keep the result across a scene change.
    static LayerGuide* guide() { return LayerGuide::instance; }
    static bool tapAt(Vec2 world) { return director().tap(world); }
    // A button in the scene at a world point that counts the taps it got.
    engine::Button* target(Vec2 at, int& taps) {
        engine::Button* b = engine::Button::create();
        b->setContentSize({80, 80});
        b->setPosition(at);
        b->setTouchEnabled(true);
        // The counter is captured by reference, so it must be declared before the button and
        // outlive it. Counting on Ended alone makes one complete tap add exactly one.
        b->addTouchEventListener([&taps](engine::Widget*, engine::TouchEventType t) {
            if (t == engine::TouchEventType::Ended) ++taps;
        });
        scene()->addChild(b);
        return b;
    }
    // A guide overlay above the scene's content, as the map adds it.
    LayerGuide* overlay() {
        LayerGuide* g = LayerGuide::create();
        // The order value 1 keeps the overlay above the buttons, which are added with the default
        // order, even when a button joins the scene after the overlay. Several tests add them in
        // just that order.
        if (g) scene()->addChild(g, 1);
        return g;
    }
};

// --- the tile puzzle

TEST_F(GuideTest, TheFirstLevelsGuideReplaysBothTapsOntoThePairOnEveryScreen) {
    // Both screens run the whole story, since the tap zones must land on the tiles under either
    // scaling.
    for (bool tall : {false, true}) {
        SCOPED_TRACE(tall ? "tall" : "normal");
        useScreen(tall);
        writeLevel(1, kRow);
        LayerMahjongGame* game = playReady(1);
        ASSERT_NE(game, nullptr);
        ASSERT_NE(guide(), nullptr);
        ASSERT_TRUE(guide()->isVisible());
        EXPECT_EQ(guide()->tapZone1()->getTag(), LayerGuide::kTagMatchTwo);
        EXPECT_FALSE(guide()->tapZone2()->isVisible());
        EXPECT_FLOAT_EQ(guide()->bubble()->getPositionY(), tall ? 1080 : 1000);
        EXPECT_EQ(guide()->bubbleText()->getString(), styled(getStringById(151), 1));
        EXPECT_EQ(guide()->content(), nullptr) << "no capture";
        // The pair is found by asking the board which tile lies under each zone, so this checks
        // the zones' placement as well as the choice of tiles. The second zone is still hidden
        // here but already stands over its tile.
        NodeMahjongTile* a = game->tileAt(guide()->tapZone1()->worldPosition());
        NodeMahjongTile* b = game->tileAt(guide()->tapZone2()->worldPosition());
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(a->matches(b));

        // A tap beside the guide's target reaches nothing.
        NodeMahjongTile* other = nullptr;
        // The row has four tiles and the guide claims two, so two are left and the loop ends up
        // with the later of them.
        for (const auto& t : game->tiles())
            if (t.get() != a && t.get() != b) other = t.get();
        ASSERT_NE(other, nullptr);
        tap(other);
        EXPECT_TRUE(game->selection().empty());

        // The first tap lands on tile A through the replay and selects it; the finger moves above B.
        ASSERT_TRUE(tap(a));
        ASSERT_EQ(game->selection().size(), 1u);
        EXPECT_EQ(game->selection()[0].get(), a);
        EXPECT_TRUE(guide()->tapZone2()->isVisible());
        ASSERT_NE(guide()->finger(), nullptr);
        // Both positions are in the overlay's own space: the finger hangs 70 units above the
        // second zone, not on it.
        EXPECT_EQ(guide()->finger()->getPosition(), guide()->tapZone2()->getPosition() + Vec2(0, 70));
        // Read once through the accessor and once by decoding the saved string, so a step that was
        // kept only in memory would fail.
        EXPECT_EQ(LayerMahjongGame::getConfig(kConfigMatchTwoGuideDone), 1);
        EXPECT_EQ(decodeConfigs(engine::SettingsStore::instance().getString(kConfigKey, ""))[0], 1);
        EXPECT_TRUE(guide()->panel()->isEnabled()) << "the panel is back once the replay ran";

        // The second, replayed on B, makes the match.
        const std::size_t before = game->tiles().size();
        // Four tiles become two. A replay that failed to reach the board would leave the count as
        // it was.
        ASSERT_TRUE(tap(b));
        EXPECT_EQ(game->tiles().size(), before - 2);
        EXPECT_FALSE(guide()->isVisible());
        EXPECT_EQ(guide()->finger(), nullptr);

        // Played again, the level shows no guide.
        scene()->removeAllChildren();
        advance(0.1);
        // The stored step is deliberately kept for this replay; it is the reason the guide now
        // stays hidden although the overlay exists.
        playReady(1);
        ASSERT_NE(guide(), nullptr);
        EXPECT_FALSE(guide()->isVisible());
        scene()->removeAllChildren();
        advance(0.1);
        // The saved string and the static copy both have to go before the tall pass. With either
        // left over, the first level's guide could count as done and the visibility check at the
        // top of the loop would fail.
        engine::SettingsStore::instance().remove(kConfigKey);
        LayerMahjongGame::configs.clear();
    }
}

// Levels 2 and 3 show only a text: no dimming and no tap zone, so the player's taps have to reach
// the board while the bubble is still up.
TEST_F(GuideTest, TheHintsOfLevelsTwoAndThreeLetTapsThroughAndGoWithTheWin) {
    for (auto [level, textId] : {std::pair{2, 152}, std::pair{3, 153}}) {
        SCOPED_TRACE(level);
        // Just two tiles, so a single match empties the board and wins the level.
        writeLevel(level, {{0, 0, 0}, {3, 0, 0}});
        LayerMahjongGame* game = playReady(level);
        ASSERT_NE(game, nullptr);
        ASSERT_TRUE(guide()->isVisible());
        EXPECT_EQ(guide()->bubbleText()->getString(), styled(getStringById(textId), 2));
        EXPECT_EQ(guide()->dimLayer()->getOpacity(), 0);
        EXPECT_FALSE(guide()->tapZone1()->isVisible());
        EXPECT_FALSE(guide()->layoutButton()->isVisible());
        // Both tiles get the same kind, which makes the two taps below a match whatever the level
        // dealt.
        setKinds(game, {4, 4});
        ASSERT_TRUE(tap(game->tiles()[0].get()));
        ASSERT_TRUE(tap(game->tiles()[1].get()));
        EXPECT_TRUE(game->tiles().empty()) << "the board took both taps under the hint";
        // The win screen is not expected at the moment the last pair goes; three seconds of game
        // time let the win play out first.
        advance(3.0);
        ASSERT_NE(game->getChildByName(getNameTableString(LayerMahjongGame::kLevelWinNameId)), nullptr);
        EXPECT_FALSE(guide()->isVisible()) << "hidden when the level is won";
        scene()->removeAllChildren();
        advance(0.1);
    }
}

// Unlike the first level, both targets are offered at once here and may be tapped in either order.
TEST_F(GuideTest, TheFlowerAndSeasonGuidesTakeBothTapsInEitherOrderOnce) {
    struct Case {
        int level;
        int slot;
        int textId;
        bool bFirst;
    };
    // Each level appears twice, first with tile A tapped first, then with tile B. The order of the
    // rows matters to the cleanup at the end of the loop, which resets a different amount after
    // each.
    for (const Case& c : {Case{16, kConfigLevel16GuideShown, 158, false}, Case{16, kConfigLevel16GuideShown, 158, true},
                          Case{17, kConfigLevel17GuideShown, 160, false}, Case{17, kConfigLevel17GuideShown, 160, true}}) {
        SCOPED_TRACE(c.level);
        SCOPED_TRACE(c.bFirst);
        writeLevel(c.level, kRow);
        LayerMahjongGame* game = playReady(c.level);
        ASSERT_NE(game, nullptr);
        ASSERT_TRUE(guide()->isVisible());
        // Checked before any tap: a player who leaves the level without following the guide will
        // not get it again.
        EXPECT_EQ(LayerMahjongGame::getConfig(c.slot), 1) << "stored as it shows";
        EXPECT_EQ(guide()->bubbleText()->getString(), styled(getStringById(c.textId), 3));
        EXPECT_FLOAT_EQ(guide()->bubble()->getPositionY(), 150);
        EXPECT_EQ(guide()->tapZone1()->getTag(), LayerGuide::kTagTwoTapA);
        EXPECT_EQ(guide()->tapZone2()->getTag(), LayerGuide::kTagTwoTapB);
        NodeMahjongTile* a = game->tileAt(guide()->tapZone1()->worldPosition());
        NodeMahjongTile* b = game->tileAt(guide()->tapZone2()->worldPosition());
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        ASSERT_NE(guide()->secondFinger(), nullptr);
        // Both fingers are turned upside down because they point up at the tiles from below; the
        // second one's offset of -90 checked next fits that.
        for (engine::Node* f : {guide()->finger(), guide()->secondFinger()}) {
            EXPECT_FLOAT_EQ(f->getScale(), 0.5f);
            EXPECT_FLOAT_EQ(f->getRotation(), 180);
        }
        EXPECT_EQ(guide()->secondFinger()->getPosition(), guide()->tapZone2()->getPosition() + Vec2(0, -90));
        // Both tiles are captured above the dimming, each at its own place.
        auto* shot = dynamic_cast<engine::Sprite*>(guide()->content());
        ASSERT_NE(shot, nullptr);
        int targets = 0;
        // A draw of either guided tile adds 1 and a draw of any other target adds 100. A sum of 2
        // therefore means two target draws, both from the pair; one stray tile would make it 102.
        for (const engine::CanvasDraw& d : shot->canvasDraws())
            if (d.target) targets += (d.node == a || d.node == b) ? 1 : 100;
        EXPECT_EQ(targets, 2);

        // The same two tiles in the order this case asks for. The checks after it don't depend on
        // which of the two zones was used first.
        NodeMahjongTile* first = c.bFirst ? b : a;
        NodeMahjongTile* second = c.bFirst ? a : b;
        const std::size_t before = game->tiles().size();
        ASSERT_TRUE(tap(first));
        ASSERT_EQ(game->selection().size(), 1u);
        EXPECT_EQ(game->selection()[0].get(), first);
        // The first tap uses up one target only. Were the overlay hidden now, the player would
        // lose the pointer to the matching tile.
        EXPECT_TRUE(guide()->isVisible()) << "one target left";
        ASSERT_TRUE(tap(second));
        EXPECT_EQ(game->tiles().size(), before - 2);
        EXPECT_FALSE(guide()->isVisible());
        // Hiding the overlay is not the whole cleanup: the zone must also be back at its parked
        // position and the panel enabled again, ready for the next guide.
        EXPECT_FLOAT_EQ(guide()->tapZone2()->getPositionX(), LayerGuide::kParkedX);
        EXPECT_TRUE(guide()->panel()->isEnabled());

        // The level again: no guide, the next tap goes to the board.
        scene()->removeAllChildren();
        advance(0.1);
        game = playReady(c.level);
        EXPECT_FALSE(guide()->isVisible());
        // The guide is also asked for directly, with a valid pair of tiles, so the refusal comes
        // from the stored slot and not from a lack of targets. The first function serves level 16
        // here, the second level 17.
        const LayerGuide::Tiles pair = {game->tiles()[0], game->tiles()[1]};
        EXPECT_FALSE(c.level == 16 ? LayerGuide::tryShowCheckinGuide(pair) : LayerGuide::tryShowMahjongLevelGuide(pair));
        EXPECT_FALSE(guide()->isVisible());
        scene()->removeAllChildren();
        advance(0.1);
        // After the first order only this level's slot goes back to 0, which is enough to make the
        // guide due for the second order. After the second order all configs are dropped, saved
        // string and static copy alike, so the next level starts from nothing.
        if (c.bFirst) {
            engine::SettingsStore::instance().remove(kConfigKey);
            LayerMahjongGame::configs.clear();
        } else {
            LayerMahjongGame::setConfig(c.slot, 0);
        }
    }
}

// This guide has one target outside the board, the slot in the level's bar, and blocks the tiles
// until that slot is tapped.
TEST_F(GuideTest, TheLevelBarsBoosterGuidePointsAtTheSlotAndPassesTheTapOn) {
    writeLevel(6, kRow);
    LayerMahjongGame* game = playReady(6);
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(guide()->isVisible());
    EXPECT_EQ(guide()->bubbleText()->getString(), styled(getStringById(159), 2));
    EXPECT_FLOAT_EQ(guide()->bubble()->getPositionY(), 500);
    EXPECT_EQ(guide()->tapZone1()->getTag(), LayerGuide::kTagPassOn);
    EXPECT_EQ(guide()->dimLayer()->getOpacity(), LayerGuide::kDimOpacity);
    // Taken while the guide is up and kept for the tap further down, after the check that a tile
    // tap changes nothing.
    const Vec2 slot = guide()->tapZone1()->worldPosition();
    EXPECT_EQ(guide()->finger()->getPosition(), guide()->tapZone1()->getPosition() + Vec2(0, 110));
    // The tile taps are held back until the guide is followed.
    tap(game->tiles()[0].get());
    EXPECT_TRUE(game->selection().empty());
    // The overlay goes away and the slot still gets the tap: the blocked input checked at the end
    // can only come from the slot's own action.
    ASSERT_TRUE(tapAt(slot));
    EXPECT_FALSE(guide()->isVisible());
    EXPECT_EQ(guide()->content(), nullptr);
    EXPECT_TRUE(game->isInputBlocked()) << "the shuffle under the slot runs";
}

TEST_F(GuideTest, TheBoosterGuidePressesTheLevelStartsBoosterButton) {
    // Progress and stock are set before the map exists. The guide needs a booster to point at,
    // hence the count of 2.
    LevelStore::setCurrentLevel(11);
    ItemInventory::changeCount(kItemLightning, 2);
    // The daily calendar has had its turn, so the map's chain opens nothing over the play button.
    LayerDailyReward::hasShow = true;
    MainMapScene* map = MainMapScene::create();
    ASSERT_NE(map, nullptr);
    director().runWithScene(map);
    advance(0.6);
    // The guide is not on the map itself: it comes up over the level start that this tap opens,
    // which is why time passes both before and after the tap.
    ASSERT_TRUE(director().tap(map->playButton()->worldPosition()));
    advance(0.5);
    LayerGuide* g = map->guide();
    ASSERT_NE(g, nullptr);
    ASSERT_TRUE(g->isVisible());
    EXPECT_EQ(readStoredInt("booster_guide3", 0), 1);
    EXPECT_EQ(g->tapZone1()->getTag(), LayerGuide::kTagBooster);
    EXPECT_EQ(g->boosterIndex(), kItemLightning);
    // The copy of the button stands where the real one is and takes no touch itself.
    ASSERT_NE(g->content(), nullptr);
    // Looked up by name and cast, because the copy's controller is a child of its own beside the
    // content node. The two have to be removed separately, and both are checked after the tap.
    auto* copy = dynamic_cast<ItemBoosterButton*>(g->getChildByName(LayerGuide::kBoosterCopyControllerName));
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->touchArea()->isEnabled());
    // The copy and the tap zone share one world position, so a tap on the copy can be handed on at
    // the same point to the real button beneath it.
    EXPECT_EQ(g->content()->worldPosition(), g->tapZone1()->worldPosition());
    EXPECT_FALSE(LayerLevelStart::isSelected(kItemLightning));

    ASSERT_TRUE(director().tap(g->tapZone1()->worldPosition()));
    EXPECT_TRUE(LayerLevelStart::isSelected(kItemLightning)) << "pressed as if by the player";
    EXPECT_EQ(g->content(), nullptr);
    EXPECT_EQ(g->getChildByName(LayerGuide::kBoosterCopyControllerName), nullptr) << "the copy's controller goes with it";
    EXPECT_FALSE(g->isVisible());
    EXPECT_EQ(g->content(), nullptr);
    // Asked again for the same booster, the overlay refuses, since the stored step is already 1.
    EXPECT_FALSE(g->tryShowBoosterGuide(g->tapZone1()->worldPosition(), kItemLightning));
    EXPECT_FALSE(g->isVisible());
}

// --- the guides of the map and the events

struct OneTime {
    const char* what;
    std::function<void()> prepare;  // makes the guide due
    std::function<bool(engine::Node*)> show;
    // Called before and after the guide is shown, so it must read the current state each time and
    // not return a value captured earlier.
    std::function<int()> step;  // the stored step
    int stepAfter;
    int tag;
    // 1 keeps the tap zone's normal size, 2 doubles it, and the cover value stretches it so that a
    // tap far from the target counts too.
    float zoneScale;
};

// The rows run one after another on the same store, and the level set by one stays for the next.
// Rows that prepare nothing rely on their step not having been written yet, while rows for a later
// step write the step before it themselves. Keep this in mind when adding or moving rows.
std::vector<OneTime> oneTimeGuides() {
    auto flag = [](const char* key) { return [key] { return readStoredInt(key, 0); }; };
    // Returns a function instead of setting the level at once. Otherwise building the table would
    // already run through all the levels and each row would start at the last one, 67.
    auto level = [](int n) { return [n] { LevelStore::setCurrentLevel(n); }; };
    auto nothing = [] {};
    auto treasure = [] {
        engine::SettingsStore::instance().setDouble(TreasureExpressLayer::kEndTimeKey, secondsNow() + 3600.0);
        // Resetting the static to -1 makes the end time just stored count, not one read earlier.
        TreasureExpressLayer::endTime = -1;
    };
    using G = LayerGuide;
    const float cover = G::kCoverScreen;
    return {
        {"level quest", level(20), G::tryShowLevelQuestGuide, flag("level_quest"), 1, G::kTagPassOn, 1},
        {"merge icon", level(23), G::tryShowMergeIconGuide, flag("merge_guide"), 1, G::kTagOpenMerge, 2},
        {"monthly icon", level(67), G::tryShowMonthlyIconGuide, flag("monthly_guide"), 1, G::kTagPassOn, 1},
        {"treasure icon", treasure, G::tryShowTreasureExpressIconGuide, flag("te_guide"), 1, G::kTagPassOn, 1},
        {"build button", nothing, G::tryShowBuildButtonGuide,
         [] { return SceneBuildIsland::isButtonGuideDone() ? 1 : 0; }, 1, G::kTagPassOn, 1},
        {"build edit", nothing, G::tryShowBuildEditGuide, [] { return SceneBuildIsland::isUnboxGuideDone() ? 1 : 0; },
         1, G::kTagPassOn, 1},
        {"monthly progress", [] { writeStoredInt("monthly_guide", 1); }, G::tryShowMonthlyProgressGuide,
         flag("monthly_guide"), 2, G::kTagCloseCovered, cover},
        {"merge build track", [] { writeStoredInt("merge_build_guide", 1); }, G::tryShowMergeBuildTrackGuide,
         flag("merge_build_guide"), 2, G::kTagPassOn, 1},
        {"merge build prize", [] { writeStoredInt("merge_build_guide", 2); }, G::tryShowMergeBuildPrizeGuide,
         flag("merge_build_guide"), 3, G::kTagCloseKeepFinger, cover},
        {"merge order", nothing, G::tryShowMergeOrderGuide, flag("merge_order_guide"), 1, G::kTagPassOn, 1},
        {"journey join", nothing, G::tryShowJourneyJoinGuide, JourneyState::guideStep, 1, G::kTagPassOn, cover},
        {"journey go", [] { JourneyState::setGuideStep(3); }, G::tryShowJourneyGoGuide, JourneyState::guideStep, 4,
         G::kTagPassOn, 2},
        {"journey task", nothing, G::tryShowJourneyTaskGuide, JourneyState::taskGuideIndex, 1, G::kTagPassOn, cover},
        {"journey fire", nothing, G::tryShowJourneyFireGuide, JourneyState::extraGuideIndex, 1, G::kTagPassOn, cover},
    };
}

// Each guide is asked for twice with the same target. The first call must show it and move its
// step on, the second must be refused and leave both screen and step alone.
TEST_F(GuideTest, AOneTimeGuideShowsOnceAndASecondCallChangesNothing) {
    for (const OneTime& c : oneTimeGuides()) {
        SCOPED_TRACE(c.what);
        LayerGuide* g = overlay();
        ASSERT_NE(g, nullptr);
        int taps = 0;
        engine::Button* icon = target({200, 300}, taps);
        c.prepare();
        // Read after the preparation, so that together with the check below it proves that showing
        // the guide moved the step. For the monthly progress guide, for example, it is 1 here and
        // 2 afterwards.
        const int before = c.step();
        ASSERT_TRUE(c.show(icon));
        EXPECT_EQ(c.step(), c.stepAfter);
        EXPECT_NE(before, c.stepAfter);
        EXPECT_TRUE(g->isVisible());
        EXPECT_EQ(g->tapZone1()->getTag(), c.tag);
        EXPECT_FLOAT_EQ(g->tapZone1()->getScale(), c.zoneScale);
        EXPECT_FALSE(g->layoutButton()->isVisible());
        ASSERT_NE(g->content(), nullptr) << "the target is captured";
        // Hidden by hand, not by a tap, so none of the guide's closing work has run and the
        // refusal below has to come from the stored step. The dump is taken after this line, or
        // the hiding itself would show up as a difference.
        g->setVisible(false);
        const std::string screen = engine::dumpTree(scene());
        EXPECT_FALSE(c.show(icon));
        EXPECT_EQ(engine::dumpTree(scene()), screen);
        EXPECT_EQ(c.step(), c.stepAfter);
        scene()->removeAllChildren();
        advance(0.1);
    }
}

TEST_F(GuideTest, AGuideThatIsNotDueChangesNothing) {
    LayerGuide* g = overlay();
    ASSERT_NE(g, nullptr);
    int taps = 0;
    engine::Button* icon = target({200, 300}, taps);
    // One picture of the tree serves all cases. A guide that wrongly shows therefore fails its own
    // case and may fail the later ones as well, so look at the first failure.
    const std::string screen = engine::dumpTree(scene());
    // Each case lacks one condition: the level, a running event, an earlier step or a target. The
    // missing second target matters because the first one is valid, so both have to be checked
    // before anything is shown or stored.
    struct Case {
        const char* what;
        std::function<bool()> show;
    } cases[] = {
        {"quest below level 20", [&] { return LayerGuide::tryShowLevelQuestGuide(icon); }},
        {"merge below level 23", [&] { return LayerGuide::tryShowMergeIconGuide(icon); }},
        {"monthly below level 67", [&] { return LayerGuide::tryShowMonthlyIconGuide(icon); }},
        {"treasure express not running", [&] { return LayerGuide::tryShowTreasureExpressIconGuide(icon); }},
        {"treasure spin before its icon's guide", [&] { return LayerGuide::tryShowTreasureSpinGuide(icon); }},
        {"merge drag before the merge screen", [&] { return LayerGuide::tryShowMergeDragGuide(icon, icon); }},
        {"journey catalog before the join", [&] { return LayerGuide::tryShowJourneyCatalogGuide(icon); }},
        {"the jigsaw does not run", [&] { return LayerGuide::tryShowJigsawIconGuide(icon); }},
        {"a missing target", [&] { return LayerGuide::tryShowMergeOrderGuide(nullptr); }},
        {"a missing second target", [&] { return LayerGuide::tryShowJourneyLightGuide(icon, nullptr); }},
    };
    // The empty prefix lists all stored keys, so a step written for the first time by a refused
    // guide would be noticed.
    const auto keys = engine::SettingsStore::instance().keysWithPrefix("");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(c.show());
        EXPECT_EQ(engine::dumpTree(scene()), screen);
        EXPECT_EQ(engine::SettingsStore::instance().keysWithPrefix(""), keys);
    }
    // Without an overlay nobody shows anything.
    g->removeFromParent();
    advance(0.1);
    EXPECT_EQ(LayerGuide::instance, nullptr) << "cleared when the guide goes";
    // The order guide needs no level or event, as its row in the table shows, and it gets a valid
    // target here. The missing overlay is the only reason left to refuse, and the step must stay 0
    // so that the guide is still due later.
    EXPECT_FALSE(LayerGuide::tryShowMergeOrderGuide(icon));
    EXPECT_EQ(readStoredInt("merge_order_guide", 0), 0);
}

// The three guides form a row: icon takes the step from 0 to 1, client from 1 to 2, roll from 2 to
// 3. Each needs the step before it and a running event.
TEST_F(GuideTest, TheJigsawsGuidesFollowTheJigsawsStoredStep) {
    const auto runFor = [](int seconds) {
        // The static end time is cleared along with storing the new one, so that each call takes
        // effect at once. With 0 seconds the end is the present moment, which already counts as
        // over.
        LayerJigsawBoard::endTime = -1;
        engine::SettingsStore::instance().setDouble(LayerJigsawBoard::kEndTimeKey,
                                                    static_cast<double>(secondsNow()) + seconds);
    };
    const auto step = [] {
        // Emptying the static configs first means the step is read back from the store, so a step
        // that was never saved would be caught.
        LayerJigsawBoard::configs.clear();
        return LayerJigsawBoard::guideStep();
    };
    runFor(3600);
    int taps = 0;
    engine::Button* icon = target({200, 300}, taps);
    ASSERT_NE(overlay(), nullptr);
    EXPECT_FALSE(LayerGuide::tryShowJigsawClientGuide(icon)) << "step 0";
    EXPECT_TRUE(LayerGuide::tryShowJigsawIconGuide(icon));
    EXPECT_EQ(step(), 1);
    EXPECT_EQ(guide()->bubbleText()->getString(), styled(TextFormatter::getCsvString("exciting_flower_sale.csv", 7), 2));
    EXPECT_TRUE(LayerGuide::tryShowJigsawClientGuide(icon));
    EXPECT_EQ(step(), 2);
    // The stored step fits the roll guide at this point, so only the ended event can refuse it.
    // The step stays at 2, and the same guide shows as soon as the event runs again.
    runFor(0);
    EXPECT_FALSE(LayerGuide::tryShowJigsawRollGuide(icon)) << "over";
    EXPECT_EQ(step(), 2);
    runFor(10);
    EXPECT_TRUE(LayerGuide::tryShowJigsawRollGuide(icon));
    EXPECT_EQ(step(), 3);
}

TEST_F(GuideTest, AGuideCoveringTheScreenPassesATapAnywhereToItsTarget) {
    LayerGuide* g = overlay();
    ASSERT_NE(g, nullptr);
    int taps = 0;
    int elsewhere = 0;
    engine::Button* icon = target({200, 300}, taps);
    // A second button stands exactly where the tap will land. If the tap were replayed at the
    // finger's position, this one would count it.
    target({600, 1100}, elsewhere);
    JourneyState::setGuideStep(1);
    ASSERT_TRUE(LayerGuide::tryShowJourneyCatalogGuide(icon));
    EXPECT_EQ(JourneyState::guideStep(), 2);
    EXPECT_FLOAT_EQ(g->tapZone1()->getScale(), LayerGuide::kCoverScreen);
    // The tap lands at (600, 1100), the target stands at (200, 300). The stretched zone takes the
    // tap, and the replay goes to the zone's anchor, where the target is.
    ASSERT_TRUE(tapAt({600, 1100}));
    EXPECT_EQ(taps, 1) << "the target under the tap zone's anchor got it";
    EXPECT_EQ(elsewhere, 0);
    EXPECT_FALSE(g->isVisible());
}

TEST_F(GuideTest, TheStorageGuideTakesTwoTaps) {
    for (bool tall : {false, true}) {
        SCOPED_TRACE(tall);
        useScreen(tall);
        // The first pass leaves the step at 2 in the store, and clearing the scene doesn't change
        // that. Without this line the tall pass would not get the guide.
        writeStoredInt("merge_storage_guide", 0);
        LayerGuide* g = overlay();
        ASSERT_NE(g, nullptr);
        int taps = 0;
        engine::Button* chest = target({500, 200}, taps);
        ASSERT_TRUE(LayerGuide::tryShowMergeStorageGuide(chest));
        EXPECT_EQ(readStoredInt("merge_storage_guide", 0), 1);
        EXPECT_EQ(g->bubbleText()->getString(), styled(getStringById(400), 2));

        // Far from the chest at (500, 200) on purpose: this guide moves on with a tap anywhere.
        ASSERT_TRUE(tapAt({100, 1000}));
        EXPECT_TRUE(g->isVisible());
        EXPECT_EQ(readStoredInt("merge_storage_guide", 0), 2);
        EXPECT_EQ(g->bubbleText()->getString(), styled(getStringById(401), 2));
        EXPECT_EQ(g->finger(), nullptr);
        ASSERT_NE(g->dragFinger(), nullptr);
        // The pointing finger has been replaced by a dragging one with its own scale and tilt. On
        // the tall screen it starts 80 units further right, on the normal one exactly at the zone.
        EXPECT_EQ(g->dragFinger()->getPosition(), g->tapZone1()->getPosition() + Vec2(tall ? 80 : 0, 0));
        EXPECT_FLOAT_EQ(g->dragFinger()->getScale(), 1.3f);
        EXPECT_FLOAT_EQ(g->dragFinger()->getRotation(), 60);
        EXPECT_EQ(g->dimLayer()->getOpacity(), 0);

        ASSERT_TRUE(tapAt({100, 1000}));
        EXPECT_FALSE(g->isVisible());
        EXPECT_EQ(g->dragFinger(), nullptr);
        EXPECT_EQ(g->content(), nullptr);
        // The second stage cleared the dimming to 0. It has to be restored on closing, as the same
        // overlay serves the next guide, which would otherwise come up without it.
        EXPECT_EQ(g->dimLayer()->getOpacity(), LayerGuide::kDimOpacity);
        EXPECT_EQ(taps, 0) << "the storage guide passes nothing on";
        scene()->removeAllChildren();
        advance(0.1);
    }
}

TEST_F(GuideTest, TheOrderGuideChangesItsTextOnTheFirstTapAndClosesOnTheSecond) {
    LayerGuide* g = overlay();
    ASSERT_NE(g, nullptr);
    int taps = 0;
    engine::Button* card = target({300, 500}, taps);
    writeStoredInt("merge_order_guide", 1);
    ASSERT_TRUE(LayerGuide::tryShowMergeOrderItemGuide(card));
    EXPECT_EQ(readStoredInt("merge_order_guide", 0), 2);
    const Vec2 fingerAt = g->root()->convertToNodeSpace(card->convertToWorldSpace({102, 161})) + Vec2(0, 130);
    // Compared with a tolerance because the position went through two conversions in floating
    // point.
    EXPECT_NEAR(g->finger()->getPositionX(), fingerAt.x, 0.01);
    EXPECT_NEAR(g->finger()->getPositionY(), fingerAt.y, 0.01);
    ASSERT_TRUE(tapAt({50, 50}));
    EXPECT_TRUE(g->isVisible());
    // The first tap only swaps the text and moves the step from 2 to 3; the overlay stays until
    // the second tap.
    EXPECT_EQ(readStoredInt("merge_order_guide", 0), 3);
    EXPECT_EQ(g->bubbleText()->getString(), styled(getStringById(468), 3));
    ASSERT_TRUE(tapAt({50, 50}));
    EXPECT_FALSE(g->isVisible());
    EXPECT_EQ(taps, 0);
}

TEST_F(GuideTest, AGuideTheChainStartedPostsOnceWhenItsTapHidesIt) {
    LayerGuide* g = overlay();
    ASSERT_NE(g, nullptr);
    int taps = 0;
    int posts = 0;
    // Starts at -1 so the three outcomes can be told apart: -1 means no post came, 0 a post before
    // the tap was passed on, 1 a post after it.
    int tapsSeenByThePost = -1;
    engine::NotificationCenter::instance().addObserver(g, "check_show_layer", [&](engine::Object*) {
        ++posts;
        tapsSeenByThePost = taps;
    });
    engine::Button* icon = target({200, 300}, taps);
    ASSERT_TRUE(LayerGuide::tryShowMergeOrderGuide(icon));
    // Set after the guide is shown and before the tap, the way a guide started by the chain is
    // marked. Hiding the guide uses the mark up, so it can't carry over to a later guide.
    g->setPostsCheckOnHide(true);
    ASSERT_TRUE(tapAt(icon->worldPosition()));
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(tapsSeenByThePost, 1) << "posted after the replayed tap reached the target";
    EXPECT_FALSE(g->postsCheckOnHide());
    // A guide the chain did not start posts nothing.
    ASSERT_TRUE(LayerGuide::tryShowMergeBuildGuide(icon));
    ASSERT_TRUE(tapAt(icon->worldPosition()));
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(taps, 2);
}

TEST_F(GuideTest, TheChainsGuideStepShowsTheFirstDueIconGuideAndTheChainGoesOnAfterIt) {
    // Level 20 is enough for the level quest guide but below the 23 and 67 that the merge and
    // monthly icons need, so only one icon guide is due by level.
    LevelStore::setCurrentLevel(20);
    LayerDailyReward::hasShow = true;
    // Registered before the map is created, as the chain that runs on the map has to find the
    // steps in place.
    registerGuideChainSteps();
    MainMapScene* map = MainMapScene::create();
    ASSERT_NE(map, nullptr);
    director().runWithScene(map);
    advance(0.6);
    LayerGuide* g = map->guide();
    ASSERT_NE(g, nullptr);
    ASSERT_TRUE(g->isVisible());
    EXPECT_EQ(readStoredInt("level_quest", 0), 1);
    EXPECT_EQ(g->bubbleText()->getString(), styled(getStringById(61), 3));
    EXPECT_TRUE(g->postsCheckOnHide());
    EXPECT_EQ(MainMapScene::showLayerTimes, 1) << "counted as the popup of the run";
    int posts = 0;
    // Added only now, with the guide already up, so the count covers just the post that its tap
    // causes.
    engine::NotificationCenter::instance().addObserver(g, "check_show_layer", [&](engine::Object*) { ++posts; });
    ASSERT_TRUE(tapAt(g->tapZone1()->worldPosition()));
    EXPECT_FALSE(g->isVisible());
    EXPECT_EQ(posts, 1);
    // Run again, the chain finds no guide due.
    map->runPopupChain();
    EXPECT_FALSE(g->isVisible());
}

// The monthly icon's guide passes its tap on to the icon, which opens the collection: after a win the
// level start must not come up over it; the collection's close goes on with the chain.
TEST_F(GuideTest, AGuideTapThatOpensAScreenHandsTheChainOverToIt) {
    LevelStore::setCurrentLevel(67);
    // The guides before it in the step are seen already.
    engine::SettingsStore::instance().setInt("level_quest", 1);
    engine::SettingsStore::instance().setInt("merge_guide", 1);
    LayerDailyReward::hasShow = true;
    registerGuideChainSteps();
    registerMonthlyCollectionLayer();
    registerMonthlyCollectionMapIcon();
    // Comes after the registrations, which it cuts down to the step under test, so that no other
    // popup can get in between the guide and the level start.
    tilecore::testing::keepOnlyChainSteps({4});
    // Arriving after a win makes the chain end with the level start. That gives the test something
    // to look for: absent while the collection is open, present once it is closed.
    MainMapScene::fromType = kEnterAfterWin;
    MainMapScene* map = MainMapScene::create();
    ASSERT_NE(map, nullptr);
    director().runWithScene(map);
    advance(0.6);
    LayerGuide* g = map->guide();
    ASSERT_TRUE(g && g->isVisible());
    ASSERT_EQ(g->bubbleText()->getString(), styled(getStringById(94), 2));
    ASSERT_TRUE(tapAt(g->tapZone1()->worldPosition()));
    frame();
    auto* monthly = dynamic_cast<MonthlyCollectionLayer*>(map->getChildByName(getNameTableString(MonthlyCollectionLayer::kNameId)));
    ASSERT_NE(monthly, nullptr) << "the tap reached the icon";
    // Leaves a full second in which a chain that went on too early would bring the level start up.
    advance(1.0);
    const std::string levelStart = getNameTableString(3005);
    EXPECT_EQ(map->getChildByName(levelStart), nullptr) << "nothing over the open collection";
    // The progress guide of the collection is dismissed, then the collection is closed.
    if (g->isVisible()) {
        ASSERT_TRUE(tapAt(g->tapZone1()->worldPosition()));
    }
    ASSERT_TRUE(tapAt(monthly->closeButton()->worldPosition()));
    advance(0.5);
    EXPECT_EQ(map->getChildByName(getNameTableString(MonthlyCollectionLayer::kNameId)), nullptr);
    EXPECT_NE(map->getChildByName(levelStart), nullptr) << "the chain went on to the level start";
}

// The treasure express opens from its icon, not through the layer switch: the icon guide's tap hands the
// chain over to the sale layer just the same, and the layer's close goes on with it.
TEST_F(GuideTest, AGuideTapThatOpensAnIconsOwnScreenHandsTheChainOverToIt) {
    LevelStore::setCurrentLevel(67);
    auto& store = engine::SettingsStore::instance();
    store.setInt("level_quest", 1);
    store.setInt("merge_guide", 1);
    // Step 2 is past both monthly guides, the icon's and the progress one, so at level 67 the
    // treasure express icon is the next due.
    store.setInt("monthly_guide", 2);
    store.setDouble(TreasureExpressLayer::kEndTimeKey, static_cast<double>(secondsNow()) + 50000);
    TreasureExpressLayer::endTime = -1;
    TreasureExpressLayer::reset();
    LayerDailyReward::hasShow = true;
    registerGuideChainSteps();
    registerTreasureExpressMapIcon();
    tilecore::testing::keepOnlyChainSteps({4});
    MainMapScene::fromType = kEnterAfterWin;
    MainMapScene* map = MainMapScene::create();
    ASSERT_NE(map, nullptr);
    director().runWithScene(map);
    advance(0.6);
    LayerGuide* g = map->guide();
    ASSERT_TRUE(g && g->isVisible());
    ASSERT_TRUE(tapAt(g->tapZone1()->worldPosition()));
    frame();
    const std::string saleName = getNameTableString(TreasureExpressLayer::kNameId);
    auto* sale = dynamic_cast<TreasureExpressLayer*>(map->getChildByName(saleName));
    ASSERT_NE(sale, nullptr) << "the tap reached the icon";
    advance(1.0);
    const std::string levelStart = getNameTableString(3005);
    EXPECT_EQ(map->getChildByName(levelStart), nullptr) << "nothing over the open sale";
    // The sale's own guides are followed (the spin guide's tap spins, the train guide comes at the
    // landing), then the sale is closed.
    for (int i = 0; i < 40 && (g->isVisible() || !sale->closeButton()->isEnabled()); ++i) {
        if (g->isVisible()) tapAt(g->tapZone1()->worldPosition());
        advance(0.5);
        // Checked in each round, because each guide tapped away inside the sale is another chance
        // for the chain to go on too early.
        EXPECT_EQ(map->getChildByName(levelStart), nullptr) << "nothing over the open sale";
    }
    ASSERT_FALSE(g->isVisible());
    ASSERT_TRUE(tapAt(sale->closeButton()->worldPosition()));
    advance(0.6);
    EXPECT_EQ(map->getChildByName(saleName), nullptr);
    EXPECT_NE(map->getChildByName(levelStart), nullptr) << "the chain went on to the level start";
}

}  // namespace
