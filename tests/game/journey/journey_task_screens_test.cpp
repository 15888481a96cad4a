// The journey's task: the icon's bar, expiry and pulse, the task layer's description, claims and
// close, and the popup of an expired task.
#include "game/journey/journey_task_screens.h"

#include <string>

#include "engine/audio.h"
#include "engine/layout.h"
#include "engine/notification_center.h"
#include "engine/settings_store.h"
#include "engine/widgets.h"
#include "game/journey/journey_screens.h"
#include "game/journey/journey_state.h"
#include "game/minigames/node_tournament_countdown.h"
#include "game/services/display_helpers.h"
#include "game/services/game_clock.h"
#include "game/services/label_setters.h"
#include "game/services/reward_journal.h"
#include "game/services/text_formatter.h"
#include "game/services/text_service.h"
#include "game/inventory/item_inventory.h"
#include "tests/support/fixture.h"
#include "tests/support/screen_test_support.h"
#include "tests/support/test_doubles.h"

namespace {

using tilecore::testing::EngineTest;
using tilecore::testing::press;
using tilecore::testing::sounds;
using J = JourneyState;

// Expected texts are named by their row in the table, so new wording breaks no test but a screen
// that takes the wrong row does.
std::string row(int n) { return TextFormatter::getCsvString("exciting_asia_journey.csv", n); }
std::string nameOf(int id) { return getNameTableString(id); }

class JourneyTaskTest : public EngineTest {
protected:
    void SetUp() override {
        // The base fixture comes first, since the calls after it already change the journey's
        // state.
        EngineTest::SetUp();
        tilecore::testing::openEventWindow<JourneyState>(400000);
        J::reset();
        J::setGuideStep(10);
    }
    // The stored task: type, target, progress and the seconds until it expires (as stored).
    static void setTask(int type, int target, int progress, int secondsLeft) {
        // The list has to be loaded before its slots can be written by index. Writing them
        // directly lets a test plant what play would not give, such as a target of 0 or an expiry
        // too far ahead.
        J::load();
        J::configs[J::kTaskTypeSlot] = type;
        J::configs[J::kTaskTargetSlot] = target;
        J::configs[J::kTaskProgressSlot] = progress;
        // The slot holds an absolute time. 0 seconds means the present second, which already
        // counts as expired.
        J::configs[J::kTaskExpirySlot] = secondsNow() + secondsLeft;
        J::save();
    }
    // A host screen with the icon bound to it, as the board binds it.
    AsiaJourneyTaskIcon* bindIcon(bool onBoard = true) {
        // Each call makes a new host and overwrites the pointer, so a test that binds repeatedly
        // removes the old host itself.
        host_ = engine::Layer::create();
        scene()->addChild(host_);
        engine::Node* iconNode = engine::Layout::loadNode(nameOf(AsiaJourneyTaskIcon::kTimelineId));
        // An ASSERT_ macro needs a function that returns void, so this is an EXPECT_ and the
        // callers assert on the icon they get back.
        EXPECT_NE(iconNode, nullptr);
        host_->addChild(iconNode);
        bindJourneyTaskIcon(iconNode, host_, onBoard);
        return host_->getChildByName<AsiaJourneyTaskIcon>(AsiaJourneyTaskIcon::kNodeName);
    }
    LayerAsiaJourneyTask* openTask() { return LayerAsiaJourneyTask::open(scene()); }
    // Looks the layer up by name in the scene, so null means that it has closed or was never
    // opened.
    LayerAsiaJourneyTask* shownTask() { return scene()->getChildByName<LayerAsiaJourneyTask>(LayerAsiaJourneyTask::kNodeName); }

