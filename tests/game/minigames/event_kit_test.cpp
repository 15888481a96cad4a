// What the timed events share: the auto-popup gates, the popups' standard handlers, the level counter's
// flights, the countdown node and the map icon controller.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "engine/notification_center.h"
#include "engine/settings_store.h"
#include "engine/widgets.h"
#include "engine/seams.h"
#include "game/dice_events/dice_board_layer.h"
#include "game/dice_events/dream_dash_board.h"
#include "game/journey/journey_state.h"
#include "game/minigames/layer_jigsaw_board.h"
#include "game/minigames/layer_tournament.h"
#include "game/shop/flower_sale_layer.h"
#include "game/shop/magical_sale_layer.h"
#include "game/shop/timed_sales_manager.h"
#include "game/shop/treasure_express_layer.h"
#include "game/shop/treasure_wheel_layer.h"
#include "game/shop/wonder_deals_layer.h"
#include "game/map/map_event_icon.h"
#include "game/merge/merge_map_icon.h"
#include "game/minigames/event_popup.h"
#include "game/minigames/jigsaw_icon.h"
#include "game/minigames/layer_jackpot_icon.h"
#include "game/minigames/scene_jackpot_drop.h"
#include "game/minigames/layer_magic_pair_start.h"
#include "game/minigames/layer_monkey_run_start.h"
#include "game/minigames/layer_shell_event.h"
#include "game/minigames/layer_wish_wheel.h"
#include "game/minigames/minigame_map_icons.h"
#include "game/minigames/node_tournament_countdown.h"
#include "game/minigames/scene_jackpot_drop.h"
#include "game/puzzle/level_store.h"
#include "game/services/game_clock.h"
#include "game/services/text_service.h"
#include "game/shop/piggy_bank_layer.h"
#include "game/shop/shop_map_icons.h"
#include "platform/device.h"
#include "tests/game/inventory/inventory_test_support.h"
#include "tests/game/minigames/ticket_counter_test_support.h"
#include "tests/support/fixture.h"
#include "tests/support/test_doubles.h"

using namespace tilecore::testing;

