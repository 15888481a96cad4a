// The star tournament's screens as a player meets them: the ranking with its rows and the floating
// own row, its two buttons, the start popup that the map's chain shows once per tournament, and the
// ranking as the map's layer 4.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/layout.h"
#include "engine/seams.h"
#include "engine/settings_store.h"
#include "engine/widgets.h"
#include "game/map/mail_inbox.h"
#include "game/map/main_map_scene.h"
#include "game/minigames/layer_tournament.h"
#include "game/minigames/layer_tournament_start.h"
#include "game/minigames/node_tournament_countdown.h"
#include "game/minigames/node_tournament_member.h"
#include "game/puzzle/level_store.h"
#include "game/services/game_clock.h"
#include "game/services/label_setters.h"
#include "game/services/text_formatter.h"
#include "game/services/text_service.h"
#include "tests/support/fixture.h"
#include "tests/support/map_test_support.h"
#include "tests/support/screen_test_support.h"
#include "tests/support/test_doubles.h"

namespace {

using tilecore::testing::EngineTest;
using tilecore::testing::PostCounter;
using tilecore::testing::press;
using T = LayerTournament;

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }

std::string memberName(int i) {
    std::string name = "member";
    name += std::to_string(i);
    return name;
}

class TournamentScreensTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        tilecore::testing::keepOnlyChainSteps({LayerTournamentStart::kChainStep});
        LevelStore::setCurrentLevel(40);
    }

    // A tournament halfway through its run: member i shows 30 - i stars (finals twice that), so a
    // player with s stars (1..30) sits on row 30 - s.
    static void halfwayWith(int playerStars, int secondsLeft = 86400) {
        T::resetStatics();
        std::string finals, names;
        for (int i = 0; i < T::kMemberCount; ++i) {
            if (i > 0) {
                finals += '*';
                names += '*';
            }
            finals += std::to_string(2 * (30 - i));
            names += memberName(i);
        }
        store().setString(T::kEndStarsKey, finals);
        store().setString(T::kNamesKey, names);
        store().setInt(T::kUserStarKey, playerStars);
        tilecore::testing::openEventWindow<T>(secondsLeft);
    }

    T* openRanking() {
        T* layer = T::create();
        if (layer) scene()->addChild(layer, 0, getNameTableString(T::kNodeNameId));
        return layer;
    }

    static bool ownRowShown(T* layer) { return layer->ownRow() && layer->ownRow()->rowNode()->isVisible(); }

    MainMapScene* enterMap(int from) {
        MainMapScene* map = tilecore::testing::runMap(from, &kept_);
        advance(0.6);
        return map;
    }
    std::vector<engine::Ref<MainMapScene>> kept_;
};

// --- the ranking

TEST_F(TournamentScreensTest, TheRankingListsEveryRowWithRewardsOnTheFirstTenAndTheJoinMessageWithoutStars) {
    struct Case {
        int stars;
        int rank;
        bool listed;
    } cases[] = {{0, 30, false}, {30, 0, true}, {18, 12, true}, {1, 29, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stars);
        halfwayWith(c.stars);
        const int failures = engine::Layout::strictFailures();
        T* layer = openRanking();
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(engine::Layout::strictFailures(), failures);
        ASSERT_EQ(T::playerRank(), c.rank);
        EXPECT_EQ(layer->joinMessage()->isVisible(), !c.listed);
        EXPECT_EQ(layer->list()->isVisible(), c.listed);
        EXPECT_EQ(layer->joinMessage()->getString(), breakLongString(getStringById(T::kJoinTextId), 2));
        if (!c.listed) {
            EXPECT_FALSE(ownRowShown(layer));
        }
        for (int r = 0; r < T::kMemberCount; ++r) {
            NodeTournamentMember* row = layer->row(r);
            ASSERT_NE(row, nullptr) << r;
            EXPECT_EQ(row->rowNode()->getPosition(), engine::Vec2(298, static_cast<float>(2219 - 75 * r))) << r;
            EXPECT_EQ(row->rankLabel()->getString(), std::to_string(r + 1)) << r;
            EXPECT_EQ(row->ownMark()->isVisible(), r == c.rank) << r;
            const int member = r < c.rank ? r : r - 1;
            EXPECT_EQ(row->nameLabel()->getString(), r == c.rank ? "You" : memberName(member)) << r;
            EXPECT_EQ(row->starsLabel()->getString(), std::to_string(r == c.rank ? c.stars : 30 - member)) << r;
            EXPECT_EQ(row->rewardBox()->isVisible(), r < 10) << r;
            if (r < 10) {
                EXPECT_EQ(row->rewardLabel()->getString(), TextFormatter::formatNumber(T::rewardForRow(r))) << r;
            }
        }
        EXPECT_EQ(layer->row(0)->rewardLabel()->getString(), "90,000");
        EXPECT_EQ(layer->row(9)->rewardLabel()->getString(), "6,000");
        EXPECT_EQ(layer->ownRow()->nameLabel()->getString(), "You");
        layer->removeFromParent();
    }
}