    // Set by bindIcon and null before it. Taking the host out of the scene does not clear the
    // pointer, so use it only between a bind and that removal.
    engine::Layer* host_ = nullptr;
};

// A complete task pulses once, then not again until 61 s have passed since that pulse.
TEST_F(JourneyTaskTest, ACompleteTaskPulsesAgainOnlyAfter61Seconds) {
    // 50000 s keep the task from expiring during the two minutes the test runs. An expired task
    // plays the timeline too and would hide a missing pulse.
    setTask(1, 12, 12, 50000);
    AsiaJourneyTaskIcon* icon = bindIcon();
    ASSERT_NE(icon, nullptr);
    const int first = secondsNow();
    EXPECT_EQ(icon->lastPulse(), first);
    EXPECT_TRUE(icon->timeline()->isPlaying());
    EXPECT_TRUE(icon->timeline()->isLooping());
    EXPECT_EQ(icon->timeline()->getEndFrame(), 100);
    // The timeline drives the bubble's scale, so some time has to pass before it shows.
    advance(0.2);
    EXPECT_FLOAT_EQ(icon->bubble(0)->getScale(), 1) << "the board's bubble shows";
    EXPECT_FLOAT_EQ(icon->bubble(1)->getScale(), 0) << "the building layer's bubble stays hidden";
    EXPECT_EQ(icon->bubbleText(0)->getString(), row(13));

    // The times count from the first pulse, but the wait starts anew at each pulse: 61 pulses, 91
    // is only 30 s after that one, and 122 is again 61 s after it.
    struct Step {
        int at;  // seconds since the first pulse
        bool pulses;
    } steps[] = {{30, false}, {60, false}, {61, true}, {91, false}, {122, true}};
    int lastPulse = first;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.at);
        // Advances by the difference to the target second, because the 0.3 s at the end of each
        // pass have already moved the clock.
        advance(first + s.at - secondsNow());
        // The icon looks at the task again when this notice arrives; the clock stands still
        // meanwhile, so a pulse carries the present second.
        engine::NotificationCenter::instance().post("aisa_task_changed");
        if (s.pulses) lastPulse = secondsNow();
        EXPECT_EQ(icon->lastPulse(), lastPulse);
        EXPECT_EQ(icon->timeline()->isPlaying(), s.pulses);
        if (!s.pulses) {
            // A looping timeline that merely paused could leave the bubble half open; back at
            // frame 0 it is hidden.
            EXPECT_EQ(icon->timeline()->getCurrentFrame(), 0);
        }
        advance(0.3);
        EXPECT_FLOAT_EQ(icon->bubble(0)->getScale(), s.pulses ? 1.0f : 0.0f);
    }
}

TEST_F(JourneyTaskTest, TheIconShowsProgressAndExpiry) {
    // The label and the bar use the corrected values: a stored target of 0 reads as 2, so 1 gives
    // 1/2 and 50 percent, and 9 of 5 is cut to 5/5. An expiry 100801 s ahead is out of range and
    // shows the same as one that has passed.
    struct Case {
        const char* what;
        int target, progress, secondsLeft;
        std::string label;
        float percent;
        bool expired;
        bool complete;
    } cases[] = {
        {"running", 40, 10, 3600, "10/40", 25, false, false},
        {"target stored as 0", 0, 1, 3600, "1/2", 50, false, false},
        {"progress above the target", 5, 9, 3600, "5/5", 100, false, true},
        {"expired", 40, 10, 0, "10/40", 25, true, false},
        {"expiry too far ahead", 40, 10, 100801, "10/40", 25, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setTask(0, c.target, c.progress, c.secondsLeft);
        // Bound as off the board, so the tip belongs to bubble 1 and not to bubble 0.
        AsiaJourneyTaskIcon* icon = bindIcon(false);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->label()->getString(), c.label);
        EXPECT_FLOAT_EQ(icon->bar()->getPercent(), c.percent);
        EXPECT_EQ(icon->expiredMark()->isVisible(), c.expired);
        EXPECT_EQ(icon->expiredOnly()->isVisible(), c.expired);
        EXPECT_EQ(icon->label()->getTextColor(), c.expired ? engine::Color4B(255, 0, 0, 255) : engine::Color4B(255, 255, 255, 255));
        EXPECT_EQ(icon->bubbleText(1)->getString(), row(c.expired ? 22 : 13));
        // Each pass binds a new icon that has no earlier pulse to wait for, so a complete task
        // pulses at once. The plain running tasks keep still.
        EXPECT_EQ(icon->timeline()->isPlaying(), c.expired || c.complete) << "expired, or a first pulse";
        if (c.expired) {
            EXPECT_EQ(icon->expiredMark()->getColor(), engine::Color3B(255, 0, 0));
            // The first half second ends before the 0.7 s wait is over and the second one after
            // it, so the two checks enclose the delay.
            advance(0.5);
            EXPECT_FLOAT_EQ(icon->bubble(1)->getScale(), 0) << "the expired tip waits 0.7 s";
            advance(0.5);
            EXPECT_FLOAT_EQ(icon->bubble(1)->getScale(), 1);
            EXPECT_LT(icon->expiredMark()->getOpacity(), 255) << "the mark blinks";
        }
        // Takes the icon away with its host, so that the next pass has one icon in the scene.
        host_->removeFromParent();
    }
}

