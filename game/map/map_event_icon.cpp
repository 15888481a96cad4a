#include "game/map/map_event_icon.h"

#include "engine/log.h"
#include "engine/widgets.h"
#include "game/map/main_map_scene.h"
#include "game/services/display_helpers.h"

bool MapEventIcon::init(const std::string& eventName, Clock secondsLeft, int layer) {
    if (!Node::init() || !secondsLeft) return false;
    event_ = eventName;
    secondsLeft_ = secondsLeft;
    layer_ = layer;
    return true;
}

MapEventIcon::~MapEventIcon() {
    if (auto* button = dynamic_cast<engine::Widget*>(node_.get())) button->addTouchEventListener(nullptr);
}

MapEventIcon* MapEventIcon::bind(engine::Node* iconNode, engine::Node* parent, const std::string& eventName,
                                 Clock secondsLeft, int layer) {
    MapEventIcon* icon = create(eventName, secondsLeft, layer);
    if (!icon || !icon->attach(iconNode, parent)) return nullptr;
    return icon;
}

bool MapEventIcon::attach(engine::Node* iconNode, engine::Node* parent) {
    if (!iconNode || !parent) {
        TC_ERROR("map icon of the %s: nothing to attach to", event_.c_str());
        return false;
    }
    node_ = iconNode;
    parent->addChild(this);
    if (auto* button = dynamic_cast<engine::Widget*>(iconNode)) {
        button->setTouchEnabled(true);
        button->addTouchEventListener([this](engine::Widget* w, engine::TouchEventType type) {
            if (!buttonReleased(w, type)) return;
            if (layer_ < 0) {
                TC_INFO("map icon: the %s screen is not built yet", event_.c_str());
                return;
            }
            playSoundEffect("aad_far_if");
            MainMapScene::showLayer(layer_);
        });
    }
    refresh();
    schedule([this](float) { refresh(); }, kRefreshSeconds, "map_event_icon_refresh");
    return true;
}

void MapEventIcon::refresh() {
    if (node_) node_->setVisible(secondsLeft_() >= 1);
}