TEST_F(TournamentScreensTest, TheOwnRowFloatsOnlyWhileThePlayersRowIsOutOfView) {
    struct Case {
        int stars;  // row 30 - stars
        int innerY; // the list's inner container: -(24.8 - t) * 75 puts row t at the top of the view
        bool floats;
    } cases[] = {
        {18, -1860, true}, {18, -1110, false}, {18, -1260, false}, {18, -1335, true}, {18, -960, false},
        {18, -885, true},  {1, -1860, true},   {1, 0, false},      {30, -1860, false}, {30, -1785, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << 30 - c.stars << " inner y " << c.innerY);
        halfwayWith(c.stars);
        T* layer = openRanking();
        ASSERT_NE(layer, nullptr);
        // A fresh list starts scrolled to the top.
        EXPECT_EQ(layer->list()->getInnerContainerPosition().y, -1860.0f);
        EXPECT_EQ(ownRowShown(layer), 30 - c.stars > 4);
        layer->list()->setInnerContainerPosition(engine::Vec2(0, static_cast<float>(c.innerY)));
        EXPECT_EQ(ownRowShown(layer), c.floats);
        layer->removeFromParent();
    }
}

TEST_F(TournamentScreensTest, CloseGoesOnWithTheChainAndPlayHandsOverToTheLevelStartOnce) {
    for (const int tag : {0, 1}) {
        SCOPED_TRACE(tag);
        halfwayWith(18);
        MainMapScene::layerToShow = -1;
        T* layer = openRanking();
        ASSERT_NE(layer, nullptr);
        PostCounter checks("check_show_layer");
        PostCounter switches("show_layer");
        engine::Button* button = tag == 0 ? layer->closeButton() : layer->playButton();
        ASSERT_TRUE(press(button));
        EXPECT_TRUE(layer->isAnimating());
        press(button);
        press(tag == 0 ? layer->playButton() : layer->closeButton());
        EXPECT_EQ(switches.count, tag);
        if (tag == 1) {
            EXPECT_EQ(MainMapScene::layerToShow, kLayerLevelStart);
        }
        advance(0.3);
        EXPECT_NE(scene()->getChildByName(getNameTableString(T::kNodeNameId)), nullptr);
        advance(0.1);
        EXPECT_EQ(scene()->getChildByName(getNameTableString(T::kNodeNameId)), nullptr);
        EXPECT_EQ(checks.count, tag == 0 ? 1 : 0);
        EXPECT_EQ(switches.count, tag);
    }
}

TEST_F(TournamentScreensTest, TheCountdownRunsEverySecondAndStopsAtZeroWhenTheTournamentEndsWhileOpen) {
    halfwayWith(18, 3);
    T* layer = openRanking();
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(layer->countdown(), nullptr);
    EXPECT_EQ(layer->countdown()->label()->getString(), "00:00:03");
    advance(1.0);
    EXPECT_EQ(layer->countdown()->label()->getString(), "00:00:02");
    advance(4.0);
    EXPECT_EQ(layer->countdown()->label()->getString(), "00:00:00");
    EXPECT_EQ(T::secondsLeft(), -1);
}

// --- the start popup

TEST_F(TournamentScreensTest, TheStartPopupClosesOnwardOrHandsOverToTheRanking) {
    for (const int tag : {0, 1}) {
        SCOPED_TRACE(tag);
        halfwayWith(0, 7200);
        store().setInt(T::kShowedKey, 0);
        MainMapScene::layerToShow = -1;
        const int failures = engine::Layout::strictFailures();
        auto* popup = LayerTournamentStart::create();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(engine::Layout::strictFailures(), failures);
        scene()->addChild(popup, 0, LayerTournamentStart::kNodeName);
        EXPECT_EQ(store().getInt(T::kShowedKey, 0), 1);
        EXPECT_FALSE(T::shouldAutoShow());
        EXPECT_EQ(popup->countdown()->label()->getString(), "02:00:00");
        PostCounter checks("check_show_layer");
        PostCounter switches("show_layer");
        ASSERT_TRUE(press(tag == 0 ? popup->closeButton() : popup->playButton()));
        press(popup->closeButton());
        press(popup->playButton());
        advance(0.4);
        EXPECT_EQ(scene()->getChildByName(LayerTournamentStart::kNodeName), nullptr);
        EXPECT_EQ(checks.count, tag == 0 ? 1 : 0);
        EXPECT_EQ(switches.count, tag);
        EXPECT_EQ(MainMapScene::layerToShow, tag == 1 ? kLayerTournament : -1);
    }
}

