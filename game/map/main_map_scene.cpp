#include "game/map/main_map_scene.h"

#include "engine/director.h"
#include "engine/log.h"
#include "game/map/play_scene.h"

bool MainMapScene::init() {
    if (!PurchaseAwareScene::init()) return false;
    instance = this;
    TC_INFO("scene: main map");
    return true;
}

MainMapScene::~MainMapScene() {
    if (instance == this) instance = nullptr;
}

void MainMapScene::enterFrom(int type) {
    fromType = type;
    if (MainMapScene* map = MainMapScene::create()) engine::Director::instance().replaceScene(map, kFadeSeconds);
}

void MainMapScene::openLevelStart() { PlayScene::start(); }