namespace {

using tilecore::testing::PostCounter;

// The sound files played after the first `from` ones.
std::vector<std::string> playedSince(std::size_t from) {
    // Clamps the start to the list's length, so a mark beyond the end gives an empty list instead
    // of an iterator past end(). With five files played, from 3 returns the last two and from 9
    // returns none.
    const auto files = playedFiles();
    return std::vector<std::string>(files.begin() + static_cast<std::ptrdiff_t>(std::min(from, files.size())), files.end());
}

class EventKitTest : public EngineTest {};

// --- the auto-popup gates

struct ChainEvent {
    const char* name;
    // The test steers the gate through the store, the end-time cache and the clock, so all three
    // have to be in place before the call.
    bool (*gate)();
    const char* endKey;
    // The class's static copy of the stored end time. It outlives a case, so the test puts it back
    // to -1 before each one; otherwise a gate could answer from the end time of the case before.
    int32_t* endTime;
    const char* shownKey;
    int window;
    int interval;
    // True where the first 15 seconds of the window open the gate without the extra condition. It
    // picks the expected column of a case: shows when true, jackpotShows when false.
    bool freshRule;
    const char* extraKey;  // the stored count of the extra condition
    // Two neighbouring counts on either side of the threshold: 29 tickets leave the condition
    // unmet and 30 meet it, so a comparison that is off by one fails here.
    int extraFalse;
    int extraTrue;
};

// Windows and intervals are in seconds: 172800 is two days, 259200 three, and the intervals run
// from 480 (8 minutes) to 900 (15 minutes). They are written out as numbers, so changing a length
// in an event class without changing this table makes the edge cases fail.
const ChainEvent kChainEvents[] = {
    {"jackpot", &SceneJackpotDrop::shouldAutoShow, SceneJackpotDrop::kEndTimeKey, &SceneJackpotDrop::endTime,
     SceneJackpotDrop::kShownKey, 172800, 780, false, "dropFreeCount", 1, 2},
    {"magic pair", &LayerMagicPairStart::shouldAutoShow, LayerMagicPairStart::kEndTimeKey,
     &LayerMagicPairStart::endTime, LayerMagicPairStart::kShownKey, 172800, 900, true, "magicpair_run_ticket", 29, 30},
    {"run game", &LayerMonkeyRunStart::shouldAutoShow, LayerMonkeyRunStart::kEndTimeKey,
     &LayerMonkeyRunStart::endTime, LayerMonkeyRunStart::kShownKey, 172800, 480, true, "monkey_run_ticket", 29, 30},
    {"shell", &LayerShellEvent::shouldAutoShow, LayerShellEvent::kEndTimeKey, &LayerShellEvent::endTime,
     LayerShellEvent::kShownKey, 259200, 900, true, "shell_ticket", 9, 10},
};

TEST_F(EventKitTest, TheAutoShowGateAtTheEdgesOfItsWindowAndInterval) {
    struct Case {
        // The seconds since the window opened. A negative value puts the start in the future: -1
        // leaves W + 1 seconds to the end, more than the whole window.
        int endBack;   // d = W - endBack
        int shownAgo;  // seconds before now, counted from the event's interval; kNever: never shown
        bool extra;
        bool shows;
        bool jackpotShows;  // the jackpot has no 15-second rule
    };
    // A marker, not a time: the loop tests for it and then leaves the shown key unwritten. It has
    // to stay clear of the real shownAgo values, which are 0 and 1 here.
    constexpr int kNever = -1000000;
    // Both limits are strict. The first stretch covers 0 to 14 seconds after the opening and ends
    // at 15; a popup shown exactly one interval ago still blocks, and one more second frees it.
    // For the jackpot that means 780 seconds ago is too soon and 781 is enough.
    const Case cases[] = {
        {0, kNever, false, true, false},    // d = W: the window has just opened
        {14, kNever, false, true, false},   // d = W - 14
        {15, kNever, false, false, false},  // d = W - 15: the first 15 s are over
        {0, kNever, true, true, true},
        {15, kNever, true, true, true},     // open with the extra condition
        {-1, kNever, true, false, false},   // d = W + 1: a clock set back reads as closed
        {15, 0, true, false, false},        // shown exactly one interval ago
        {15, 1, true, true, true},          // one second more
        {0, 0, false, false, false},        // the first 15 s also wait for the interval
    };
    for (const ChainEvent& e : kChainEvents) {
        for (const Case& c : cases) {
            // The cases marked kNever write no shown time, so they depend on starting from a store
            // without the one the previous case left behind.
            store().useMemory();
            *e.endTime = -1;
            // Read once, so that the end time and the shown time are measured from the same second
            // and the one-second edges stay exact.
            const int32_t now = secondsNow();
            // For the jackpot with endBack 14 this stores now + 172786, a window that opened 14
            // seconds ago.
            store().setDouble(e.endKey, static_cast<double>(now) + e.window - c.endBack);
            // shownAgo counts on top of the interval: for the shell event, 0 stores now - 900 and
            // 1 stores now - 901.
            if (c.shownAgo != kNever) store().setInt(e.shownKey, now - e.interval - c.shownAgo);
            store().setInt(e.extraKey, c.extra ? e.extraTrue : e.extraFalse);
            std::string label = e.name;
            label += " d = W - ";
            label += std::to_string(c.endBack);
            label += ", shown ";
            label += c.shownAgo == kNever ? std::string("never") : std::to_string(e.interval + c.shownAgo);
            label += " s ago";
            EXPECT_EQ(e.gate(), e.freshRule ? c.shows : c.jackpotShows) << label;
        }
    }
}

// Every event's clock with the phone's clock set back. An event reads as closed only once the clock lies
// before its window's start (its end further ahead than one window); set back less, it runs on with
// what it has left, and when the clock is put right it shows its real time left again.
TEST_F(EventKitTest, AClockSetBackClosesAnEventOnlyBeforeItsWindowStarted) {
    struct Event {
        const char* name;
        int (*secondsLeft)();
        const char* endKey;
        int32_t* endTime;  // the cache, null for a clock without one
        int window;
    } events[] = {
        {"wish wheel", &LayerWishWheel::secondsLeft, LayerWishWheel::kEndTimeKey, &LayerWishWheel::endTime, 86400},
        {"jackpot", &SceneJackpotDrop::secondsLeft, SceneJackpotDrop::kEndTimeKey, &SceneJackpotDrop::endTime, 172800},
        {"magic pair", &LayerMagicPairStart::secondsLeft, LayerMagicPairStart::kEndTimeKey,
         &LayerMagicPairStart::endTime, 172800},
        {"run game", &LayerMonkeyRunStart::secondsLeft, LayerMonkeyRunStart::kEndTimeKey,
         &LayerMonkeyRunStart::endTime, 172800},
        {"shell", &LayerShellEvent::secondsLeft, LayerShellEvent::kEndTimeKey, &LayerShellEvent::endTime, 259200},
        {"jigsaw", &LayerJigsawBoard::secondsLeft, LayerJigsawBoard::kEndTimeKey, &LayerJigsawBoard::endTime, 86400},
        {"tournament", &LayerTournament::secondsLeft, LayerTournament::kEndTimeKey, &LayerTournament::endTime,
         172800},
        {"dice board", &DiceBoardLayer::secondsLeft, DiceBoardLayer::kEndTimeKey, &DiceBoardLayer::endTime, 432000},
        {"dream dash", &DreamDashBoard::secondsLeft, DreamDashBoard::kEndTimeKey, &DreamDashBoard::endTime, 432000},
        {"journey", &JourneyState::secondsLeft, JourneyState::kEndTimeKey, &JourneyState::endTime, 432000},
        {"treasure wheel", &TreasureWheelLayer::secondsLeft, TreasureWheelLayer::kEndTimeKey,
         &TreasureWheelLayer::endTime, 86400},
        {"treasure express", &TreasureExpressLayer::secondsLeft, TreasureExpressLayer::kEndTimeKey,
         &TreasureExpressLayer::endTime, 86400},
        {"magical sale", &MagicalSaleLayer::secondsLeft, MagicalSaleLayer::kEndTimeKey, &MagicalSaleLayer::endTime,
         172800},
        {"flower sale", &FlowerSaleLayer::secondsLeft, FlowerSaleLayer::kEndTimeKey, &FlowerSaleLayer::endTime, 86400},
        {"wonder deals", &WonderDealsLayer::secondsLeft, WonderDealsLayer::kEndTimeKey, &WonderDealsLayer::endTime,
         172800},
    };
    struct Case {
        const char* what;
        int64_t back;  // seconds the clock goes back, from half-way through the window
        bool open;
    };
    for (const Event& e : events) {
        // Puts now in the middle of the window, so that going back by half lands on its first
        // second. The shortest window here gives 43200, well above the 3600 of the one-hour case,
        // which therefore stays inside every window.
        const int64_t half = e.window / 2;
        // With a window of 86400 the event has 43200 seconds left at the start. An hour back makes
        // that 46800; half a window back makes it 86400, the full window and still open; one
        // second more makes it 86401, which is longer than the window and reads as closed.
        const Case cases[] = {
            {"an hour back", 3600, true},
            {"back to the second the window opened", half, true},
            {"a second before the window opened", half + 1, false},
            {"a day before the window opened", half + 86400, false},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(e.name) + ": " + c.what);
            store().useMemory();
            // Pins the clock to the same moment for each case. The end time is then computed from
            // it before the clock is moved, so the whole shift shows up in the time left.
            engine::WallClock::setFixed(2026, 6, 1, 12, 0, 0);
            const int64_t end = secondsNow() + e.window - half;
            store().setDouble(e.endKey, static_cast<double>(end));
            if (e.endTime) *e.endTime = -1;
            engine::WallClock::advance(static_cast<double>(-c.back));
            // secondsNow() is read after the shift, so an open event is expected to have more time
            // left than before, by exactly the seconds taken off the clock. A closed one answers
            // -1, not 0.
            EXPECT_EQ(e.secondsLeft(), c.open ? end - secondsNow() : -1);
            engine::WallClock::advance(static_cast<double>(c.back));
            // This also holds for the cases that read as closed a moment ago: asking for the time
            // while the clock is wrong must neither clear nor rewrite the end time.
            EXPECT_EQ(e.secondsLeft(), e.window - half) << "the clock put right";
        }
    }
}

