#pragma once
// The plain confirmation of quitting a level (no event progress at stake): stay, or leave for the
// main map as from an abandoned level. The saved board stays, so the level resumes next time.
#include "engine/node.h"
#include "engine/object.h"
#include "engine/timeline.h"
#include "engine/widgets.h"

class LayerQuitLevel : public engine::Layer {
public:
    static constexpr const char* kNodeName = "LayerQuitLevel";
    // The layout, shared with the quit-game dialog.
    static constexpr int kLayoutId = 1093;
    enum ButtonTag { kCloseTag = 0, kQuitTag = 1 };

    static LayerQuitLevel* create() { return engine::makeObject<LayerQuitLevel>(); }
    bool init() override;
    const char* typeName() const override { return "LayerQuitLevel"; }

    // The buttons: 0 closes and the level goes on, 1 returns to the main map.
    void onTouch(engine::Widget* sender, engine::TouchEventType type);

    bool isClosing() const { return closing_; }
    engine::Node* root() const { return root_; }
    engine::Timeline* timeline() const { return timeline_.get(); }
    engine::Button* closeButton() const { return closeButton_; }
    engine::Button* cancelButton() const { return cancelButton_; }
    engine::Button* quitButton() const { return quitButton_; }
    engine::Text* title() const { return title_; }
    engine::Text* message() const { return message_; }

private:
    engine::Node* root_ = nullptr;
    engine::Ref<engine::Timeline> timeline_;
    engine::Button* closeButton_ = nullptr;
    engine::Button* cancelButton_ = nullptr;
    engine::Button* quitButton_ = nullptr;
    engine::Text* title_ = nullptr;
    engine::Text* message_ = nullptr;
    bool closing_ = false;
};
