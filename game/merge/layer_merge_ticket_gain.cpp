/*
 * Shows the ticket row after a won level: a bar that fills towards the next merge chest, with a
 * marker, a progress text and a badge counting chests. showRow gives the ticket functions to
 * CountBarWinPanel, whose callback builds the row from an old and a new count. init draws the old
 * count first, runs the bar and marker to the new part, and then has refreshLabels write the count
 * held at that moment.
 */
#include "game/merge/layer_merge_ticket_gain.h"

#include "engine/actions.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "engine/widgets.h"
#include "game/merge/node_merge_chest.h"
#include "game/merge/node_merge_ticket.h"
#include "game/merge/scene_merge.h"
#include "game/puzzle/count_bar_win_panel.h"
#include "game/puzzle/level_win_panels.h"
#include "game/services/label_setters.h"
#include "game/services/text_service.h"

namespace {
constexpr int kLayoutId = 3288;
constexpr int kBoxId = 200;
constexpr int kTitleId = 408;
constexpr int kProgressId = 410;
constexpr int kBarId = 412;
constexpr int kBadgeId = 144;
constexpr int kMarkerHolderId = 417;
constexpr int kMarkerId = 135;
constexpr int kTitleTextId = 389;
constexpr int kTimelineTo = 275;
// show replays only the first 35 frames, while init plays on to frame 275.
constexpr int kShowTo = 35;
constexpr int kPerChest = NodeMergeChest::kTicketsPerChest;

// Only the part of the current bar counts: exactly kPerChest tickets give 0, not 100. The cast
// comes before the division, which would otherwise drop the fraction.
float percentOf(int tickets) { return static_cast<float>(tickets % kPerChest) / kPerChest * 100; }

engine::Node* childOf(engine::Node* parent, int id) {
    // Passing null through lets lookups be nested, as for the marker below, with one check at the
    // end.
    return parent ? engine::Layout::child(parent, getNameTableString(id)) : nullptr;
}

void showRow(LayerLevelWin& screen, int) {
    static const BankedCount kTickets{.eventName = "merge tickets",
                                      .secondsLeft = &SceneMerge::secondsLeft,
                                      .held = &NodeMergeChest::ticketCount,
                                      .pending = &NodeMergeTicket::pendingCount,
                                      .setPending = &NodeMergeTicket::setPendingCount,
                                      .bank = &NodeMergeChest::addTickets};
    CountBarWinPanel::bankAndShow(screen, kTickets, LayerMergeTicketGain::kNameId, LayerMergeTicketGain::kZOrder,
                                  [](int oldTickets, int newTickets) -> engine::Node* {
                                      return LayerMergeTicketGain::create(oldTickets, newTickets);
                                  });
}
}  // namespace

LayerMergeTicketGain* LayerMergeTicketGain::create() {
    const int held = NodeMergeChest::ticketCount();
    // Equal counts mean no run: the row stands at the held count from the start.
    return create(held, held);
}