TEST_F(JourneyTaskTest, TheIconOpensTheTaskLayerOnceOnTheHostsParent) {
    setTask(2, 90, 10, 3600);
    AsiaJourneyTaskIcon* icon = bindIcon();
    ASSERT_NE(icon, nullptr);
    // Drops the sounds of the binding, so the counts below belong to the two releases.
    engine::AudioEngine::clear();
    ASSERT_TRUE(press(icon->button()));
    // The layer covers the icon now; a second release that reaches it opens nothing more.
    icon->onButtonTouch(icon->button(), engine::TouchEventType::Ended);
    // Two button sounds show that the second release did reach the handler. The single opening
    // sound then shows that the handler itself refused a second layer.
    EXPECT_EQ(sounds("aad_far_if"), 2);
    EXPECT_EQ(sounds("aad_int_variable"), 1) << "one task layer";
    EXPECT_NE(shownTask(), nullptr);
}

TEST_F(JourneyTaskTest, TheDescriptionFollowsTheTaskType) {
    // The sentence is put together from table rows around the target. Type 2 has no closing part,
    // and type 3 formats its number because coin targets run into the thousands.
    struct Case {
        int type, target;
        std::string text;
    } cases[] = {
        {0, 35, row(35) + " 35 " + row(36)},
        {1, 12, row(37) + " 12 " + row(38)},
        {2, 90, row(39) + " 90"},
        {3, 12000, row(40) + " " + TextFormatter::formatNumber(12000) + " " + row(41)},
        {4, 3, row(42) + " 3 " + row(43)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        setTask(c.type, c.target, 0, 3600);
        // The description is built from the stored task alone, so no layer has to be open.
        EXPECT_EQ(LayerAsiaJourneyTask::description(), c.text);
    }
    // Opens on what the loop stored last, type 4 with a target of 3, hence cases[4] and 0/3.
    LayerAsiaJourneyTask* layer = openTask();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->descriptionText()->getString(), cases[4].text);
    EXPECT_EQ(layer->barLabel()->getString(), "0/3");
    EXPECT_EQ(layer->actionLabel()->getString(), row(10));
    EXPECT_EQ(layer->countdown()->label()->getString(), formatCountdown(3600));
    advance(1.0);
    EXPECT_EQ(layer->countdown()->label()->getString(), formatCountdown(3599));
}

TEST_F(JourneyTaskTest, AnExpiredTaskIsRolledAgainAndThePopupFollows) {
    setTask(4, 3, 2, 0);
    engine::AudioEngine::clear();
    LayerAsiaJourneyTask* layer = openTask();
    ASSERT_NE(layer, nullptr);
    // Opening the layer does not roll by itself. The task still reads as expired until a delay
    // that ends between 0.1 and 0.2 s, when the new task and the popup come together.
    EXPECT_EQ(J::taskSecondsLeft(), 0);
    advance(0.1);
    EXPECT_EQ(scene()->getChildByName(LayerAsiaJourneyTaskExpired::kNodeName), nullptr);
    advance(0.1);
    auto* popup = scene()->getChildByName<LayerAsiaJourneyTaskExpired>(LayerAsiaJourneyTaskExpired::kNodeName);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(J::taskSecondsLeft(), J::kTaskSeconds);
    EXPECT_EQ(J::taskProgress(), 0);
    // The test does not know which task was rolled, so the expected texts are built from the
    // state. They show that the open layer has dropped the expired task.
    EXPECT_EQ(layer->descriptionText()->getString(), LayerAsiaJourneyTask::description());
    EXPECT_EQ(layer->barLabel()->getString(), "0/" + std::to_string(J::taskTarget()));

    EXPECT_EQ(sounds("aad_tea_import"), 1);
    EXPECT_EQ(popup->title()->getString(), row(0));
    EXPECT_EQ(popup->okLabel()->getString(), row(63));
    EXPECT_EQ(popup->line(0)->getString(), row(22));
    EXPECT_EQ(popup->line(1)->getString(), breakLongString(row(23), 2));
    ASSERT_TRUE(press(popup->closeButton()));
    // The close button has already started the closing. A late release on the other button must
    // not start it again, which a second closing sound would reveal.
    popup->onButtonTouch(popup->okButton(), engine::TouchEventType::Ended);
    EXPECT_EQ(popup->timeline()->getStartFrame(), 120);
    EXPECT_EQ(popup->timeline()->getEndFrame(), 140);
    EXPECT_EQ(sounds("aad_abs_ghost"), 1);
    EXPECT_EQ(sounds("aad_ope_mainland"), 0);
    // The closing frames 120 to 140 are through within 0.35 s. Only then does the popup leave the
    // scene and the last sound play.
    advance(0.35);
    EXPECT_EQ(sounds("aad_ope_mainland"), 1);
    EXPECT_EQ(scene()->getChildByName(LayerAsiaJourneyTaskExpired::kNodeName), nullptr);
    EXPECT_EQ(shownTask(), layer) << "the task layer stays";
}

