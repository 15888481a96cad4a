#pragma once
// The guide overlay, in its smallest form: the layer the play layer adds above the board and the
// class-wide instance through which guides are reached. The guides themselves come with the overlay's
// own work.
#include "engine/node.h"

class LayerGuide : public engine::Layer {
public:
    // The guide created last; cleared when it goes.
    static LayerGuide* instance;

    static LayerGuide* create() { return engine::makeObject<LayerGuide>(); }
    bool init() override;
    ~LayerGuide() override;
    const char* typeName() const override { return "LayerGuide"; }

    int creationLevel() const { return creationLevel_; }

private:
    int creationLevel_ = 0;
};
