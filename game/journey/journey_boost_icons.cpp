/*
 * Drives the two boost icons of the journey board: each shows a countdown while its boost runs and
 * an offer while it does not. Attaching binds the icon's widgets and schedules a tick, which
 * rereads the seconds left from JourneyState and decides whether the icon is visible. A released
 * button leads either to a short tip or to the boost's shop. The two subclasses differ only in the
 * Style they return, so the shared code asks style() wherever the boosts part ways.
 */
#include "game/journey/journey_boost_icons.h"

#include <string>

#include "engine/actions.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "game/journey/journey_screens.h"
#include "game/journey/journey_shops.h"
#include "game/services/display_helpers.h"
#include "game/services/game_clock.h"
#include "game/services/label_setters.h"
#include "game/services/text_formatter.h"
#include "game/services/text_service.h"

namespace {

std::string name(int id) { return getNameTableString(id); }
std::string row(int n) { return TextFormatter::getCsvString(kJourneyTextTable, n); }

constexpr int kButtonId = 10;
constexpr int kIdlePanelId = 89;
constexpr int kIdleHolderId = 1228;
constexpr int kLabelId = 27;
constexpr int kCountdownPanelId = 1230;
constexpr int kCountdownHolderId = 1231;
constexpr int kTipId = 1233;
constexpr int kMinutesPerTurn = 10;
constexpr int kMinutesShown = 5;

int secondsLeftOf(JourneyState::Boost boost) {
    return boost == JourneyState::Boost::SuperDice ? JourneyState::superDiceSecondsLeft()
                                                   : JourneyState::extraCoinsSecondsLeft();
}

JourneyState::Boost otherOf(JourneyState::Boost boost) {
    return boost == JourneyState::Boost::SuperDice ? JourneyState::Boost::ExtraCoins : JourneyState::Boost::SuperDice;
}

}  // namespace

// Returns false before anything is bound when a node or the timeline is missing; no tick is
// scheduled then. Missing widgets further down do not fail the attach, since each later use tests
// its pointer.
bool AsiaJourneyBoostIcon::attachToNode(engine::Node* iconNode, engine::Node* host) {
    const Style& s = style();
    if (!iconNode || !host) {
        TC_WARN("journey: the %s icon has no node to bind", s.name);
        return false;
    }
    const std::string file = name(s.timelineId);
    timeline_ = engine::Layout::loadTimeline(file);
    if (!timeline_) {
        TC_ERROR("journey: no timeline for the %s icon in \"%s\"", s.name, engine::printable(file).c_str());
        return false;
    }
    icon_ = iconNode;
    host_ = host;
    icon_->runAction(timeline_.get());
    timeline_->gotoFrameAndPause(0);
    // The helper hangs under host rather than under the icon it controls; openShop later climbs
    // from host to find the shop's parent.
    host->addChild(this, 0, s.name);

    button_ = engine::Layout::child<engine::Button>(icon_, name(kButtonId));
    if (button_) {
        button_->setTag(0);
        button_->addTouchEventListener([this](engine::Widget* w, engine::TouchEventType t) { onButtonTouch(w, t); });
        idle_ = engine::Layout::child(button_, name(kIdlePanelId));
        engine::Node* idleHolder = idle_ ? engine::Layout::child(idle_, name(kIdleHolderId)) : nullptr;
        idleLabel_ = idleHolder ? engine::Layout::child<engine::Text>(idleHolder, name(kLabelId)) : nullptr;
        countdown_ = engine::Layout::child(button_, name(kCountdownPanelId));
        engine::Node* holder = countdown_ ? engine::Layout::child(countdown_, name(kCountdownHolderId)) : nullptr;
        countdownLabel_ = holder ? engine::Layout::child<engine::Text>(holder, name(kLabelId)) : nullptr;
    }
    if (idleLabel_) setLabelText(idleLabel_, row(kIdleRow));
    tip_ = engine::Layout::child(icon_, name(kTipId));
    if (tip_) {
        // The tip rests at scale 0, which hides it until a press scales it up.
        tip_->setScale(0);
        tipLabel_ = engine::Layout::child<engine::Text>(tip_, "Text");
        if (tipLabel_) setLabelTextStyled(tipLabel_, row(s.tipRow), kTipTextStyle);
    }
    refresh();
    // Sets the visibility at once instead of leaving the layout's own state on screen until the
    // first scheduled tick.
    tick();
    schedule([this](float) { tick(); }, kTickSeconds, "journey_boost_tick");
    return true;
}

