#pragma once
// The confirmation of quitting the game, asked outside a level: quit ends the application, the other
// buttons close the dialog.
#include "engine/object.h"
#include "game/puzzle/quit_dialog_layer.h"

class LayerQuitGame : public QuitDialogLayer {
public:
    static constexpr const char* kNodeName = "LayerQuitGame";

    static LayerQuitGame* create() { return engine::makeObject<LayerQuitGame>(); }
    bool init() override;
    const char* typeName() const override { return "LayerQuitGame"; }

protected:
    void quit() override;
};