// A claim counts, rolls the next task and stores its rewards in its press; only the first three tasks
// of a track add one of item 1.
TEST_F(JourneyTaskTest, AClaimStoresItsRewardsAndTheNextTaskAtThePress) {
    // finished is the count before the claim, so 2 makes this the third task, the last with a
    // bonus. place is null where the place is hidden and its text does not matter.
    struct Case {
        int finished;
        const char* place;
        bool bonus;
    } cases[] = {{0, "1st", true}, {2, "3rd", true}, {3, nullptr, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.finished);
        // Set anew in each pass, because the claim of the pass before raised it and rolled another
        // task.
        J::setFinishedTasks(c.finished);
        setTask(1, 12, 12, 3600);
        LayerAsiaJourneyTask* layer = openTask();
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->bonusBox()->isVisible(), c.bonus);
        EXPECT_EQ(layer->placeNode()->isVisible(), c.bonus);
        EXPECT_EQ(layer->bonusCaption()->isVisible(), c.bonus);
        if (c.place) {
            EXPECT_EQ(layer->placeText()->getString(), c.place);
        }
        EXPECT_EQ(layer->actionLabel()->getString(), row(19));

        // The passes share one state, so the holdings are noted here and compared as differences.
        const int dice = J::dice();
        const int rockets = ItemInventory::count(kItemRocket);
        const int pending = RewardJournal::pendingEntries();
        engine::AudioEngine::clear();
        ASSERT_TRUE(press(layer->actionButton()));
        // Counted and rolled within the press, before any reward has flown. If this waited for the
        // flights, a restart in between would bring the finished task back to be claimed again.
        EXPECT_EQ(J::finishedTasks(), c.finished + 1);
        EXPECT_EQ(J::taskProgress(), 0) << "the next task";
        EXPECT_EQ(J::taskSecondsLeft(), J::kTaskSeconds);
        // The 3 dice make one journal entry and the bonus item a second one.
        EXPECT_EQ(RewardJournal::pendingEntries(), pending + (c.bonus ? 2 : 1));
        EXPECT_EQ(sounds("aad_alm_symbol"), 1);
        EXPECT_EQ(sounds("aad_par_edge"), 1);
        EXPECT_TRUE(layer->isClaiming());
        EXPECT_FALSE(layer->actionButton()->isEnabled());
        // Calls the handler directly, past the disabled button, so the handler has to refuse on
        // its own while the claim runs.
        layer->onButtonTouch(layer->actionButton(), engine::TouchEventType::Ended);
        EXPECT_EQ(sounds("aad_alm_symbol"), 1) << "a second press does nothing";

        // By now the flights have landed and the rewards are counted, but the claim has not ended:
        // its last sound and the enabled button follow within the next 0.35 s.
        advance(1.2);
        EXPECT_EQ(J::dice(), dice + 3);
        EXPECT_EQ(ItemInventory::count(kItemRocket), rockets + (c.bonus ? 1 : 0));
        // An entry has to leave the journal once it is paid, or the next start would pay it again.
        EXPECT_EQ(RewardJournal::pendingEntries(), pending);
        EXPECT_EQ(sounds("aad_ope_mainland"), 0);
        advance(0.35);
        EXPECT_EQ(sounds("aad_ope_mainland"), 1);
        EXPECT_TRUE(layer->actionButton()->isEnabled());
        EXPECT_EQ(layer->actionLabel()->getString(), row(10)) << "the new task shows";
        EXPECT_EQ(layer->barLabel()->getString(), "0/" + std::to_string(J::taskTarget()));
        EXPECT_EQ(shownTask(), layer) << "the layer stays open";
        // The layer stays open after a claim, and a leftover one could be what shownTask finds by
        // name in the next pass.
        layer->removeFromParent();
    }
}

