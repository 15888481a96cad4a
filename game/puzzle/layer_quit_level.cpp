/*
 * Quitting closes the popup first, then sets the map's entry type before posting the notification,
 * so that a receiver already finds the new value.
 */
#include "game/puzzle/layer_quit_level.h"

#include "engine/log.h"
#include "engine/notification_center.h"
#include "game/map/main_map_scene.h"

bool LayerQuitLevel::init() { return Layer::init() && initDialog("quit-level popup", 85, 86); }

void LayerQuitLevel::quit() {
    close();
    TC_INFO("quit-level popup: the level is left for the main map");
    MainMapScene::fromType = kEnterAfterLoss;
    engine::NotificationCenter::instance().post("go_to_level");
}
