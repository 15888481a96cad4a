/*
 * Banks what a level collected for an event, then shows the gain on the win screen as a bar, knob
 * and label that run from the old count to the new one. bankAndShow settles the count before it
 * asks for a panel; init loads the layout, shows the old count and picks a straight or a wrapped
 * run. A count splits by units_ into whole bars and a remainder, and bar and label show the
 * remainder. The runs are only for show, since showCount ends them and writes the exact result.
 */
#include "game/puzzle/count_bar_win_panel.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "engine/actions.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "game/puzzle/layer_level_win.h"
#include "game/puzzle/level_win_panels.h"
#include "game/services/label_setters.h"
#include "game/services/text_service.h"

namespace {
std::string name(int id) { return getNameTableString(id); }
}  // namespace

// The node ids are fixed here, so each layout passed in has to use these names. Only the panel
// node is required by init; other parts that are not found are left out.
CountBarPanelStyle CountBarPanelStyle::ticketPanel(const char* eventName, int layoutId, std::string title,
                                                   int unitsPerBar, CountBarWrap wrap) {
    CountBarPanelStyle s;
    s.eventName = eventName;
    s.layoutId = layoutId;
    s.panelId = 4;
    s.titleId = 408;
    s.countLabelId = 410;
    s.barId = 412;
    s.badgeId = 144;
    s.badgeLabelId = 30;
    s.knobHolderId = 417;
    s.knobId = 135;
    s.title = std::move(title);
    s.unitsPerBar = unitsPerBar;
    s.wrap = wrap;
    return s;
}

void CountBarWinPanel::bankAndShow(LayerLevelWin& screen, const BankedCount& count, int nameId, int z,
                                   engine::Node* (*make)(int oldCount, int newCount)) {
    // After the event's end nothing is banked and the pending count stays as it is.
    if (count.secondsLeft() <= 0) return;
    // Banked first and in this frame, so the count holds whatever becomes of the panel.
    const int before = count.held();
    const int pending = count.pending();
    if (pending > 0) {
        count.bank(pending);
        count.setPending(0);
        TC_INFO("%s: %d banked, %d now", count.eventName, pending, count.held());
    }
    // With nothing pending the panel is still made, with the old and new count equal, and stands
    // still.
    engine::Node* panel = make(before, count.held());
    if (!panel) TC_WARN("%s panel could not be made; what the level collected is banked", count.eventName);
    placeLevelWinPanel(screen, panel, nameId, z);
}

std::string CountBarWinPanel::partOfBar(int count, int unitsPerBar) {
    std::string text = std::to_string(count);
    text += "/";
    text += std::to_string(unitsPerBar);
    return text;
}

bool CountBarWinPanel::init(const CountBarPanelStyle& style, int oldCount, int newCount) {
    if (!Node::init()) return false;
    const std::string file = name(style.layoutId);
    engine::Node* body = engine::Layout::loadNode(file);
    engine::Timeline* timeline = body ? engine::Layout::loadTimeline(file) : nullptr;
    engine::Node* panel = body ? engine::Layout::child(body, name(style.panelId)) : nullptr;
    if (!body || !timeline || !panel) {
        TC_ERROR("%s panel: layout \"%s\" cannot be used", style.eventName, engine::printable(file).c_str());
        return false;
    }
    addChild(body);
    timeline_ = timeline;
    body->runAction(timeline);
    timeline->gotoFrameAndPlay(0, kTimelineTo, false);

    title_ = engine::Layout::child<engine::Text>(panel, name(style.titleId));
    count_ = engine::Layout::child<engine::Text>(panel, name(style.countLabelId));
    bar_ = engine::Layout::child<engine::LoadingBar>(panel, name(style.barId));
    badge_ = engine::Layout::child(panel, name(style.badgeId));
    badgeLabel_ = badge_ ? engine::Layout::child<engine::Text>(badge_, name(style.badgeLabelId)) : nullptr;
    engine::Node* holder = engine::Layout::child(panel, name(style.knobHolderId));
    knob_ = holder ? engine::Layout::child(holder, name(style.knobId)) : nullptr;
    // The knob keeps its height from the layout; only its x follows the bar.
    knobY_ = knob_ ? knob_->getPositionY() : 0;

    // At least 1, because the wrap test, percentOf and showCount all divide by it.
    units_ = std::max(1, style.unitsPerBar);
    badgeOf_ = style.badgeOf;
    old_ = std::max(0, oldCount);
    new_ = std::max(0, newCount);
    if (title_) setLabelText(title_, style.title);
    showCount(old_);

    // Nothing gained, nothing moves; a count that went down (no banking does that) shows at once.
    if (new_ <= old_) {
        if (new_ < old_) showCount(new_);
        return true;
    }
    const float from = percentOf(old_);
    const float to = percentOf(new_);
    // With 10 units per bar, 7 to 12 completes a bar and wraps from 70 to 20 percent, while 12 to
    // 17 runs straight.
    bool wrap = new_ / units_ > old_ / units_;
    // Here only the end position decides: with 10 units, 7 to 19 fills a bar but still runs
    // straight from 70 to 90 percent.
    if (style.wrap == CountBarWrap::WhenBarEndsLower) {
        if (to == from) {
            // Whole bars gained: the bar has nowhere to run, but the labels show the new count.
            showCount(new_);
            return true;
        }
        wrap = to < from;
    }
    if (wrap) {
        // The label climbs to the full bar, such as 7/10 to 10/10, and does not start over with
        // the bar; the closing showCount then sets 2/10.
        tickLabel(old_ % units_, units_);
        runBarWrapped(from, to);
    } else {
        tickLabel(old_ % units_, new_ % units_);
        runBarStraight(to);
    }
    // Runs on the panel itself, so the stopAllActions calls in showCount, which clear the label,
    // bar and knob, do not touch it.
    runAction(engine::Sequence::create({
        engine::DelayTime::create(kCountDelay + kRunSeconds),
        engine::CallFunc::create([this] { showCount(new_); }),
    }));
    return true;
}

