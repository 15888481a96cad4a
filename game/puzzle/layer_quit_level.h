#pragma once
// The plain confirmation of quitting a level (no event progress at stake): stay, or leave for the
// main map as from an abandoned level. The saved board stays, so the level resumes next time.
#include "engine/object.h"
#include "game/puzzle/quit_dialog_layer.h"

class LayerQuitLevel : public QuitDialogLayer {
public:
    static constexpr const char* kNodeName = "LayerQuitLevel";

    static LayerQuitLevel* create() { return engine::makeObject<LayerQuitLevel>(); }
    bool init() override;
    const char* typeName() const override { return "LayerQuitLevel"; }

    bool isClosing() const { return hasActed(); }
    engine::Button* cancelButton() const { return stayButton(); }

protected:
    void quit() override;
};