// --- the popups' standard handlers

constexpr int kTestPopupLayoutId = 2975;

// The two buttons lie 300 apart and are 100 wide, so a press on one cannot reach the other, and
// the release point (5, 5) used below lies outside both. The 200 frames leave room for the latest
// closing range, 163 to 183.
const char* kTestPopupLayout = R"({
  "version": 1,
  "root": { "type": "Node", "name": "testPopup", "children": [
    { "type": "Panel", "name": "dimBackground", "size": [720, 1280] },
    { "type": "Node", "name": "content", "position": [360, 640], "children": [
      { "type": "Node", "name": "panel", "children": [
        { "type": "Button", "name": "closeButton", "position": [-150, 0], "size": [100, 100] },
        { "type": "Button", "name": "buyButton", "position": [150, 0], "size": [100, 100] }
      ] } ] } ] },
  "timeline": { "frames": 200 }
})";

// A minimal popup with the same handler on two buttons that differ in their tag: close carries 0
// and other carries the tag passed in. One class can thus drive each handler through both of its
// branches.
class TestPopup : public EventPopup {
public:
    static TestPopup* create(Handler handler, int otherTag) { return engine::makeObject<TestPopup>(handler, otherTag); }
    using Layer::init;
    // An init with parameters would hide the one inherited from Layer, which is why the using
    // declaration stands above it.
    bool init(Handler handler, int otherTag) {
        // The layout has to be open before the buttons are bound, because they are looked up in
        // its panel. The short circuit also keeps the layout from being opened on a layer that
        // failed to initialise.
        if (!Layer::init() || !openEventLayout(kTestPopupLayoutId, "test popup")) return false;
        close = bindPanelButton(5, 0, handler);
        other = bindPanelButton(276, otherTag, handler);
        // A button that was not bound fails the whole init, so the test stops at its null check
        // and does not go on to dereference the pointer.
        return close && other;
    }
    engine::Button* close = nullptr;
    engine::Button* other = nullptr;
};

