#include "game/minigames/layer_jackpot_ticket_progress.h"

#include <algorithm>
#include <string>

#include "engine/layout.h"
#include "engine/log.h"
#include "game/minigames/scene_jackpot_drop.h"
#include "game/puzzle/level_win_panels.h"
#include "game/services/label_setters.h"
#include "game/services/text_service.h"

namespace {
std::string name(int id) { return getNameTableString(id); }

std::string outOfFive(int count) {
    std::string text = std::to_string(count);
    text += "/";
    text += std::to_string(SceneJackpotDrop::kTicketsForDrop);
    return text;
}
}  // namespace

bool LayerJackpotTicketProgress::init() {
    if (!Layer::init()) return false;
    const std::string file = name(kLayoutId);
    engine::Node* body = engine::Layout::loadNode(file);
    engine::Timeline* timeline = body ? engine::Layout::loadTimeline(file) : nullptr;
    engine::Node* panel = body ? engine::Layout::child(body, name(kPanelId)) : nullptr;
    if (!body || !timeline || !panel) {
        TC_ERROR("jackpot tickets: layout \"%s\" cannot be used", engine::printable(file).c_str());
        return false;
    }
    addChild(body);
    timeline_ = timeline;
    body->runAction(timeline);
    timeline->gotoFrameAndPlay(0, kOpenTo, false);

    title_ = engine::Layout::child<engine::Text>(panel, name(kTitleId));
    count_ = engine::Layout::child<engine::Text>(panel, name(kCountId));
    bar_ = engine::Layout::child<engine::LoadingBar>(panel, name(kBarId));
    badge_ = engine::Layout::child(panel, name(kBadgeId));
    badgeLabel_ = badge_ ? engine::Layout::child<engine::Text>(badge_, "Text") : nullptr;
    engine::Node* holder = engine::Layout::child(panel, name(kMarkerHolderId));
    marker_ = holder ? engine::Layout::child(holder, name(kMarkerId)) : nullptr;
    refreshTitle();
    refreshBadge();

    // Read once, before a conversion empties the store: the fill shows this level's ticket.
    const int t = SceneJackpotDrop::ticketCount();
    base_ = std::max(0, t < SceneJackpotDrop::kTicketsForDrop ? t - 1 : SceneJackpotDrop::kTicketsForDrop - 1);
    progress_ = 0;
    showProgress();
    filling_ = true;
    scheduleUpdate();
    return true;
}

void LayerJackpotTicketProgress::refreshTitle() {
    if (title_) setLabelTextById(title_, kTitleTextId);
}

void LayerJackpotTicketProgress::refreshBadge() {
    const int drops = SceneJackpotDrop::freeDrops();
    if (badge_) badge_->setVisible(drops > 0);
    if (badgeLabel_) setLabelText(badgeLabel_, std::to_string(drops));
}

void LayerJackpotTicketProgress::show() {
    setVisible(true);
    if (timeline_) timeline_->gotoFrameAndPlay(0, kShowTo, false);
}

void LayerJackpotTicketProgress::showProgress() {
    if (count_) setLabelText(count_, outOfFive(base_ + static_cast<int>(progress_)));
    const float percent = (static_cast<float>(base_) + progress_) / SceneJackpotDrop::kTicketsForDrop * 100.0f;
    if (bar_) bar_->setPercent(percent);
    if (marker_) marker_->setPositionX(percent / 100.0f * kBarLength);
}

void LayerJackpotTicketProgress::update(float dt) {
    if (!filling_) return;
    progress_ += dt * kFillPerSecond;
    if (progress_ >= 1.0f) {
        progress_ = 1.0f;
        filling_ = false;
        unscheduleUpdate();
    }
    showProgress();
}

void LayerJackpotTicketProgress::showOn(LayerLevelWin& screen, int) {
    // An earlier panel goes first, whether or not this win earns a ticket.
    placeLevelWinPanel(screen, nullptr, kNodeNameId, kZOrder);
    if (SceneJackpotDrop::secondsLeft() < 1) return;
    // Earned first, so the ticket holds whatever becomes of the panel.
    SceneJackpotDrop::addTickets(1);
    TC_INFO("jackpot: a ticket for the level, %d now", SceneJackpotDrop::ticketCount());
    LayerJackpotTicketProgress* panel = create();
    if (panel) placeLevelWinPanel(screen, panel, kNodeNameId, kZOrder);
    else TC_WARN("jackpot ticket panel could not be made; the ticket is kept");
    // The panel has read the count it fills to; the fifth ticket becomes a drop in this frame.
    if (SceneJackpotDrop::convertTickets() && panel) panel->refreshBadge();
}

void registerJackpotTicketProgress() {
    addLevelWinPanel({LayerJackpotTicketProgress::kNodeNameId, &LayerJackpotTicketProgress::showOn});
}
