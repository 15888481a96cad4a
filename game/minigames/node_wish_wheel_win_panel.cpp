#include "game/minigames/node_wish_wheel_win_panel.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/actions.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "game/minigames/layer_wish_wheel.h"
#include "game/minigames/node_wish_wheel_ticket.h"
#include "game/puzzle/layer_level_win.h"
#include "game/puzzle/level_win_panels.h"
#include "game/services/label_setters.h"
#include "game/services/text_formatter.h"
#include "game/services/text_service.h"

namespace {

std::string name(int id) { return getNameTableString(id); }

// The bar's percent of a ticket count: the tickets towards the next spin, ten each.
int percentOf(int tickets) { return (tickets % 10) * 10; }

constexpr int kTimelineTo = 275;

}  // namespace

bool NodeWishWheelWinPanel::init(int oldTickets, int newTickets) {
    if (!Node::init()) return false;
    const std::string file = name(kLayoutId);
    engine::Node* body = engine::Layout::loadNode(file);
    engine::Timeline* timeline = body ? engine::Layout::loadTimeline(file) : nullptr;
    engine::Node* panel = body ? engine::Layout::child(body, name(kPanelId)) : nullptr;
    if (!body || !timeline || !panel) {
        TC_ERROR("wish wheel panel: layout \"%s\" cannot be used", engine::printable(file).c_str());
        return false;
    }
    addChild(body);
    timeline_ = timeline;
    body->runAction(timeline);
    timeline->gotoFrameAndPlay(0, kTimelineTo, false);

    title_ = engine::Layout::child<engine::Text>(panel, name(kTitleId));
    count_ = engine::Layout::child<engine::Text>(panel, name(kCountLabelId));
    bar_ = engine::Layout::child<engine::LoadingBar>(panel, name(kBarId));
    badge_ = engine::Layout::child(panel, name(kBadgeId));
    badgeLabel_ = badge_ ? engine::Layout::child<engine::Text>(badge_, name(kBadgeLabelId)) : nullptr;
    engine::Node* holder = engine::Layout::child(panel, name(kMarkerHolderId));
    marker_ = holder ? engine::Layout::child(holder, name(kMarkerId)) : nullptr;

    old_ = std::max(0, oldTickets);
    new_ = std::max(0, newTickets);
    const int t = percentOf(old_);
    const int v = percentOf(new_);
    if (badge_) badge_->setVisible(old_ >= 10);
    if (badgeLabel_) setLabelText(badgeLabel_, std::to_string(old_ / 10));
    if (count_) setLabelText(count_, LayerWishWheel::outOfTen(old_ % 10));
    if (bar_) bar_->setPercent(static_cast<float>(t));
    const float markerY = marker_ ? marker_->getPositionY() : 0;
    if (marker_) marker_->setPositionX(static_cast<float>(t) / 100 * kBarWidth);
    if (title_) setLabelText(title_, TextFormatter::getCsvString(LayerWishWheel::kTextTable, 13));

    if (t < v) {
        countLabelTo(t, v);
        if (marker_)
            marker_->runAction(engine::Sequence::create({
                engine::DelayTime::create(kCountDelay),
                engine::MoveTo::create(1.0f, {static_cast<float>(v) / 100 * kBarWidth, markerY}),
            }));
        runAction(engine::Sequence::create({
            engine::DelayTime::create(kCountDelay),
            engine::CallFunc::create([this, v] {
                if (bar_) bar_->runAction(engine::ProgressTo::create(1.0f, static_cast<float>(v)));
            }),
            engine::DelayTime::create(1.0f),
            engine::CallFunc::create([this] { finish(); }),
        }));
    } else if (t > v) {
        countLabelTo(t, 100);
        const float whole = static_cast<float>(100 - t + v);
        const float f = static_cast<float>(100 - t) / whole;
        const float g = static_cast<float>(v) / whole;
        if (marker_) {
            std::vector<engine::FiniteTimeAction*> steps = {
                engine::DelayTime::create(kCountDelay),
                engine::MoveTo::create(f, {kBarWidth, markerY}),
                engine::Place::create({0, markerY}),
            };
            // With nothing past the wrap the marker stays at the start.
            if (g > 0) steps.push_back(engine::MoveTo::create(g, {static_cast<float>(v) / 100 * kBarWidth, markerY}));
            marker_->runAction(engine::Sequence::create(std::move(steps)));
        }
        std::vector<engine::FiniteTimeAction*> steps = {
            engine::DelayTime::create(kCountDelay),
            engine::CallFunc::create([this, f] {
                if (bar_) bar_->runAction(engine::ProgressTo::create(f, 100));
            }),
            engine::DelayTime::create(f),
            engine::CallFunc::create([this, g, v] {
                if (!bar_) return;
                bar_->stopAllActions();
                bar_->setPercent(0);
                if (g > 0) bar_->runAction(engine::ProgressTo::create(g, static_cast<float>(v)));
            }),
        };
        if (g > 0) steps.push_back(engine::DelayTime::create(g));
        steps.push_back(engine::CallFunc::create([this] { finish(); }));
        runAction(engine::Sequence::create(std::move(steps)));
    } else if (new_ != old_) {
        // Whole spins banked (a multiple of ten): nothing to count up, but the labels show the new
        // tickets, not the ones from before.
        finish();
    }
    return true;
}

