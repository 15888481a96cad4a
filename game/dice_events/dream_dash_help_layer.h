#pragma once
// The dream dash's help page, opened from the board and from the level layer: a title and three lines
// of how the event plays. It sits on the event's screen and goes on a tap of its close button.
#include <array>
#include <cstdint>

#include "engine/node.h"
#include "engine/widgets.h"
#include "game/dice_events/dream_dash_popup.h"

class DreamDashHelpLayer : public DreamDashPopup {
public:
    static constexpr const char* kNodeName = "DreamDashHelpLayer";
    static constexpr int kLayoutId = 424;
    static constexpr uint8_t kBackdropAlpha = 250;
    static constexpr int kOpenTo = 108;
    static constexpr int kHelpCloseFrom = 120;
    static constexpr int kHelpCloseTo = 140;
    static constexpr float kHelpCloseSeconds = 1.0f / 3.0f;
    static constexpr int kTitleTextId = 328;
    static constexpr int kLineCount = 3;
    static constexpr int kLineTextIds[kLineCount] = {558, 559, 560};

    static DreamDashHelpLayer* create() { return engine::makeObject<DreamDashHelpLayer>(); }
    // Adds one to parent at z unless one is there; the page there, or null.
    static DreamDashHelpLayer* open(engine::Node* parent, int z) { return addOnce<DreamDashHelpLayer>(parent, z); }

    bool init() override;
    const char* typeName() const override { return "DreamDashHelpLayer"; }
    void onButtonTouch(engine::Widget* sender, engine::TouchEventType type);

    engine::Button* closeButton() const { return closeButton_; }
    engine::Node* titlePicture() const { return picture_; }
    engine::Text* titleText() const { return title_; }
    engine::Text* line(int i) const { return i >= 0 && i < kLineCount ? lines_[static_cast<std::size_t>(i)] : nullptr; }

private:
    engine::Button* closeButton_ = nullptr;
    engine::Node* picture_ = nullptr;
    engine::Text* title_ = nullptr;
    std::array<engine::Text*, kLineCount> lines_{};
};