bool AsiaJourneyBoostIcon::boostRuns() const { return secondsLeftOf(style().boost) > 0; }

bool AsiaJourneyBoostIcon::otherBoostRuns() const { return secondsLeftOf(otherOf(style().boost)) > 0; }

int AsiaJourneyBoostIcon::secondsLeft() const { return secondsLeftOf(style().boost); }

void AsiaJourneyBoostIcon::refresh() {
    const int left = secondsLeft();
    if (idle_) idle_->setVisible(left <= 0);
    if (countdown_) countdown_->setVisible(left > 0);
    if (countdownLabel_) setLabelText(countdownLabel_, formatClockShort(left));
}

// An icon whose own boost runs stays visible, so both show when both run. If only the other boost
// runs, this one hides.
void AsiaJourneyBoostIcon::tick() {
    refresh();
    if (!icon_) return;
    if (boostRuns()) {
        icon_->setVisible(true);
    } else if (otherBoostRuns()) {
        icon_->setVisible(false);
    } else {
        // With neither boost running the icons take turns by the clock: minute 37 gives turn 7,
        // inside 5..9, so the super dice icon shows; minute 42 gives turn 2, inside 0..4, so extra
        // coins shows.
        const int turn = currentMinute() % kMinutesPerTurn;
        const int first = style().firstIdleMinute;
        icon_->setVisible(turn >= first && turn < first + kMinutesShown);
    }
}

void AsiaJourneyBoostIcon::onButtonTouch(engine::Widget* sender, engine::TouchEventType type) {
    if (!buttonReleased(sender, type)) return;
    playSoundEffect("aad_far_if");
    // The tip needs both a running boost and dice in hand; with no dice left, the press opens the
    // shop even while the boost runs.
    if (boostRuns() && JourneyState::dice() > 0) {
        if (!tip_) return;
        // A second press during the tip would otherwise leave two sequences changing the same
        // scale.
        tip_->stopAllActions();
        tip_->setScale(0);
        tip_->runAction(engine::Sequence::create({engine::ScaleTo::create(kTipScaleSeconds, 1.0f),
                                                  engine::DelayTime::create(kTipHoldSeconds),
                                                  engine::ScaleTo::create(kTipScaleSeconds, 0.0f)}));
        return;
    }
    openShop();
}

void AsiaJourneyBoostIcon::openShop() {
    // The shop opens beside the board, on host's parent, where a lookup by the board's name can
    // find it.
    engine::Node* parent = host_ ? host_->getParent() : nullptr;
    if (!parent) {
        TC_WARN("journey: the %s icon's board has no parent for the shop", style().name);
        return;
    }
    if (style().boost == JourneyState::Boost::SuperDice)
        LayerAsiaJourneyShopSuperDice::open(parent);
    else
        JourneyExtraCoinsShop::open(parent);
}

const AsiaJourneyBoostIcon::Style& AsiaJourneySuperDice::style() const {
    // The final 5 starts this icon's idle turn where the extra coins turn, starting at 0, ends;
    // changing either, or kMinutesShown, makes the turns overlap or leaves a gap.
    static const Style s{kNodeName, kTimelineLayoutId, 44, JourneyState::Boost::SuperDice, 5};
    return s;
}

const AsiaJourneyBoostIcon::Style& AsiaJourneyExtraCoins::style() const {
    static const Style s{kNodeName, kTimelineLayoutId, 31, JourneyState::Boost::ExtraCoins, 0};
    return s;
}

// Each icon attaches independently, so a missing node for one is logged and the other still works.
void bindJourneyBoostIcons(engine::Node* extraCoinsIcon, engine::Node* superDiceIcon, engine::Node* host) {
    if (AsiaJourneyExtraCoins* coins = AsiaJourneyExtraCoins::create()) coins->attachToNode(extraCoinsIcon, host);
    if (AsiaJourneySuperDice* dice = AsiaJourneySuperDice::create()) dice->attachToNode(superDiceIcon, host);
}
