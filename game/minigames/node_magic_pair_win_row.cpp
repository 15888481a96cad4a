/*
 * Animates a ticket gain with a bar, a marker and labels that go from the old count's plays to the
 * new count's. showOn hands the banking callbacks to the shared panel code along with a function
 * that creates the row; init works out both states, rests on the old one and starts a straight or
 * a wrapped run if the percentages differ. Bar and marker move by their own actions, while a third
 * action on the row ends the run by putting everything at rest on the new state.
 */
#include "game/minigames/node_magic_pair_win_row.h"

#include <algorithm>

#include "engine/actions.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "game/minigames/node_magic_pair_ticket.h"
#include "game/puzzle/count_bar_win_panel.h"
#include "game/puzzle/level_win_panels.h"
#include "game/services/label_setters.h"
#include "game/services/text_service.h"

namespace {
std::string name(int id) { return getNameTableString(id); }
}  // namespace

const TicketWinRowStyle& NodeMagicPairWinRow::rowStyle() {
    static const TicketWinRowStyle style{"magic pair", kLayoutId, kTitleTextId, &LayerMagicPairStart::level};
    return style;
}

// The star count is not used here; the gain comes from the pending count.
void NodeMagicPairWinRow::showOn(LayerLevelWin& screen, int) {
    static const BankedCount kTickets{.eventName = "magic pair",
                                      .secondsLeft = &LayerMagicPairStart::secondsLeft,
                                      .held = &LayerMagicPairStart::ticketCount,
                                      .pending = &NodeMagicPairTicket::pendingCount,
                                      .setPending = &NodeMagicPairTicket::setPendingCount,
                                      .bank = &LayerMagicPairStart::addTickets};
    CountBarWinPanel::bankAndShow(screen, kTickets, kNodeNameId, kZOrder,
                                  [](int oldTickets, int newTickets) -> engine::Node* { return create(oldTickets, newTickets); });
}

std::string NodeMagicPairWinRow::towardsNextPlay(const LayerMagicPairStart::Plays& plays) {
    std::string text = std::to_string(plays.remainder);
    text += "/";
    text += std::to_string(plays.nextCost);
    return text;
}

// A remainder of 3 towards a cost of 5 gives 60. The floor of 1 on the cost avoids a division by
// zero, and the clamp holds a remainder above the cost at 100.
float NodeMagicPairWinRow::percentOf(const LayerMagicPairStart::Plays& plays) {
    const int cost = std::max(1, plays.nextCost);
    return std::clamp(static_cast<float>(plays.remainder) * 100 / static_cast<float>(cost), 0.0f, 100.0f);
}

bool NodeMagicPairWinRow::init(const TicketWinRowStyle& style, int oldTickets, int newTickets) {
    if (!Node::init()) return false;
    style_ = style;
    const std::string file = name(style.layoutId);
    engine::Node* body = engine::Layout::loadNode(file);
    engine::Timeline* timeline = body ? engine::Layout::loadTimeline(file) : nullptr;
    engine::Node* panel = body ? engine::Layout::child(body, name(kPanelId)) : nullptr;
    // All three are checked before addChild, so a failed init leaves no body attached. The parts
    // looked up further down may be null and are then skipped.
    if (!body || !timeline || !panel) {
        TC_ERROR("%s row: layout \"%s\" cannot be used", style.eventName, engine::printable(file).c_str());
        return false;
    }
    addChild(body);
    timeline_ = timeline;
    body->runAction(timeline);
    timeline->gotoFrameAndPlay(0, kTimelineTo, false);

    title_ = engine::Layout::child<engine::Text>(panel, name(kTitleId));
    label_ = engine::Layout::child<engine::Text>(panel, name(kLabelId));
    bar_ = engine::Layout::child<engine::LoadingBar>(panel, name(kBarId));
    badge_ = engine::Layout::child(panel, name(kBadgeId));
    badgeLabel_ = badge_ ? engine::Layout::child<engine::Text>(badge_, name(kBadgeLabelId)) : nullptr;
    engine::Node* holder = engine::Layout::child(panel, name(kMarkerHolderId));
    marker_ = holder ? engine::Layout::child(holder, name(kMarkerId)) : nullptr;
    markerY_ = marker_ ? marker_->getPositionY() : 0;
    updateTitle();

    // Both counts are worked out from the same level, so the two states can be compared.
    const int level = style.level ? style.level() : 1;
    old_ = LayerMagicPairStart::playsAffordable(std::max(0, oldTickets), level);
    new_ = LayerMagicPairStart::playsAffordable(std::max(0, newTickets), level);
    showPlays(old_);
    const float p0 = percentOf(old_);
    const float p1 = percentOf(new_);
    // With a cost of 5 throughout, going from 3 to 13 tickets leaves 3/5 both times, so the bar
    // stays put although two plays were gained.
    if (p1 == p0) {
        // Nothing to run; a gain of whole plays (or a new cost at the same part) still shows.
        showPlays(new_);
        return true;
    }
    moving_ = true;
    // Only the percentages decide: at a cost of 5 throughout, going from 1 to 8 tickets runs
    // straight from 20 to 60 even though a play was gained.
    if (p1 > p0)
        runStraight(p1);
    else
        runWrapped(p0, p1);
    return true;
}

