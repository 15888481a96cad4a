#pragma once
// The guide overlay, in its smallest form: the layer the play layer adds above the board and the
// class-wide instance through which guides are reached. The guides themselves come with the overlay's
// own work.
#include <vector>

#include "engine/geometry.h"
#include "engine/node.h"
#include "engine/object.h"
#include "game/inventory/game_item.h"
#include "game/puzzle/mahjong_tile.h"

class LayerLevelStart;

class LayerGuide : public engine::Layer {
public:
    // The guide created last; cleared when it goes.
    static LayerGuide* instance;

    static LayerGuide* create() { return engine::makeObject<LayerGuide>(); }
    bool init() override;
    ~LayerGuide() override;
    const char* typeName() const override { return "LayerGuide"; }

    int creationLevel() const { return creationLevel_; }

    // The guides of the tile puzzle's first levels, which the level start asks for once the board
    // takes touches. Until the overlay's guides exist they show nothing and say so: false.
    using Tiles = std::vector<engine::Ref<NodeMahjongTile>>;
    static bool tryShowMatchTwoGuide(const Tiles& pair);
    static bool tryShowMahjongFindGuide();
    static bool tryShowMahjongFlowerGuide();
    static bool tryShowCheckinGuide(const Tiles& pair);
    static bool tryShowMahjongLevelGuide(const Tiles& pair);

    // The level-start popup whose booster buttons the booster guide presses; set by the main map as it
    // opens the popup, cleared by the popup when it goes.
    void setBoosterSource(LayerLevelStart* source) { boosterSource_ = source; }
    LayerLevelStart* boosterSource() const { return boosterSource_; }
    // The booster guide of item at a world point (the level-start popup asks at the booster's unlock
    // level). Until the overlay's guides exist it shows nothing and says so: false.
    bool tryShowBoosterGuide(engine::Vec2 point, GameItem item);

private:
    int creationLevel_ = 0;
    LayerLevelStart* boosterSource_ = nullptr;
};
