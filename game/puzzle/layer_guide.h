#pragma once
// The guide overlay, in its smallest form: the layer the play layer adds above the board and the
// class-wide instance through which guides are reached. The guides themselves come with the overlay's
// own work.
#include <vector>

#include "engine/node.h"
#include "engine/object.h"
#include "game/puzzle/mahjong_tile.h"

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

private:
    int creationLevel_ = 0;
};