void NodeWishWheelWinPanel::countLabelTo(int fromPercent, int toPercent) {
    if (!count_) return;
    count_->setTag(0);
    count_->runAction(engine::Sequence::create({
        engine::DelayTime::create(kCountDelay),
        engine::Repeat::create(engine::Sequence::create({
                                   engine::DelayTime::create(kCountStepSeconds),
                                   engine::CallFunc::create([this, fromPercent, toPercent] {
                                       const int k = count_->getTag() + 1;
                                       count_->setTag(k);
                                       // Tenths of the bar as whole tickets, in integers so that 7 reads 7.
                                       const int shown = (fromPercent * kCountSteps + (toPercent - fromPercent) * k) /
                                                         (10 * kCountSteps);
                                       setLabelText(count_, LayerWishWheel::outOfTen(shown));
                                   }),
                               }),
                               kCountSteps),
    }));
}

void NodeWishWheelWinPanel::finish() {
    if (badge_) badge_->setVisible(new_ >= 10);
    if (badgeLabel_) setLabelText(badgeLabel_, std::to_string(new_ / 10));
    if (count_) {
        count_->stopAllActions();
        setLabelText(count_, LayerWishWheel::outOfTen(new_ % 10));
    }
    const int v = percentOf(new_);
    if (bar_) {
        bar_->stopAllActions();
        bar_->setPercent(static_cast<float>(v));
    }
    if (marker_) {
        marker_->stopAllActions();
        marker_->setPositionX(static_cast<float>(v) / 100 * kBarWidth);
    }
}

void NodeWishWheelWinPanel::showOn(LayerLevelWin& screen, int) {
    if (LayerWishWheel::secondsLeft() <= 0) return;
    // Banked first and in this frame, so the tickets count whatever becomes of the panel.
    const int before = LayerWishWheel::ticketCount();
    const int pending = NodeWishWheelTicket::pendingCount();
    if (pending > 0) {
        LayerWishWheel::addTickets(pending);
        NodeWishWheelTicket::setPendingCount(0);
        TC_INFO("wish wheel: %d tickets banked, %d now", pending, LayerWishWheel::ticketCount());
    }
    NodeWishWheelWinPanel* panel = create(before, LayerWishWheel::ticketCount());
    if (!panel) TC_WARN("wish wheel panel could not be made; the tickets are banked");
    placeLevelWinPanel(screen, panel, kNodeNameId, kZOrder);
}

void registerWishWheelWinPanel() { addLevelWinPanel({NodeWishWheelWinPanel::kNodeNameId, &NodeWishWheelWinPanel::showOn}); }