bool LayerMergeTicketGain::init(int oldTickets, int newTickets) {
    if (!engine::Layer::init()) return false;
    const std::string file = getNameTableString(kLayoutId);
    engine::Node* root = engine::Layout::loadNode(file);
    engine::Timeline* timeline = root ? engine::Layout::loadTimeline(file) : nullptr;
    engine::Node* box = childOf(root, kBoxId);
    // The timeline and the box are required; the parts looked up below are optional, and each use
    // checks for null.
    if (!timeline || !box) {
        TC_ERROR("merge ticket row: layout \"%s\" cannot be used", engine::printable(file).c_str());
        return false;
    }
    root_ = root;
    addChild(root);
    timeline_ = timeline;
    root->runAction(timeline);
    timeline->gotoFrameAndPlay(0, kTimelineTo, false);
    title_ = engine::Layout::child<engine::Text>(box, getNameTableString(kTitleId));
    progress_ = engine::Layout::child<engine::Text>(box, getNameTableString(kProgressId));
    bar_ = engine::Layout::child<engine::LoadingBar>(box, getNameTableString(kBarId));
    badge_ = childOf(box, kBadgeId);
    badgeLabel_ = badge_ ? engine::Layout::child<engine::Text>(badge_, "Text") : nullptr;
    marker_ = childOf(childOf(box, kMarkerHolderId), kMarkerId);
    updateTag();

    // A negative count would give a negative remainder, and with it a bar and marker position
    // below zero.
    oldTickets = oldTickets < 0 ? 0 : oldTickets;
    newTickets = newTickets < 0 ? 0 : newTickets;
    showCount(oldTickets);
    p0_ = percentOf(oldTickets);
    p1_ = percentOf(newTickets);
    if (bar_) bar_->setPercent(p0_);
    // The marker moves only sideways, so its height is kept for every target.
    const float y = marker_ ? marker_->getPositionY() : 0;
    if (marker_) marker_->setPositionX(p0_ / 100 * kBarWidth);
    // The labels change when the run ends. The step hangs on the bar's actions, or, without a bar,
    // on the row itself after a delay of the same length.
    const auto refreshed = engine::CallFunc::create([this] { refreshLabels(); });
    if (p0_ < p1_) {
        if (marker_)
            marker_->runAction(engine::Sequence::create(
                {engine::DelayTime::create(kRunDelay), engine::MoveTo::create(1.0f, {p1_ / 100 * kBarWidth, y})}));
        if (bar_)
            bar_->runAction(engine::Sequence::create(
                {engine::DelayTime::create(kRunDelay), engine::ProgressTo::create(1.0f, p1_), refreshed}));
        else
            runAction(engine::Sequence::create({engine::DelayTime::create(kRunDelay + 1.0f), refreshed}));
    } else if (p0_ > p1_) {
        // Past a full bar: to the end, back to empty, on to the new part.
        const float toEnd = (100 - p0_) / 100;
        // Both parts keep the speed of a full bar per second: from 80 to 30 percent takes 0.2
        // seconds to the end and 0.3 from empty, 0.5 in all after kRunDelay.
        const float fromStart = p1_ / 100;
        if (marker_)
            marker_->runAction(engine::Sequence::create({engine::DelayTime::create(kRunDelay),
                                                         engine::MoveTo::create(toEnd, {kBarWidth, y}),
                                                         engine::Place::create({0, y}),
                                                         engine::MoveTo::create(fromStart, {p1_ / 100 * kBarWidth, y})}));
        if (bar_)
            bar_->runAction(engine::Sequence::create({engine::DelayTime::create(kRunDelay),
                                                      engine::ProgressTo::create(toEnd, 100),
                                                      engine::ProgressFromTo::create(fromStart, 0, p1_), refreshed}));
        else
            runAction(engine::Sequence::create({engine::DelayTime::create(kRunDelay + toEnd + fromStart), refreshed}));
    } else {
        // The parts are also equal when the gain is a whole number of chests; nothing runs then,
        // and the labels take the new count at once.
        refreshLabels();
    }
    return true;
}

void LayerMergeTicketGain::showCount(int tickets) {
    // Full bars among the tickets count as chests on top of those held: 2 * kPerChest tickets with
    // 3 chests of kind 0 show a badge of 5 and an empty bar.
    const int chests = tickets / kPerChest + NodeMergeChest::count(0);
    if (badge_) badge_->setVisible(chests > 0);
    if (badgeLabel_) setLabelText(badgeLabel_, std::to_string(chests));
    if (progress_) setLabelText(progress_, CountBarWinPanel::partOfBar(tickets % kPerChest, kPerChest));
}

// Reads the held count rather than the newTickets given to init, so the final labels follow what
// is stored.
void LayerMergeTicketGain::refreshLabels() { showCount(NodeMergeChest::ticketCount()); }

void LayerMergeTicketGain::show() {
    setVisible(true);
    if (timeline_) timeline_->gotoFrameAndPlay(0, kShowTo, false);
}

void LayerMergeTicketGain::updateTag() {
    if (title_) setLabelTextById(title_, kTitleTextId);
}

void registerMergeTicketGain() { addLevelWinPanel({LayerMergeTicketGain::kNameId, &showRow}); }
