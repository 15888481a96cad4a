#include "game/minigames/layer_shell_win_meter.h"

#include <algorithm>
#include <string>

#include "engine/layout.h"
#include "engine/log.h"
#include "game/minigames/layer_shell_event.h"
#include "game/puzzle/level_win_panels.h"
#include "game/services/label_setters.h"
#include "game/services/text_service.h"

namespace {
std::string name(int id) { return getNameTableString(id); }

std::string outOfTen(int count) {
    std::string text = std::to_string(count);
    text += "/";
    text += std::to_string(LayerShellEvent::kTicketsForClimb);
    return text;
}
}  // namespace

int LayerShellWinMeter::storedBase() {
    const int t = LayerShellEvent::ticketCount();
    return t < LayerShellEvent::kTicketsForClimb ? t - 1 : LayerShellEvent::kTicketsForClimb - 1;
}

bool LayerShellWinMeter::init() {
    if (!Layer::init()) return false;
    const std::string file = name(kLayoutId);
    engine::Node* body = engine::Layout::loadNode(file);
    engine::Timeline* timeline = body ? engine::Layout::loadTimeline(file) : nullptr;
    engine::Node* panel = body ? engine::Layout::child(body, name(kPanelId)) : nullptr;
    if (!body || !timeline || !panel) {
        TC_ERROR("shell meter: layout \"%s\" cannot be used", engine::printable(file).c_str());
        return false;
    }
    addChild(body);
    timeline_ = timeline;
    body->runAction(timeline);
    timeline->gotoFrameAndPlay(0, kOpenTo, false);

    title_ = engine::Layout::child<engine::Text>(panel, name(kTitleId));
    count_ = engine::Layout::child<engine::Text>(panel, name(kCountId));
    bar_ = engine::Layout::child<engine::LoadingBar>(panel, name(kBarId));
    full_ = engine::Layout::child(panel, name(kFullMarkId));
    engine::Node* holder = engine::Layout::child(panel, name(kMarkerHolderId));
    marker_ = holder ? engine::Layout::child(holder, name(kMarkerId)) : nullptr;
    refreshTitle();

    base_ = std::max(0, storedBase());
    progress_ = 0;
    showProgress();
    filling_ = true;
    scheduleUpdate();
    return true;
}

void LayerShellWinMeter::refreshTitle() {
    if (title_) setLabelTextById(title_, kTitleTextId);
}

void LayerShellWinMeter::show() {
    setVisible(true);
    if (timeline_) timeline_->gotoFrameAndPlay(0, kShowTo, false);
}

void LayerShellWinMeter::showProgress() {
    if (full_) full_->setVisible(LayerShellEvent::ticketCount() >= LayerShellEvent::kTicketsForClimb);
    if (count_) setLabelText(count_, outOfTen(base_ + static_cast<int>(progress_)));
    const float percent = (static_cast<float>(base_) + progress_) / LayerShellEvent::kTicketsForClimb * 100.0f;
    if (bar_) bar_->setPercent(percent);
    if (marker_) marker_->setPositionX(percent / 100.0f * kBarLength);
}

void LayerShellWinMeter::update(float dt) {
    if (!filling_) return;
    progress_ += dt * kFillPerSecond;
    if (progress_ >= 1.0f) {
        progress_ = 1.0f;
        filling_ = false;
        unscheduleUpdate();
    }
    base_ = std::max(0, storedBase());
    showProgress();
}

void LayerShellWinMeter::showOn(LayerLevelWin& screen, int) {
    // An earlier meter goes first, whether or not this win earns a ticket.
    placeLevelWinPanel(screen, nullptr, kNodeNameId, kZOrder);
    if (LayerShellEvent::secondsLeft() < 1 || LayerShellEvent::ticketCount() >= LayerShellEvent::kTicketsForClimb)
        return;
    // Earned first, so the ticket holds whatever becomes of the meter.
    LayerShellEvent::addTickets(1);
    TC_INFO("shell: a ticket for the level, %d now", LayerShellEvent::ticketCount());
    LayerShellWinMeter* meter = create();
    if (!meter) {
        TC_WARN("shell meter could not be made; the ticket is kept");
        return;
    }
    placeLevelWinPanel(screen, meter, kNodeNameId, kZOrder);
}

void registerShellWinMeter() { addLevelWinPanel({LayerShellWinMeter::kNodeNameId, &LayerShellWinMeter::showOn}); }