// An exactly full bar counts as an empty next one: 10 of 10 gives 0, not 100.
float CountBarWinPanel::percentOf(int count) const {
    return static_cast<float>(count % units_) * 100 / static_cast<float>(units_);
}

// Stops each part's actions before setting it, so that no late tick or bar step can overwrite the
// count shown.
void CountBarWinPanel::showCount(int count) {
    const int badge = badgeOf_ ? badgeOf_(count) : count / units_;
    if (badge_) badge_->setVisible(badge > 0);
    if (badgeLabel_) setLabelText(badgeLabel_, std::to_string(badge));
    if (count_) {
        count_->stopAllActions();
        setLabelText(count_, partOfBar(count % units_, units_));
    }
    const float percent = percentOf(count);
    if (bar_) {
        bar_->stopAllActions();
        bar_->setPercent(percent);
    }
    if (knob_) {
        knob_->stopAllActions();
        knob_->setPosition({knobX(percent), knobY_});
    }
}

void CountBarWinPanel::tickLabel(int fromUnits, int toUnits) {
    if (!count_) return;
    // The label's tag counts the ticks.
    count_->setTag(0);
    count_->runAction(engine::Sequence::create({
        engine::DelayTime::create(kCountDelay),
        engine::Repeat::create(engine::Sequence::create({
                                   engine::DelayTime::create(kTickSeconds),
                                   engine::CallFunc::create([this, fromUnits, toUnits] {
                                       // k runs from 1 to kCountTicks, so the last tick lands
                                       // exactly on toUnits; the 64-bit products keep large counts
                                       // from overflowing.
                                       const int k = count_->getTag() + 1;
                                       count_->setTag(k);
                                       // In integers, so that a tick meant to read 7 never reads 6.
                                       const int64_t shown =
                                           (int64_t{fromUnits} * kCountTicks + int64_t{toUnits - fromUnits} * k) /
                                           kCountTicks;
                                       setLabelText(count_, partOfBar(static_cast<int>(shown), units_));
                                   }),
                               }),
                               kCountTicks),
    }));
}

// ProgressTo and MoveTo start from where the parts stand, so init has to show the old count first.
void CountBarWinPanel::runBarStraight(float to) {
    if (bar_)
        bar_->runAction(engine::Sequence::create({
            engine::DelayTime::create(kCountDelay),
            engine::ProgressTo::create(kRunSeconds, to),
        }));
    if (knob_)
        knob_->runAction(engine::Sequence::create({
            engine::DelayTime::create(kCountDelay),
            engine::MoveTo::create(kRunSeconds, {knobX(to), knobY_}),
        }));
}

// For 70 to 20 percent the distances are 30 and 20, so the first leg gets three fifths of
// kRunSeconds and the second two fifths.
void CountBarWinPanel::runBarWrapped(float from, float to) {
    // The run to the end and the run on from the start share the second, by the distance each covers.
    const float whole = 100 - from + to;
    const float toEnd = kRunSeconds * (100 - from) / whole;
    const float fromStart = kRunSeconds * to / whole;
    if (bar_)
        bar_->runAction(engine::Sequence::create({
            engine::DelayTime::create(kCountDelay),
            engine::ProgressTo::create(toEnd, 100),
            engine::ProgressFromTo::create(fromStart, 0, to),
        }));
    if (knob_)
        knob_->runAction(engine::Sequence::create({
            // Place takes no time, so the knob jumps back just as the bar restarts at 0 and the
            // two stay in step.
            engine::DelayTime::create(kCountDelay),
            engine::MoveTo::create(toEnd, {knobX(100), knobY_}),
            engine::Place::create({0, knobY_}),
            engine::MoveTo::create(fromStart, {knobX(to), knobY_}),
        }));
}