TEST_F(JourneyTaskTest, AKillDuringTheClaimsFlightsPaysOnce) {
    // Puts the settings on a disk held in memory, so that the restart below can begin from what
    // had been committed.
    useMemoryDisk();
    J::setFinishedTasks(0);
    setTask(3, 11000, 11000, 3600);
    LayerAsiaJourneyTask* layer = openTask();
    ASSERT_NE(layer, nullptr);
    const int dice = J::dice();
    const int rockets = ItemInventory::count(kItemRocket);
    ASSERT_TRUE(press(layer->actionButton()));
    frame();
    // Half a second falls within the flights, so both rewards are still entries in the journal and
    // not yet counted.
    advance(0.5);
    // Starts again from the committed settings alone. The layer's running flights take no further
    // part, so the journal has to pay.
    restartOn(committedSettings());
    EXPECT_EQ(J::finishedTasks(), 1);
    EXPECT_EQ(J::taskProgress(), 0);
    // Two entries, the dice and the bonus item, since this was the first task of the track.
    EXPECT_EQ(RewardJournal::settleAtStartUp(), 2);
    EXPECT_EQ(J::dice(), dice + 3);
    EXPECT_EQ(ItemInventory::count(kItemRocket), rockets + 1);
    // A second settling finds nothing left, so a further restart pays no more.
    EXPECT_EQ(RewardJournal::settleAtStartUp(), 0);
}

TEST_F(JourneyTaskTest, TheActionButtonOfAnIncompleteTaskCloses) {
    // One short of the target, the closest a task comes to a claim without allowing it.
    setTask(0, 40, 39, 3600);
    LayerAsiaJourneyTask* layer = openTask();
    ASSERT_NE(layer, nullptr);
    const int pending = RewardJournal::pendingEntries();
    engine::AudioEngine::clear();
    ASSERT_TRUE(press(layer->actionButton()));
    EXPECT_EQ(sounds("aad_alm_symbol"), 1);
    EXPECT_EQ(sounds("aad_abs_ghost"), 1);
    EXPECT_EQ(layer->timeline()->getStartFrame(), 80);
    // The button leads into the closing animation and not into a claim, so the count and the
    // journal below stay as they were.
    EXPECT_EQ(layer->timeline()->getEndFrame(), 100);
    EXPECT_EQ(J::finishedTasks(), 0);
    EXPECT_EQ(RewardJournal::pendingEntries(), pending);
    // Created before the layer leaves the scene, so a notice posted at the end of the closing
    // would be counted.
    tilecore::testing::PostCounter checks("check_show_layer");
    // The layer has to stay until its closing animation is over, which falls between 0.3 and 0.35
    // s.
    advance(0.3);
    EXPECT_NE(shownTask(), nullptr);
    advance(0.05);
    EXPECT_EQ(shownTask(), nullptr);
    EXPECT_EQ(checks.count, 0) << "the board behind it is still open";
}

// The fixture runs in strict mode: every child a screen looks up is in its layout.
// On a tall screen both popups sit 80 higher.
TEST_F(JourneyTaskTest, EveryLayoutHoldsTheChildrenItsScreenLooksUp) {
    for (int tall : {0, 1}) {
        SCOPED_TRACE(tall);
        setTallScreen(tall);
        // An expired task makes the layer bring up the popup by itself, so one pass loads both
        // layouts. It is stored again for the second pass because the first one rolled a new task.
        setTask(0, 40, 10, 0);
        EXPECT_NE(bindIcon(), nullptr);
        LayerAsiaJourneyTask* layer = openTask();
        ASSERT_NE(layer, nullptr);
        EXPECT_FLOAT_EQ(layer->root()->getPositionY(), tall ? 80.0f : 0.0f);
        // Long enough for the delay before the popup, which needs more than 0.1 s.
        advance(0.2);
        auto* popup = scene()->getChildByName<LayerAsiaJourneyTaskExpired>(LayerAsiaJourneyTaskExpired::kNodeName);
        ASSERT_NE(popup, nullptr);
        EXPECT_FLOAT_EQ(popup->root()->getPositionY(), tall ? 80.0f : 0.0f);
        layer->removeFromParent();
        popup->removeFromParent();
        host_->removeFromParent();
    }
    setTallScreen(0);
    // Checked after both screen heights, so a child missing from either pass shows up here even if
    // no other check touched it.
    EXPECT_EQ(engine::Layout::strictFailures(), 0);
}

}  // namespace
