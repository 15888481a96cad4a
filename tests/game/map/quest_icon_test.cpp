#include <string>

#include "engine/log.h"
#include "engine/settings_store.h"
#include "game/map/quest_icon.h"
#include "game/services/game_statics.h"
#include "game/services/stored_settings.h"
#include "tests/support/fixture.h"

using tilecore::testing::EngineTest;

namespace {

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }

class QuestRulesTest : public EngineTest {};

TEST_F(QuestRulesTest, AvailableFromLevelTwenty) {
    EXPECT_FALSE(QuestIcon::isAvailable());  // a fresh player is at level 1
    for (auto [level, available] : {std::pair{19, false}, {20, true}, {21, true}, {1760, true}, {-4, false}}) {
        writeStoredInt("game_stage", level);
        EXPECT_EQ(QuestIcon::isAvailable(), available) << level;
    }
}

TEST_F(QuestRulesTest, TypeAndImagesFollowTheStoredKindGroup) {
    struct Case {
        int stored;
        int type;
        const char* image1;
        const char* image2;
    } cases[] = {
        {0, 0, "template/french/holiday/cont_smtp.png", "template/french/holiday/cont_practice.png"},
        {1, 1, "template/french/holiday/cont_brightly.png", "template/french/holiday/cont_bb.png"},
        {2, 2, "template/french/holiday/may_twostory.png", "template/french/holiday/may_son.png"},
        {3, 3, "template/french/holiday/may_ring.png", "template/french/holiday/may_breakpoint.png"},
        {-1, -1, "", ""},
        // Damaged values are clamped to the groups there are.
        {4, 3, "template/french/holiday/may_ring.png", "template/french/holiday/may_breakpoint.png"},
        {-7, -1, "", ""},
    };
    EXPECT_EQ(QuestIcon::questType(), -1);
    EXPECT_EQ(QuestIcon::questFrameName(), "");
    for (const Case& c : cases) {
        writeStoredInt("quest_type", c.stored);
        EXPECT_EQ(QuestIcon::questType(), c.type) << c.stored;
        EXPECT_EQ(QuestIcon::questFrameName(), c.image1) << c.stored;
        EXPECT_EQ(QuestIcon::questFrameName2(), c.image2) << c.stored;
    }
    EXPECT_TRUE(engine::Log::contains("stored kind group -7 read as -1"));
}

TEST_F(QuestRulesTest, KindsCountByGroupsOfNine) {
    struct Case {
        int type, kind;
        bool counts;
    } cases[] = {{0, 0, true},  {0, 8, true},   {0, 9, false}, {1, 9, true},   {1, 17, true},
                 {2, 18, true}, {3, 35, true},  {3, 36, false}, {-1, 0, false}, {0, -1, false}};
    for (const Case& c : cases) {
        writeStoredInt("quest_type", c.type);
        EXPECT_EQ(QuestIcon::countsKind(c.kind), c.counts) << c.type << " " << c.kind;
    }
}

TEST_F(QuestRulesTest, PendingCountIsStoredAsItGrowsAndSurvivesARestart) {
    QuestIcon::addPending(2);
    QuestIcon::addPending(2);
    EXPECT_EQ(QuestIcon::tempCount, 4);
    EXPECT_EQ(store().getInt("quest_pending_count", 0), 4);
    QuestIcon::willReward = true;
    resetGameStatics();  // as a fresh process
    EXPECT_EQ(QuestIcon::tempCount, 0);
    EXPECT_FALSE(QuestIcon::hasReward());
    QuestIcon::loadPending();
    EXPECT_EQ(QuestIcon::tempCount, 4);
    QuestIcon::setPending(-1);
    EXPECT_EQ(store().getInt("quest_pending_count", 0), -1);
    QuestIcon::addPending(2);
    EXPECT_EQ(QuestIcon::tempCount, 1);
}

TEST_F(QuestRulesTest, DamagedPendingCountIsClampedWhenRead) {
    for (auto [stored, read] : {std::pair{2000000000, QuestIcon::kMaxPending}, {-50000, QuestIcon::kMinPending},
                                {-3, -3}, {612, 612}}) {
        writeStoredInt("quest_pending_count", stored);
        QuestIcon::loadPending();
        EXPECT_EQ(QuestIcon::tempCount, read) << stored;
    }
    QuestIcon::setPending(QuestIcon::kMaxPending);
    QuestIcon::addPending(2);
    EXPECT_EQ(QuestIcon::tempCount, QuestIcon::kMaxPending);
    store().setString("quest_pending_count", "lots");
    QuestIcon::loadPending();
    EXPECT_EQ(QuestIcon::tempCount, 0);
}

}  // namespace
