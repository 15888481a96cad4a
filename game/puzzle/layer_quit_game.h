#pragma once
// The confirmation of quitting the game, asked outside a level: quit ends the application, the other
// buttons close the dialog.
#include "engine/node.h"
#include "engine/object.h"
#include "engine/timeline.h"
#include "engine/widgets.h"

class LayerQuitGame : public engine::Layer {
public:
    static constexpr const char* kNodeName = "LayerQuitGame";
    // The layout, shared with the quit-level popup.
    static constexpr int kLayoutId = 1093;
    enum ButtonTag { kCloseTag = 0, kQuitTag = 1 };

    static LayerQuitGame* create() { return engine::makeObject<LayerQuitGame>(); }
    bool init() override;
    const char* typeName() const override { return "LayerQuitGame"; }

    void onTouch(engine::Widget* sender, engine::TouchEventType type);

    bool hasActed() const { return acted_; }
    engine::Node* root() const { return root_; }
    engine::Timeline* timeline() const { return timeline_.get(); }
    engine::Button* closeButton() const { return closeButton_; }
    engine::Button* stayButton() const { return stayButton_; }
    engine::Button* quitButton() const { return quitButton_; }
    engine::Text* title() const { return title_; }
    engine::Text* message() const { return message_; }

private:
    engine::Node* root_ = nullptr;
    engine::Ref<engine::Timeline> timeline_;
    engine::Button* closeButton_ = nullptr;
    engine::Button* stayButton_ = nullptr;
    engine::Button* quitButton_ = nullptr;
    engine::Text* title_ = nullptr;
    engine::Text* message_ = nullptr;
    bool acted_ = false;
};
