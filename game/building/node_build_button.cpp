/*
 * Ties the build button in the map's layout to the island build record. attach binds the widgets
 * and draws them once; later changes to the record or the stars show only when refresh is called
 * again. A press goes through onButton to the live map's bank view, and detach cuts the tie.
 */
#include "game/building/node_build_button.h"

#include <string>

#include "engine/layout.h"
#include "engine/log.h"
#include "game/building/scene_build_island.h"
#include "game/map/main_map_scene.h"
#include "game/services/display_helpers.h"
#include "game/services/label_setters.h"
#include "game/services/text_service.h"

// The button's listener captures this node, so it must be gone before the node is. anchor_ is
// released only after this body has run.
NodeBuildButton::~NodeBuildButton() { detach(); }

// Looks everything up into locals first and sets the members only when all widgets exist, so a
// failed attach changes nothing.
bool NodeBuildButton::attach(engine::Node* anchor, engine::Node* map) {
    if (!anchor || !map) {
        TC_ERROR("build button: nothing to attach to");
        return false;
    }
    auto* button = engine::Layout::child<engine::Button>(anchor, getNameTableString(kButtonId));
    engine::Text* title = button ? button->getTitleRenderer() : nullptr;
    auto* bar = button ? engine::Layout::child<engine::LoadingBar>(button, getNameTableString(kBarId)) : nullptr;
    auto* label = button ? engine::Layout::child<engine::Text>(button, getNameTableString(kProgressLabelId)) : nullptr;
    engine::Node* badge = button ? engine::Layout::child(button, getNameTableString(kBadgeId)) : nullptr;
    auto* badgeLabel = badge ? engine::Layout::child<engine::Text>(badge, "Text") : nullptr;
    if (!title || !bar || !label || !badgeLabel) {
        TC_ERROR("build button: \"%s\" lacks a widget it needs", engine::printable(anchor->getName()).c_str());
        return false;
    }
    anchor_ = anchor;
    button_ = button;
    title_ = title;
    bar_ = bar;
    progressLabel_ = label;
    badge_ = badge;
    badgeLabel_ = badgeLabel;
    map->addChild(this, 0, kNodeName);
    button_->setTouchEnabled(true);
    button_->addTouchEventListener([this](engine::Widget* w, engine::TouchEventType type) { onButton(w, type); });
    refresh();
    return true;
}

// Clearing button_ also turns refresh into a no-op and makes a second call, such as the
// destructor's, harmless to a listener that another node has set on the button since.
void NodeBuildButton::detach() {
    if (button_) button_->addTouchEventListener(nullptr);
    button_ = nullptr;
}

void NodeBuildButton::refresh() {
    if (!button_) return;
    const int island = SceneBuildIsland::currentIsland();
    const int finished = SceneBuildIsland::getIslandFinishedCount(island);
    // currentIsland returns only valid islands, so it can index the table directly.
    const int items = SceneBuildIsland::itemCouns[island];
    const int affordable = SceneBuildIsland::canBuildItem();
    // The percentage is cut to a whole number: 5 of 19 items is 26.3 and shows as 26.
    bar_->setPercent(static_cast<float>(static_cast<int>(static_cast<double>(finished) * 100.0 / items)));
    std::string progress = std::to_string(finished);
    progress += "/";
    progress += std::to_string(items);
    setLabelText(progressLabel_, progress);
    std::string title = getStringById(kTitleTextId);
    title += " ";
    title += std::to_string(island + kFirstArea);
    setLabelText(title_, title);
    setLabelText(badgeLabel_, std::to_string(affordable));
    badge_->setVisible(affordable > 0);
}

void NodeBuildButton::onButton(engine::Widget* sender, engine::TouchEventType type) {
    if (!buttonReleased(sender, type)) return;
    playSoundEffect("aad_far_if");
    if (MainMapScene* map = MainMapScene::instance) map->showBankView();
}