TEST_F(TournamentScreensTest, TheChainShowsTheStartPopupOncePerTournamentAndItsPlayOpensTheRankingOnce) {
    halfwayWith(0, 7200);
    store().setInt(T::kShowedKey, 0);
    MainMapScene* map = enterMap(kEnterAfterWin);
    ASSERT_NE(map, nullptr);
    auto* popup = map->getChildByName<LayerTournamentStart>(LayerTournamentStart::kNodeName);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(store().getInt(T::kShowedKey, 0), 1);
    ASSERT_TRUE(press(popup->playButton()));
    advance(0.4);
    const std::string layerName = getNameTableString(T::kNodeNameId);
    auto* ranking = map->getChildByName<T>(layerName);
    ASSERT_NE(ranking, nullptr);
    // The layer switch never opens a second one.
    MainMapScene::showLayer(kLayerTournament);
    frame();
    int open = 0;
    for (engine::Node* child : map->getChildren()) open += child->getName() == layerName;
    EXPECT_EQ(open, 1);
    PostCounter checks("check_show_layer");
    ASSERT_TRUE(press(ranking->closeButton()));
    advance(0.4);
    EXPECT_EQ(checks.count, 1);
    EXPECT_EQ(map->getChildByName(layerName), nullptr);

    // The same tournament never shows it again; the next one does.
    map = enterMap(kEnterAfterWin);
    EXPECT_EQ(map->getChildByName(LayerTournamentStart::kNodeName), nullptr);
    T::startNew();
    map = enterMap(kEnterAfterWin);
    EXPECT_NE(map->getChildByName(LayerTournamentStart::kNodeName), nullptr);
}

TEST_F(TournamentScreensTest, AWinAtNoonStartsAHalfDayTournamentWhosePlaceIsMailedTwoDaysAfterItsEnd) {
    LevelStore::setCurrentLevel(31);
    MainMapScene* map = enterMap(kEnterAfterWin);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(T::secondsLeft(), 43200);
    EXPECT_EQ(T::index(), 1);
    auto* popup = map->getChildByName<LayerTournamentStart>(LayerTournamentStart::kNodeName);
    ASSERT_NE(popup, nullptr);
    PostCounter checks("check_show_layer");
    ASSERT_TRUE(press(popup->closeButton()));
    advance(0.4);
    EXPECT_EQ(checks.count, 1);

    // The ranking shows the members at three quarters of their final stars.
    MainMapScene::showLayer(kLayerTournament);
    frame();
    auto* ranking = map->getChildByName<T>(getNameTableString(T::kNodeNameId));
    ASSERT_NE(ranking, nullptr);
    std::vector<int32_t> finals;
    ASSERT_TRUE(T::parseEndStars(store().getString(T::kEndStarsKey, ""), finals));
    EXPECT_EQ(ranking->row(0)->starsLabel()->getString(), std::to_string(static_cast<int>(0.75f * static_cast<float>(finals[0]))));
    EXPECT_TRUE(ranking->joinMessage()->isVisible());
    ASSERT_TRUE(press(ranking->closeButton()));
    advance(0.4);

    // Wins beyond every member's final count: first place, a third of its coins in the odd first run.
    for (int win = 0; win < 70; ++win) T::addUserStars(3);
    MailInbox::resetStatics();
    store().setString(MailInbox::kStoreKey, "");
    const int end = T::endTime;
    engine::WallClock::advance(end + T::kWindowSeconds - 2 - secondsNow());
    map = enterMap(kEnterAfterWin);
    EXPECT_TRUE(MailInbox::mails.empty());
    engine::WallClock::advance(end + T::kWindowSeconds - secondsNow());
    map = enterMap(kEnterAfterWin);
    ASSERT_EQ(MailInbox::mails.size(), 1u);
    EXPECT_EQ(MailInbox::mails[0], (InboxMail{1, 30000, false, end}));
    EXPECT_EQ(T::index(), 2);
    EXPECT_EQ(T::playerStars(), 0);
}

}  // namespace