TEST_F(EventKitTest, TheFourStandardHandlersByTag) {
    // Written before the first popup is created, since init opens this layout.
    writeAsset("layouts/test_event_popup.json", kTestPopupLayout);
    using H = EventPopup::Handler;
    struct Case {
        const char* name;
        H handler;
        int tag;
        bool closes;
        // The first frame of the closing animation, which runs for 20 frames from there. It is not
        // looked at when the popup stays open.
        int closeFrom;
        const char* cue;  // "" for none
        std::vector<int> messages;
    };
    // The handlers differ in what they do with a tag other than 0: closePopupOnTagZero ignores it,
    // buyTicketPackByTag sends message 76 and leaves the popup open, and the last two close all
    // the same. The ticket pack also closes from frame 163 where the others use 80.
    const Case cases[] = {
        {"on tag zero, tag 0", &EventPopup::closePopupOnTagZero, 0, true, 80, "aad_abs_ghost", {}},
        {"on tag zero, tag 3", &EventPopup::closePopupOnTagZero, 3, false, 0, "", {}},
        {"ticket pack, tag 0", &EventPopup::buyTicketPackByTag, 0, true, 163, "aad_abs_ghost", {}},
        {"ticket pack, tag 1", &EventPopup::buyTicketPackByTag, 1, false, 0, "aad_far_if", {76}},
        {"always, tag 0", &EventPopup::closePopupAlways, 0, true, 80, "aad_abs_ghost", {}},
        {"always, tag 3", &EventPopup::closePopupAlways, 3, true, 80, "aad_abs_ghost", {}},
        {"with sound, tag 2", &EventPopup::closePopupWithSound, 2, true, 80, "aad_abs_ghost", {}},
    };
    auto& director = engine::Director::instance();
    for (const Case& c : cases) {
        // The messages are compared as a whole list further down, so those of the case before have
        // to go first.
        platform::Device::instance().clearRecords();
        PostCounter checks("check_show_layer");
        // When the close button is under test, the other one gets tag 3, so the two never share a
        // tag. The Ref keeps the popup alive after it has taken itself off the scene; without it
        // the getParent() check after closing could read a destroyed object.
        engine::Ref<TestPopup> popup(TestPopup::create(c.handler, c.tag == 0 ? 3 : c.tag));
        ASSERT_NE(popup.get(), nullptr) << c.name;
        scene()->addChild(popup.get());
        advance(0.5);
        // Marked after the half second of opening, so that a sound played while the popup appears
        // does not count as the button's.
        const std::size_t sounds = playedFiles().size();
        engine::Button* button = c.tag == 0 ? popup->close : popup->other;
        const engine::Vec2 at = button->worldPosition();

        director.touchBegan(at);
        // The pressed look is a scale of 0.9 and a colour of 180. It has to be undone on a
        // cancelled touch as well as on a completed one, or the button would stay small and dark.
        EXPECT_FLOAT_EQ(button->getScaleX(), 0.9f) << c.name;
        EXPECT_EQ(button->getColor().r, 180) << c.name;
        director.touchEnded(engine::Vec2(5, 5));  // let go elsewhere: cancelled
        EXPECT_FLOAT_EQ(button->getScaleX(), 1.0f) << c.name;
        EXPECT_EQ(button->getColor().r, 255) << c.name;
        EXPECT_TRUE(playedSince(sounds).empty()) << c.name;

        director.tap(at);
        // A second press, on either button, while it closes does nothing; a second buy press buys nothing.
        director.tap(c.closes ? popup->other->worldPosition() : at);
        EXPECT_FLOAT_EQ(button->getScaleX(), 1.0f) << c.name;
        EXPECT_EQ(popup->isClosing(), c.closes) << c.name;
        const std::string cue = c.cue;
        // Comparing lists and not just looking for the name also catches a cue played twice by the
        // second tap.
        std::vector<std::string> cues;
        if (!cue.empty()) cues.push_back("light/" + cue + ".ogg");
        EXPECT_EQ(playedSince(sounds), cues) << c.name;
        // For tag 1 the buy button was tapped twice, yet the list must hold a single 76: the first
        // press locks the handler although the popup stays open.
        EXPECT_EQ(platform::Device::instance().messages(), c.messages) << c.name;
        if (c.closes) {
            EXPECT_EQ(popup->timeline()->getStartFrame(), c.closeFrom) << c.name;
            EXPECT_EQ(popup->timeline()->getEndFrame(), c.closeFrom + 20) << c.name;
            // The popup must stay for the length of its closing animation: after 0.3 s it is still
            // on the scene, after 0.4 s it is gone. The check_show_layer notice has to wait for
            // the same moment.
            advance(0.3);
            EXPECT_NE(popup->getParent(), nullptr) << c.name;
            EXPECT_EQ(checks.count, 0) << c.name;
            advance(0.1);
            EXPECT_EQ(popup->getParent(), nullptr) << c.name;
        } else {
            advance(0.5);
            EXPECT_NE(popup->getParent(), nullptr) << c.name;
            // A popup that did not close is taken off by hand, so that it is not left on the scene
            // with the next case's popup.
            popup->removeFromParent();
        }
        // Exactly one notice for a popup that closed, even though a second button was tapped
        // meanwhile, and none for one that stayed or was removed from outside.
        EXPECT_EQ(checks.count, c.closes ? 1 : 0) << c.name;
    }
}

