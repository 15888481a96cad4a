#pragma once
// The popup that says the stars do not pay for a build and offers a level to win more: its play
// button opens the map's level start, its close button only closes it. The villa's next-furniture
// popup and the island's build popup open it in their place.
#include "engine/node.h"
#include "engine/object.h"
#include "engine/timeline.h"
#include "engine/widgets.h"

class LayerBuildNotEnough : public engine::Layer {
public:
    static constexpr int kLayoutId = 1064;
    enum ButtonTag { kCloseTag = 0, kPlayTag = 1 };
    static constexpr int kTitleTextId = 295;
    static constexpr int kMessageTextId = 296;
    static constexpr int kPlayTextId = 297;
    static constexpr float kCloseSeconds = 1.0f / 3.0f;

    static LayerBuildNotEnough* create() { return engine::makeObject<LayerBuildNotEnough>(); }
    bool init() override;
    const char* typeName() const override { return "LayerBuildNotEnough"; }

    void onButton(engine::Widget* sender, engine::TouchEventType type);

    // From the first release on the popup is closing and takes no more presses.
    bool isClosing() const { return closing_; }
    // The opening or closing frames are playing.
    bool isAnimating() const { return timeline_ && timeline_->isPlaying(); }
    engine::Node* root() const { return root_; }
    engine::Timeline* timeline() const { return timeline_.get(); }
    engine::Button* playButton() const { return playButton_; }
    engine::Button* closeButton() const { return closeButton_; }
    engine::Text* title() const { return title_; }
    engine::Text* message() const { return message_; }

private:
    engine::Node* root_ = nullptr;
    engine::Ref<engine::Timeline> timeline_;
    engine::Button* playButton_ = nullptr;
    engine::Button* closeButton_ = nullptr;
    engine::Text* title_ = nullptr;
    engine::Text* message_ = nullptr;
    bool closing_ = false;
};
