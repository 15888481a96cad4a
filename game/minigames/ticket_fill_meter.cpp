/*
 * Animates a ticket count from its base to one more. initMeter() builds the layout, draws the
 * starting state and schedules update(), which advances the progress, asks for the base again and
 * redraws until one whole ticket is filled, then unschedules itself. Derived meters join in
 * through currentBase() and onRedraw().
 */
#include "game/minigames/ticket_fill_meter.h"

#include <algorithm>
#include <string>

#include "engine/layout.h"
#include "engine/log.h"
#include "game/services/label_setters.h"
#include "game/services/text_service.h"

namespace {
std::string name(int id) { return getNameTableString(id); }
}  // namespace

bool TicketFillMeter::initMeter(const TicketFillStyle& style, int base) {
    style_ = style;
    const std::string file = name(style.layoutId);
    engine::Node* body = engine::Layout::loadNode(file);
    engine::Timeline* timeline = body ? engine::Layout::loadTimeline(file) : nullptr;
    engine::Node* panel = body ? engine::Layout::child(body, name(kPanelId)) : nullptr;
    if (!body || !timeline || !panel) {
        TC_ERROR("%s: layout \"%s\" cannot be used", style.what, engine::printable(file).c_str());
        return false;
    }
    addChild(body);
    timeline_ = timeline;
    body->runAction(timeline);
    timeline->gotoFrameAndPlay(0, kOpenTo, false);

    panel_ = panel;
    // From here on a missing child is tolerated: it stays null and is skipped when drawing.
    title_ = engine::Layout::child<engine::Text>(panel, name(style.titleId));
    count_ = engine::Layout::child<engine::Text>(panel, name(style.countId));
    bar_ = engine::Layout::child<engine::LoadingBar>(panel, name(style.barId));
    engine::Node* holder = engine::Layout::child(panel, name(style.markerHolderId));
    marker_ = holder ? engine::Layout::child(holder, name(style.markerId)) : nullptr;
    refreshTitle();

    base_ = std::max(0, base);
    progress_ = 0;
    // This already calls onRedraw(), so an override must cope with children its meter adds only
    // after initMeter().
    showProgress();
    filling_ = true;
    scheduleUpdate();
    return true;
}

void TicketFillMeter::refreshTitle() {
    if (title_) setLabelTextById(title_, style_.titleTextId);
}

void TicketFillMeter::show() {
    setVisible(true);
    // Replays the timeline only; the fill is not restarted.
    if (timeline_) timeline_->gotoFrameAndPlay(0, kShowTo, false);
}

void TicketFillMeter::showProgress() {
    if (count_) {
        // The cast drops the fraction, so the label steps only at the end while the bar glides.
        // With base 3 of 10 it reads "3/10" as the bar goes from 30 to 40 percent, then "4/10",
        // with the marker at 0.4 * 222 = 88.8.
        std::string text = std::to_string(base_ + static_cast<int>(progress_));
        text += "/";
        text += std::to_string(style_.ticketsPerBar);
        setLabelText(count_, text);
    }
    const float percent = (static_cast<float>(base_) + progress_) / static_cast<float>(style_.ticketsPerBar) * 100.0f;
    if (bar_) bar_->setPercent(percent);
    if (marker_) marker_->setPositionX(percent / 100.0f * kBarLength);
    onRedraw();
}

void TicketFillMeter::update(float dt) {
    if (!filling_) return;
    progress_ += dt * kFillPerSecond;
    if (progress_ >= 1.0f) {
        // Set to exactly 1, so a long last frame cannot overshoot; the redraw below still shows
        // this final state.
        progress_ = 1.0f;
        filling_ = false;
        unscheduleUpdate();
    }
    base_ = std::max(0, currentBase());
    showProgress();
}
