#pragma once
// The scene in which a level is played: a darkened background picture chosen by the level, the play
// layer above it, and the way back to the main map when "go_to_level" is posted.
#include <string>

#include "engine/object.h"
#include "game/map/purchase_aware_scene.h"

class LayerMahjongGame;

class PlayScene : public PurchaseAwareScene {
public:
    static constexpr float kFadeSeconds = 0.6f;

    static PlayScene* create() { return engine::makeObject<PlayScene>(); }
    bool init() override;
    ~PlayScene() override;
    const char* typeName() const override { return "PlayScene"; }

    // "server/corba" and (level div 7) mod 12, then ".jpg".
    static std::string backgroundFor(int level);
    // Replaces the running scene by a new play scene of the current level, fading for 0.6 s.
    static void start();
    LayerMahjongGame* game() const { return game_; }

private:
    void onGoToLevel();
    LayerMahjongGame* game_ = nullptr;
    bool leaving_ = false;
};