void NodeMagicPairWinRow::showPlays(const LayerMagicPairStart::Plays& plays) {
    // A play is affordable exactly when the tickets pay the stored level's cost.
    if (badge_) badge_->setVisible(plays.plays > 0);
    if (badgeLabel_) setLabelText(badgeLabel_, std::to_string(plays.plays));
    if (label_) setLabelText(label_, towardsNextPlay(plays));
    const float percent = percentOf(plays);
    if (bar_) {
        // A run still in progress would overwrite the percent on its next step, so it is stopped
        // first.
        bar_->stopAllActions();
        bar_->setPercent(percent);
    }
    if (marker_) {
        marker_->stopAllActions();
        marker_->setPosition({markerX(percent), markerY_});
    }
}

void NodeMagicPairWinRow::runStraight(float to) {
    if (bar_)
        bar_->runAction(engine::Sequence::create({
            engine::DelayTime::create(kMoveDelay),
            engine::ProgressTo::create(kRunSeconds, to),
        }));
    if (marker_)
        marker_->runAction(engine::Sequence::create({
            engine::DelayTime::create(kMoveDelay),
            engine::MoveTo::create(kRunSeconds, {markerX(to), markerY_}),
        }));
    // This action runs on the row itself, so the labels settle even when the layout has no bar or
    // marker.
    runAction(engine::Sequence::create({
        engine::DelayTime::create(kMoveDelay + kRunSeconds),
        engine::CallFunc::create([this] {
            moving_ = false;
            showPlays(new_);
        }),
    }));
}

void NodeMagicPairWinRow::runWrapped(float from, float to) {
    // The run to the end of the bar and the run on from its start each take their part of a second.
    const float toEnd = kRunSeconds * (100 - from) / 100;
    // From 80 to 20 the two parts take 0.2 s each, so with the delay the run ends after 0.9 s.
    const float fromStart = kRunSeconds * to / 100;
    // ProgressFromTo restarts the bar at 0; a second ProgressTo would run it back down from 100.
    if (bar_)
        bar_->runAction(engine::Sequence::create({
            engine::DelayTime::create(kMoveDelay),
            engine::ProgressTo::create(toEnd, 100),
            engine::ProgressFromTo::create(fromStart, 0, to),
        }));
    if (marker_)
        marker_->runAction(engine::Sequence::create({
            engine::DelayTime::create(kMoveDelay),
            engine::MoveTo::create(toEnd, {markerX(100), markerY_}),
            engine::Place::create({0, markerY_}),
            engine::MoveTo::create(fromStart, {markerX(to), markerY_}),
        }));
    runAction(engine::Sequence::create({
        engine::DelayTime::create(kMoveDelay + toEnd + fromStart),
        engine::CallFunc::create([this] {
            moving_ = false;
            showPlays(new_);
        }),
    }));
}

// Plays only up to frame 35, against 275 in init, and does not repeat the ticket run.
void NodeMagicPairWinRow::show() {
    setVisible(true);
    if (timeline_) timeline_->gotoFrameAndPlay(0, kShowTimelineTo, false);
}

void NodeMagicPairWinRow::updateTitle() {
    if (title_) setLabelTextById(title_, style_.titleTextId);
}

void registerMagicPairWinRow() { addLevelWinPanel({NodeMagicPairWinRow::kNodeNameId, &NodeMagicPairWinRow::showOn}); }
