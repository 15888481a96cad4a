#pragma once
// The main map: the hub between levels. It shows the map with the play button and its level label,
// binds the icons and counters of the map to their nodes, lays the event icons out in columns, flies
// a won level's stars into the star chest, and decides where the play button leads.
#include "engine/object.h"
#include "game/map/purchase_aware_scene.h"

// How the map was entered.
enum EnterLevelFromType {
    kEnterAfterStartUp = 0,
    kEnterAfterWin = 1,
    kEnterAfterLoss = 2,
    kEnterFromMiniGame = 3,
};

class MainMapScene : public PurchaseAwareScene {
public:
    static constexpr int kLayoutId = 2924;
    static constexpr int kLevelStartNameId = 3005;
    static constexpr float kFadeSeconds = 0.6f;

    // The live map; cleared when it goes.
    static inline MainMapScene* instance = nullptr;
    static inline int fromType = kEnterAfterStartUp;
    // Popups of the chain shown since the map was entered.
    static inline int showLayerTimes = 0;
    static inline int layerToShow = 0;
    static void resetStatics() {
        fromType = kEnterAfterStartUp;
        showLayerTimes = 0;
        layerToShow = 0;
    }

    static MainMapScene* create() { return engine::makeObject<MainMapScene>(); }
    bool init() override;
    ~MainMapScene() override;
    const char* typeName() const override { return "MainMapScene"; }

    // Sets fromType and replaces the running scene by a new map, fading for 0.6 s.
    static void enterFrom(int type);
    // The play button's route: a saved board straight to the play scene, else the level start.
    void openLevelStart();
};