// --- the wish wheel's level counter

TEST_F(EventKitTest, TwoFlightsInARowIntoTheWishWheelCounter) {
    // The index relies on the order of the shared table; the name check right below stops the test
    // if an entry is moved or inserted.
    const CounterCase& wheel = counterCases()[3];
    ASSERT_STREQ(wheel.name, "wish wheel");
    wheel.endIn(1000);
    CounterHost host(scene(), wheel.nodeNameId);
    ASSERT_NE(host.attach(*tableEntry(wheel.nodeNameId)), nullptr);
    TicketCounterNode* counter = TicketCounterNode::of(host.node);
    ASSERT_NE(counter, nullptr);
    // The second flight starts before the first has landed. The stored count must take both at
    // once, 2 + 5 = 7, while the label waits for the landing and still reads x0. Each flight shows
    // one flying ticket, whatever amount it carries.
    EXPECT_TRUE(counter->flyIn(engine::Vec2(100, 100), 2));
    EXPECT_TRUE(counter->flyIn(engine::Vec2(200, 150), 5));
    EXPECT_EQ(wheel.pendingCount(), 7);
    EXPECT_EQ(host.labelText(), "x0");
    EXPECT_EQ(host.flyingTickets(), 2);
    advance(1.4);
    EXPECT_EQ(host.labelText(), "x7");
    EXPECT_EQ(host.flyingTickets(), 0);
    // Landing updates the label and nothing else: adding the amounts again here would give 14.
    EXPECT_EQ(wheel.pendingCount(), 7);
}

// --- the countdown node

