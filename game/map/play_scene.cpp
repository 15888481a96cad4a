/*
 * Builds the scene of one level and leads back to the map. The init step lays down the background,
 * then the play layer, and last the "go_to_level" observer; a post of that name reaches
 * onGoToLevel, which fades to a new map scene once. When no play layer can be made, the scene
 * posts the same notification itself, so both ways out share one path.
 */
#include "game/map/play_scene.h"

#include "engine/director.h"
#include "engine/log.h"
#include "engine/notification_center.h"
#include "engine/sprites.h"
#include "game/map/main_map_scene.h"
#include "game/puzzle/layer_mahjong_game.h"
#include "game/puzzle/level_store.h"
#include "game/services/settings_popup.h"

std::string PlayScene::backgroundFor(int level) {
    // The picture changes every seven levels and repeats after twelve pictures: level 20 gives 20
    // / 7 = 2, so corba2.jpg, and level 84 gives 12 mod 12 = 0, so corba0.jpg.
    std::string name = "server/corba";
    name += std::to_string((level / 7) % 12);
    name += ".jpg";
    return name;
}

bool PlayScene::init() {
    if (!PurchaseAwareScene::init()) return false;
    SettingsPopup::startMusicIfOn();
    const int level = LevelStore::currentLevel();
    const engine::Size visible = engine::Director::instance().getVisibleSize();
    if (engine::Sprite* background = engine::Sprite::create(backgroundFor(level))) {
        // Anchored at its top middle, so the picture hangs from the upper edge of the visible
        // area.
        background->setAnchorPoint({0.5f, 1.0f});
        background->setColor({128, 128, 128});
        background->setPosition({visible.width * 0.5f, visible.height});
        addChild(background);
    }
    game_ = LayerMahjongGame::create();
    if (game_) {
        addChild(game_);
    } else {
        // Without a play layer there is nothing to play: back to the map as from an abandoned level.
        TC_ERROR("level %d: the play layer could not be made; back to the main map", level);
        MainMapScene::fromType = kEnterAfterLoss;
        // Posted from a timer, not here, because the observer is added only further down; a post
        // made now would not reach this scene.
        scheduleOnce([](float) { engine::NotificationCenter::instance().post("go_to_level"); }, 0.0f, "leave_level");
    }
    engine::NotificationCenter::instance().addObserver(this, "go_to_level", [this](engine::Object*) { onGoToLevel(); });
    TC_INFO("scene: play, level %d", level);
    return true;
}

PlayScene::~PlayScene() { engine::NotificationCenter::instance().removeAllObservers(this); }

void PlayScene::start() {
    if (PlayScene* scene = PlayScene::create()) engine::Director::instance().replaceScene(scene, kFadeSeconds);
}

void PlayScene::onGoToLevel() {
    // Two posts in one frame (a double press) still make one map.
    if (leaving_) return;
    leaving_ = true;
    if (MainMapScene* map = MainMapScene::create()) engine::Director::instance().replaceScene(map, kFadeSeconds);
}
