/*
 * Drives the bar shown during a level and checks its coin and tile counters, booster slots, event
 * counters, settings button and booster guides. Each test builds a bar, mostly through the
 * fixture's makeBar, and reads the widgets back through accessors or by looking up layout nodes by
 * name id. The level coins, the registered event counters and the guide callback live outside any
 * single bar. Tests therefore set them before the step that reads them, and loops remove one bar
 * before building the next.
 */
#include "game/puzzle/layer_level_bar.h"

#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/layout.h"
#include "engine/sprites.h"
#include "engine/widgets.h"
#include "game/inventory/node_booster_slot.h"
#include "game/puzzle/level_bar_counters.h"
#include "game/services/display_helpers.h"
#include "game/services/settings_popup.h"
#include "tests/game/inventory/inventory_test_support.h"
#include "tests/game/puzzle/level_bar_fixture.h"

using tilecore::testing::LevelBarTest;
using tilecore::testing::playedFiles;

namespace {

TEST_F(LevelBarTest, AFreshLevelStartsWithNoLevelCoinsAndAResumedOneKeepsThem) {
    struct Case {
        // The coin count is static and outlives a bar, so each case plants a value before creating
        // one. Resuming keeps 1234 but lifts -5 to 0; a fresh level drops 57.
        int before;
        bool resumes;
        int after;
        const char* shown;
    } cases[] = {{57, false, 0, "0"}, {1234, true, 1234, "1,234"}, {-5, true, 0, "0"}};
    for (const Case& c : cases) {
        LayerLevelBar::coinsCount = c.before;
        LayerLevelBar* bar = makeBar(10, c.resumes);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(LayerLevelBar::coinsCount, c.after) << c.before;
        EXPECT_EQ(bar->levelCoinsText()->getString(), c.shown) << c.before;
        bar->removeFromParent();
    }
}

TEST_F(LevelBarTest, LevelCoinsAndTilesLeftNeverGoBelowZero) {
    LayerLevelBar* bar = makeBar(10);
    ASSERT_NE(bar, nullptr);
    bar->addLevelCoins(1500);
    EXPECT_EQ(bar->levelCoinsText()->getString(), "1,500");
    // 1500 - 2000 would be -500; both the stored count and the text stop at 0.
    bar->addLevelCoins(-2000);
    EXPECT_EQ(LayerLevelBar::coinsCount, 0);
    EXPECT_EQ(bar->levelCoinsText()->getString(), "0");

    // Naming std::pair in the first element fixes the list's type, which lets the others be plain
    // braces.
    for (auto [n, shown] : {std::pair{144, 144}, {0, 0}, {-3, 0}}) {
        bar->setTilesLeft(n);
        EXPECT_EQ(bar->tilesLeft(), shown);
        EXPECT_EQ(bar->tilesLeftText()->getString(), std::to_string(shown));
    }
}

TEST_F(LevelBarTest, BindsItsWidgetsToTheLayout) {
    LayerLevelBar* bar = makeBar(40);
    ASSERT_NE(bar, nullptr);
    EXPECT_NE(bar->coinWallet(), nullptr);
    EXPECT_NE(bar->starProgress(), nullptr);
    EXPECT_NE(bar->comboMeter(), nullptr);
    ASSERT_NE(bar->levelCoinIcon(), nullptr);
    EXPECT_EQ(bar->levelCoinIcon()->getName(), name(1133));
    // The flash, shuffle, hint and rocket slots each sit on their own layout node; the guide test
    // below names the same node ids. Lightning has no slot here, so asking for it gives null.
    std::map<GameItem, int> slotNodes = {{kItemFlash, 2684}, {kItemShuffle, 2685}, {kItemHint, 2686}, {kItemRocket, 2687}};
    for (auto [item, nodeId] : slotNodes) {
        ASSERT_NE(bar->slot(item), nullptr) << item;
        EXPECT_EQ(bar->slot(item)->layoutNode()->getName(), name(nodeId));
    }
    EXPECT_EQ(bar->slot(kItemLightning), nullptr);

    engine::Node* tiles = engine::Layout::childByPath(bar->layoutRoot(), name(1039) + "/" + name(1127));
    auto* icon = engine::Layout::child<engine::Sprite>(tiles, name(2695));
    EXPECT_TRUE(icon->isVisible());
    EXPECT_EQ(icon->getSpriteFrameName(), LayerLevelBar::kTilesIconFrame);
    EXPECT_EQ(engine::Layout::child<engine::Sprite>(tiles, name(2696))->getSpriteFrameName(),
              LayerLevelBar::kTilesIconFrame);
}

TEST_F(LevelBarTest, TheTopPanelMovesUpOnATallScreen) {
    // The screen is switched before each bar is made, and only the top panel's height is compared:
    // 0 normally, 160 on a tall screen.
    for (auto [tall, y] : {std::pair{0, 0.0f}, {1, 160.0f}}) {
        setTallScreen(tall);
        LayerLevelBar* bar = makeBar(10);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(engine::Layout::child(bar->layoutRoot(), name(1039))->getPositionY(), y);
        bar->removeFromParent();
    }
}

// Counters that stand in for the events': shown when their node id is in the running set.
std::set<int> running;
// Filled by the test after a bar exists, as the nodes are not known earlier.
std::map<engine::Node*, int> counterIds;

// Hands back the layout's own node, so the test can find the counter again by its name id.
engine::Node* attachFake(engine::Node* node, LayerLevelBar&) { return node; }

// For a node not yet in the map, operator[] inserts id 0, which is in no running set, so the
// counter stays hidden.
void refreshFake(engine::Node* node) { node->setVisible(running.count(counterIds[node]) != 0); }

// Clears first because the registry is shared: two tests call this, and without it the second
// would add the five counters again.
void registerFakes() {
    clearLevelBarCounters();
    // Ids 2689..2693 in place order; the run game takes no ticket.
    const int tickets[] = {0, -1, 1, 2, 3};
    // For i = 4 this gives node 2693, place 4 and ticket 3. The run game, i = 1, gets node 2690
    // and ticket -1.
    for (int i = 0; i < 5; ++i) {
        LevelBarCounter c;
        c.nodeNameId = 2689 + i;
        c.place = i;
        c.attach = attachFake;
        c.refreshVisibility = refreshFake;
        c.ticket = tickets[i];
        addLevelBarCounter(c);
    }
}

TEST_F(LevelBarTest, VisibleEventCountersStackInPlaceOrder) {
    registerFakes();
    struct Case {
        std::set<int> running;
        // Positions start at y = 160 and rise by 80 for each visible counter. Hidden ones leave no
        // gap: with only 2691 and 2693 running, 2693 stands second, at 240.
        std::map<int, engine::Vec2> at;
    } cases[] = {
        {{2691, 2693}, {{2691, {675, 160}}, {2693, {675, 240}}}},
        {{2689, 2690, 2692}, {{2689, {675, 160}}, {2690, {675, 240}}, {2692, {675, 320}}}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        running = c.running;
        // The keys are raw pointers to the previous bar's nodes, and a new node could reuse one of
        // those addresses.
        counterIds.clear();
        LayerLevelBar* bar = makeBar(10);
        ASSERT_NE(bar, nullptr);
        // The fakes learn their nodes once the bar has bound them, then are asked again.
        for (int id = 2689; id <= 2693; ++id) counterIds[engine::Layout::child(bar->layoutRoot(), name(id))] = id;
        bar->arrangeEventCounters();
        for (int id = 2689; id <= 2693; ++id) {
            engine::Node* node = engine::Layout::child(bar->layoutRoot(), name(id));
            // An id absent from the expected map must be hidden; its position is not checked.
            auto it = c.at.find(id);
            EXPECT_EQ(node->isVisible(), it != c.at.end()) << id;
            if (it != c.at.end()) {
                EXPECT_EQ(node->getPosition(), it->second) << id;
            }
        }
        bar->removeFromParent();
    }
}

TEST_F(LevelBarTest, ACounterIsFoundByTheTicketItTakes) {
    registerFakes();
    LayerLevelBar* bar = makeBar(10);
    ASSERT_NE(bar, nullptr);
    for (auto [ticket, nodeId] : {std::pair{0, 2689}, {1, 2691}, {2, 2692}, {3, 2693}}) {
        ASSERT_NE(bar->counterForTicket(ticket), nullptr) << ticket;
        EXPECT_EQ(bar->counterForTicket(ticket)->getName(), name(nodeId));
    }
    // Ticket -1 means none, so it finds nothing even though the run game is registered with it.
    EXPECT_EQ(bar->counterForTicket(-1), nullptr);
    EXPECT_EQ(bar->counterForTicket(4), nullptr);
}

TEST_F(LevelBarTest, TheSettingsButtonOpensOneSettingsPopup) {
    // The popup is added to the bar's parent, so the bar gets a host of its own and the children
    // counted at the end are few and known.
    engine::Node* host = engine::Node::create();
    scene()->addChild(host);
    LevelStore::setCurrentLevel(10);
    LayerLevelBar* bar = LayerLevelBar::create(false);
    ASSERT_NE(bar, nullptr);
    host->addChild(bar);
    engine::Button* button = bar->settingsButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getTag(), 1);

    // Press and release are sent separately, because the smaller, greyed look exists only between
    // them.
    engine::Director::instance().touchBegan(button->worldPosition());
    EXPECT_FLOAT_EQ(button->getScale(), 0.9f);
    EXPECT_EQ(button->getColor(), engine::Color3B::grey(180));
    engine::Director::instance().touchEnded(button->worldPosition());
    EXPECT_FLOAT_EQ(button->getScale(), 1.0f);
    EXPECT_EQ(button->getColor(), engine::Color3B::white());
    // The bar's own cue, then the popup's opening cue.
    EXPECT_EQ(playedFiles(), (std::vector<std::string>{"light/aad_far_if.ogg", "light/aad_int_variable.ogg"}));
    ASSERT_NE(dynamic_cast<SettingsPopup*>(host->getChildByName("LayerSetting")), nullptr);
    // Opened in a level: the popup offers to quit the level, not the inbox.
    EXPECT_NE(SettingsPopup::type, 0);
    // The checked cast above has already proved the type, so a static_cast is enough here.
    auto* popup = static_cast<SettingsPopup*>(host->getChildByName("LayerSetting"));
    EXPECT_TRUE(popup->button(SettingsPopup::kQuitTag)->isVisible());
    EXPECT_FALSE(popup->button(SettingsPopup::kInboxTag)->isVisible());

    // A second press while it is open adds no second popup.
    tapOn(button);
    int popups = 0;
    // Each comparison adds 0 or 1, so the sum counts the children with the popup's name.
    for (engine::Node* child : host->getChildren()) popups += child->getName() == "LayerSetting";
    EXPECT_EQ(popups, 1);
}

// The guides asked for, and whether the slot's badge was hidden while each was shown.
struct GuideCall {
    std::string target;
    int textId;
    int lines;
    bool badgeHidden;
};
std::vector<GuideCall> guides;

// Stands in for the real guide display. It reads the badge at the moment of the call, since its
// visibility may change afterwards. A slot without a badge records false, the same as a visible
// badge.
void recordGuide(engine::Node* target, int textId, int lines) {
    engine::Node* badge = target->getChildByName(getNameTableString(17));
    guides.push_back({target->getName(), textId, lines, badge && !badge->isVisible()});
}

TEST_F(LevelBarTest, ABoosterGuidePointsAtTheSlotOnItsUnlockLevel) {
    struct Case {
        int level;
        // An empty list means that no guide may appear, as at level 7.
        std::vector<std::tuple<int, int, int>> expected;  // slot node, text, lines
    } cases[] = {
        {4, {{2686, 154, 2}}}, {6, {{2685, 159, 2}}}, {7, {}}, {21, {{2687, 156, 2}}}, {31, {{2684, 157, 4}}},
    };
    // Installed before any guide is asked for, so showBoosterGuides reports to the recorder.
    LayerLevelBar::textGuide = recordGuide;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // The list is global, and entries from the previous level would spoil the size check.
        guides.clear();
        LayerLevelBar* bar = makeBar(c.level);
        ASSERT_NE(bar, nullptr);
        bar->showBoosterGuides();
        ASSERT_EQ(guides.size(), c.expected.size());
        for (std::size_t i = 0; i < guides.size(); ++i) {
            auto [slotId, textId, lines] = c.expected[i];
            EXPECT_EQ(guides[i].target, name(slotId));
            EXPECT_EQ(guides[i].textId, textId);
            EXPECT_EQ(guides[i].lines, lines);
            // Three slots must have their badge hidden during the guide. The flash slot, node
            // 2684, has no such child, so recordGuide gives false for it.
            EXPECT_EQ(guides[i].badgeHidden, slotId != 2684) << "the flash slot has no infinity badge";
        }
        bar->removeFromParent();
    }
}

}  // namespace