TEST_F(EventKitTest, TheCountdownNodeShowsTheSecondsAndTurnsItsDecorations) {
    const std::string file = PiggyBankLayer::kCountdownLayout;
    engine::Node* layoutNode = engine::Layout::loadNode(engine::Layout::fileOf(file));
    ASSERT_NE(layoutNode, nullptr);
    // The owner's layout holds the countdown's node in its panel; the controller goes on the owner.
    engine::Node* host = engine::Node::create();
    engine::Node* panel = engine::Node::create();
    scene()->addChild(host);
    host->addChild(panel);
    panel->addChild(layoutNode);
    NodeTournamentCountdown* countdown = NodeTournamentCountdown::create();
    ASSERT_TRUE(countdown->bind(layoutNode, host, file));
    // bind itself puts the controller on the host, not on the panel or the layout node, and gives
    // it the name by which it can be found again.
    EXPECT_EQ(host->getChildByName(getNameTableString(250)), countdown);
    ASSERT_NE(countdown->timeline(), nullptr);
    EXPECT_EQ(countdown->timeline()->getCurrentFrame(), 0);
    EXPECT_FALSE(countdown->timeline()->isPlaying());
    ASSERT_NE(countdown->label(), nullptr);

    // The day part appears at exactly 86400 seconds; one second less is still 23:59:59. 90061 is
    // 86400 + 3600 + 60 + 1, hence 1d 01:01:01.
    const std::pair<int, const char*> texts[] = {
        {59, "00:00:59"},    {60, "00:01:00"},    {3599, "00:59:59"},     {3600, "01:00:00"},
        {3661, "01:01:01"},  {86399, "23:59:59"}, {86400, "1d 00:00:00"}, {90061, "1d 01:01:01"},
    };
    for (const auto& t : texts) {
        countdown->setSeconds(t.first);
        EXPECT_EQ(countdown->label()->getString(), t.second) << t.first;
    }

    engine::Node* holder = engine::Layout::childByPath(layoutNode, "frame/decorationHolder");
    ASSERT_NE(holder, nullptr);
    // In 2.5 s one decoration turns 45 degrees and the other 180, so the second is four times as
    // fast. The margin of one degree allows for the size of the frame steps.
    advance(2.5);
    EXPECT_NEAR(holder->getChildByName(getNameTableString(2872))->getRotation(), 45.0f, 1.0f);
    EXPECT_NEAR(holder->getChildByName(getNameTableString(2871))->getRotation(), 180.0f, 1.0f);
}

TEST_F(EventKitTest, ACountdownWithoutANodeIsNotBound) {
    NodeTournamentCountdown* countdown = NodeTournamentCountdown::create();
    // With a null node bind refuses and the label stays null, so setSeconds has to cope with
    // having no label.
    EXPECT_FALSE(countdown->bind(nullptr, scene(), PiggyBankLayer::kCountdownLayout));
    countdown->setSeconds(10);  // nothing to write into
    EXPECT_EQ(countdown->label(), nullptr);
}

// --- the map icon controller

int gSecondsLeft = -1;
// Kept at file level so that the lambdas in kTestIcon can reach them without captures, and so that
// a test can change what the icon sees after it is bound.
int gBadge = 0;
int gOpened = 0;

// Designated initialisers have to follow the order in which MapEventIconStyle declares its fields.
// The loop starts at frame 1, which leaves frame 0 as the resting picture of an icon without a
// badge.
const MapEventIconStyle kTestIcon{
    .eventName = "test event",
    .nodeName = "TestEventIcon",
    .secondsLeft = [] { return gSecondsLeft; },
    .timelineLayoutId = kWishWheelIconLayoutId,
    .badgeCount = [] { return gBadge; },
    .loopFrom = 1,
    .loopTo = 120,
    .open = [](engine::Node*) { ++gOpened; },
};

class MapEventIconTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The globals outlive a test, so each one starts from an open event with 3661 seconds
        // left, no badge and no opened screen.
        gSecondsLeft = 3661;
        gBadge = 0;
        gOpened = 0;
    }
    // The icon's own layout as the map would hold it, bound with the style.
    MapEventIcon* bindOnIconLayout(const MapEventIconStyle& style) {
        engine::Node* node = engine::Layout::loadNode(getNameTableString(style.timelineLayoutId));
        // The ASSERT macros return without a value and cannot be used in a function that returns a
        // pointer, hence an EXPECT followed by an explicit null. The callers assert on the result.
        EXPECT_NE(node, nullptr) << style.eventName;
        if (!node) return nullptr;
        node->setPosition(engine::Vec2(200, 400));
        scene()->addChild(node);
        return MapEventIcon::bind(node, scene(), style);
    }
};

