#pragma once
// The treasure express's help page, opened from the sale layer's help button; it sits on the layer and
// posts nothing for the map's chain when it closes.
#include <array>
#include <cstdint>

#include "engine/node.h"
#include "engine/widgets.h"
#include "game/minigames/event_popup.h"

class LayerSaleTreasureExpressHelp : public EventPopup {
public:
    static constexpr const char* kNodeName = "LayerSaleTreasureExpressHelp";
    static constexpr int kLayoutId = 2636;
    static constexpr const char* kTextTable = "exciting_treasure_express.csv";
    static constexpr int kOpenTo = 108;
    static constexpr int kHelpCloseFrom = 120;
    static constexpr int kHelpCloseTo = 140;
    static constexpr uint8_t kBackdropAlpha = 250;
    static constexpr int kLineCount = 3;

    static LayerSaleTreasureExpressHelp* create() { return engine::makeObject<LayerSaleTreasureExpressHelp>(); }
    // Adds one to parent (z 0, under kNodeName) unless one is there; the page there, or null when it
    // cannot be made.
    static LayerSaleTreasureExpressHelp* open(engine::Node* parent);

    bool init() override;
    const char* typeName() const override { return "LayerSaleTreasureExpressHelp"; }
    // Any button closes the page.
    void onButtonTouch(engine::Widget* sender, engine::TouchEventType type);

    engine::Button* closeButton() const { return closeButton_; }
    engine::Text* line(int i) const { return i >= 0 && i < kLineCount ? lines_[static_cast<std::size_t>(i)] : nullptr; }
    engine::Text* titleText() const { return title_; }
    engine::Node* titlePicture() const { return picture_; }

private:
    engine::Button* closeButton_ = nullptr;
    std::array<engine::Text*, kLineCount> lines_{};
    engine::Text* title_ = nullptr;
    engine::Node* picture_ = nullptr;
};
