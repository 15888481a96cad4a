/*
 * Shows the popup that announces a tournament and leads to its ranking. init marks the popup as
 * shown, fills the texts and starts a one-second timer; each tick asks LayerTournament for the
 * seconds left, so no time is stored here. Either button closes the popup, and play then opens the
 * ranking through the map.
 */
#include "game/minigames/layer_tournament_start.h"

#include <string>

#include "engine/layout.h"
#include "game/map/main_map_scene.h"
#include "game/minigames/layer_tournament.h"
#include "game/minigames/node_tournament_countdown.h"
#include "game/services/display_helpers.h"
#include "game/services/label_setters.h"
#include "game/services/text_service.h"

namespace {
std::string nameOf(int id) { return getNameTableString(id); }
constexpr const char* kTickKey = "tournament_start_tick";
}  // namespace

bool LayerTournamentStart::init() {
    if (!Layer::init()) return false;
    // Made once per tournament, whether or not the layout opens.
    LayerTournament::markShown();
    if (!openEventLayout(kLayoutId, "tournament start popup")) return false;
    closeButton_ = engine::Layout::child<engine::Button>(panel_, nameOf(kCloseButtonId));
    bindButton(closeButton_, 0, static_cast<Handler>(&LayerTournamentStart::onButton));
    for (int i = 0; i < 3; ++i)
        if (auto* line = engine::Layout::child<engine::Text>(panel_, nameOf(kLineIds[i])))
            setLabelTextByIdStyled(line, kLineTextIds[i], 2);
    // Kept only if it binds to its node; otherwise the pointer goes back to null and onTick has
    // nothing to update.
    if ((countdown_ = NodeTournamentCountdown::create())) {
        if (countdown_->bind(engine::Layout::child(panel_, nameOf(NodeTournamentCountdown::kNodeNameId)), this,
                             LayerTournament::kCountdownLayout))
            countdown_->setSeconds(LayerTournament::countdownSeconds());
        else
            countdown_ = nullptr;
    }
    playButton_ = engine::Layout::child<engine::Button>(panel_, nameOf(kPlayButtonId));
    bindButton(playButton_, 1, static_cast<Handler>(&LayerTournamentStart::onButton));
    if (playButton_)
        if (auto* label = engine::Layout::child<engine::Text>(playButton_, "Text"))
            setLabelTextById(label, LayerTournament::kPlayTextId);
    if (engine::Node* info = engine::Layout::child(panel_, nameOf(kInfoId)))
        if (auto* label = engine::Layout::child<engine::Text>(info, "Text"))
            setLabelTextById(label, LayerTournament::kInfoTextId);
    // Scheduled last, so an init that fails earlier leaves no timer behind.
    schedule([this](float) { onTick(); }, 1.0f, kTickKey);
    return true;
}

// The timer's callback uses this popup's pointer, so it is removed under the same key before the
// popup is gone.
LayerTournamentStart::~LayerTournamentStart() { unschedule(kTickKey); }

void LayerTournamentStart::onTick() {
    if (countdown_) countdown_->setSeconds(LayerTournament::countdownSeconds());
}

void LayerTournamentStart::onButton(engine::Widget* sender, engine::TouchEventType type) {
    // A tap during the close is dropped, so the ranking opens at most once per popup.
    if (isClosing() || !buttonReleased(sender, type)) return;
    const bool play = sender->getTag() == 1;
    // Play hands over to the ranking, whose own close goes on with the chain.
    if (play) postsCheckOnClose_ = false;
    closePopup();
    playSoundEffect("aad_abs_ghost");
    // Goes through the map's layer table, where registerTournamentScreens has entered the ranking
    // under this id.
    if (play) MainMapScene::showLayer(kLayerTournament);
}