TEST_F(MapEventIconTest, CountdownBadgeAndLoopFollowTheEvent) {
    MapEventIcon* icon = bindOnIconLayout(kTestIcon);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(scene()->getChildByName("TestEventIcon"), icon);
    EXPECT_TRUE(icon->iconNode()->isVisible());
    EXPECT_EQ(icon->countdownLabel()->getString(), "01:01:01");
    EXPECT_FALSE(icon->badge()->isVisible());
    EXPECT_FALSE(icon->timeline()->isPlaying());
    EXPECT_EQ(icon->timeline()->getCurrentFrame(), 0);

    // The icon asks for the badge count at its ticks, so the change shows after the next second,
    // not at once.
    gBadge = 2;
    advance(1.0);
    EXPECT_EQ(icon->countdownLabel()->getString(), "01:01:01") << "the clock is the event's";
    EXPECT_TRUE(icon->badge()->isVisible());
    EXPECT_EQ(icon->badgeLabel()->getString(), "2");
    EXPECT_TRUE(icon->timeline()->isPlaying());
    EXPECT_TRUE(icon->timeline()->isLooping());
    EXPECT_EQ(icon->timeline()->getStartFrame(), 1);
    EXPECT_EQ(icon->timeline()->getEndFrame(), 120);

    // Losing the badge must also rewind the timeline to frame 0; merely stopping it would freeze
    // the icon in the middle of its loop.
    gBadge = 0;
    gSecondsLeft = 86400;
    advance(1.0);
    EXPECT_EQ(icon->countdownLabel()->getString(), "1d 00:00:00");
    EXPECT_FALSE(icon->badge()->isVisible());
    EXPECT_FALSE(icon->timeline()->isPlaying());
    EXPECT_EQ(icon->timeline()->getCurrentFrame(), 0);
}

TEST_F(MapEventIconTest, PressFeedbackAndTheOpenCallOnRelease) {
    MapEventIcon* icon = bindOnIconLayout(kTestIcon);
    ASSERT_NE(icon, nullptr);
    auto& director = engine::Director::instance();
    const engine::Vec2 at = icon->button()->worldPosition();
    director.touchBegan(at);
    EXPECT_FLOAT_EQ(icon->button()->getScaleX(), 0.9f);
    EXPECT_EQ(icon->button()->getColor().g, 180);
    EXPECT_EQ(gOpened, 0);
    // The release lies far from the icon at (200, 400), which turns the touch into a cancelled
    // one: the pressed look goes, but open is not called.
    director.touchEnded(engine::Vec2(700, 1200));
    EXPECT_FLOAT_EQ(icon->button()->getScaleX(), 1.0f);
    EXPECT_EQ(icon->button()->getColor().g, 255);
    EXPECT_EQ(gOpened, 0) << "a cancelled touch opens nothing";
    director.touchBegan(at);
    director.touchEnded(at);
    EXPECT_FLOAT_EQ(icon->button()->getScaleX(), 1.0f);
    EXPECT_EQ(gOpened, 1);
}

TEST_F(MapEventIconTest, AnIconWithoutAnOpenFunctionSaysSo) {
    // The log line is put together from the style's eventName, here "test event". The tap must end
    // there and not call the empty function.
    MapEventIconStyle style = kTestIcon;
    style.open = nullptr;
    MapEventIcon* icon = bindOnIconLayout(style);
    ASSERT_NE(icon, nullptr);
    engine::Director::instance().tap(icon->button()->worldPosition());
    EXPECT_TRUE(engine::Log::contains("the test event screen is not built yet"));
    EXPECT_EQ(gOpened, 0);
}

// Each landed icon on its own layout: shown only while its window is open.
TEST_F(MapEventIconTest, EveryLandedIconShowsOnlyWhileItsEventIsOpen) {
    struct Case {
        const MapEventIconStyle& style;
        const char* endKey;
        int32_t* endTime;
        int window;
    };
    const Case cases[] = {
        {wishWheelIconStyle(), LayerWishWheel::kEndTimeKey, &LayerWishWheel::endTime, 86400},
        {magicPairIconStyle(), LayerMagicPairStart::kEndTimeKey, &LayerMagicPairStart::endTime, 172800},
        {monkeyRunIconStyle(), LayerMonkeyRunStart::kEndTimeKey, &LayerMonkeyRunStart::endTime, 172800},
        {treasureExpressIconStyle(), "treasure_express_endtime", &TreasureExpressLayer::endTime, 86400},
        {JigsawIcon::style(), LayerJigsawBoard::kEndTimeKey, &LayerJigsawBoard::endTime, 86400},
        {LayerJackpotIcon::style(), SceneJackpotDrop::kEndTimeKey, &SceneJackpotDrop::endTime, 172800},
    };
    for (const Case& c : cases) {
        // Both ends of the window and the second beyond each: the full window and 1 are open,
        // window + 1 and 0 are closed.
        for (int d : {c.window, c.window + 1, 0, 1}) {
            store().useMemory();
            *c.endTime = -1;
            store().setDouble(c.endKey, static_cast<double>(secondsNow()) + d);
            MapEventIcon* icon = bindOnIconLayout(c.style);
            ASSERT_NE(icon, nullptr) << c.style.eventName;
            const bool open = d > 0 && d <= c.window;
            EXPECT_EQ(icon->iconNode()->isVisible(), open) << c.style.eventName << " d " << d;
            // A closed event's label reads as zero seconds, even when the stored end is further
            // ahead than one window.
            EXPECT_EQ(icon->countdownLabel()->getString(), formatCountdown(open ? d : 0)) << c.style.eventName;
            // The icon's node and its controller are separate children of the scene, so removing
            // one does not take the other away.
            icon->iconNode()->removeFromParent();
            icon->removeFromParent();
        }
    }
}

TEST_F(MapEventIconTest, TheRunGameAndMagicPairBadgesCountThePlaysTheTicketsPay) {
    struct Case {
        int tickets;
        int level;
        int plays;
    };
    // The count is not a plain division by the first price: 30 tickets pay for one play at level
    // 1, but 282 pay for 8, not 9, and 281 for 7. A negative balance pays for none.
    const Case cases[] = {
        {282, 1, 8}, {281, 1, 7}, {30, 1, 1}, {29, 1, 0}, {70, 8, 2}, {38, 9, 1}, {-5, 1, 0}, {564, 3, 16},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LayerMagicPairStart::playsAffordable(c.tickets, c.level).plays, c.plays) << c.tickets << " at " << c.level;

    store().setDouble(LayerMagicPairStart::kEndTimeKey, static_cast<double>(secondsNow()) + 1000);
    store().setInt(LayerMagicPairStart::kTicketKey, 29);
    MapEventIcon* icon = bindOnIconLayout(magicPairIconStyle());
    ASSERT_NE(icon, nullptr);
    EXPECT_FALSE(icon->badge()->isVisible());
    // 29 + 36 gives 65 tickets, enough for two plays, where 29 was one short of the first.
    LayerMagicPairStart::addTickets(36);
    advance(1.0);
    EXPECT_TRUE(icon->badge()->isVisible());
    EXPECT_EQ(icon->badgeLabel()->getString(), "2");
}

TEST_F(MapEventIconTest, TheMergeIconCountsDaysAboveOneDay) {
    LevelStore::setCurrentLevel(23);
    MapEventIcon* icon = bindOnIconLayout(mergeIconStyle());
    ASSERT_NE(icon, nullptr);
    struct Case {
        int left;
        std::string text;
    };
    auto days = [](int n) {
        std::string text = std::to_string(n);
        text += ' ';
        text += getStringById(438);
        return text;
    };
    // Above one day the label shows the whole days plus one: 86401 / 86400 is 1, shown as 2, and
    // 5184000 / 86400 is exactly 60, shown as 61. Exactly one day is not above it and keeps the
    // clock format.
    const Case cases[] = {{86401, days(2)}, {86400, "1d 00:00:00"}, {5184000, days(61)}};
    for (const Case& c : cases) {
        store().setDouble("merge_endtime", static_cast<double>(secondsNow()) + c.left);
        // Refreshed directly, without letting a second pass, so the label is computed from exactly
        // c.left seconds.
        icon->refresh();
        EXPECT_EQ(icon->countdownLabel()->getString(), c.text) << c.left;
    }
    EXPECT_TRUE(icon->timeline()->isLooping());
}

}  // namespace
