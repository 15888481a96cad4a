#pragma once
// The popup of a delivered treasure-express train (store slots 32 and 33): the four rewards it
// carried. The delivery grants them before the popup is made, so the popup only shows them; its close
// sends the train of an open sale layer away. It sits on the screen that was open, so it posts
// nothing for the map's chain.
#include <array>

#include "engine/node.h"
#include "engine/widgets.h"
#include "game/minigames/event_popup.h"
#include "game/shop/treasure_express_layer.h"

class LayerSaleTreasureExpressComplete : public EventPopup {
public:
    static constexpr const char* kNodeName = TreasureExpressLayer::kCompleteNodeName;
    static constexpr int kLayoutId = 2626;
    static constexpr const char* kTextTable = TreasureExpressLayer::kTextTable;
    static constexpr float kIconScale = 0.6f;
    static constexpr int kIconLabelDy = 5;
    enum ButtonTag { kCloseTag = 0 };

    // train: the cargo that was granted, and the round whose counts it was granted at.
    static LayerSaleTreasureExpressComplete* create(const TreasureExpressLayer::Train& train) {
        return engine::makeObject<LayerSaleTreasureExpressComplete>(train);
    }
    bool init(const TreasureExpressLayer::Train& train);
    const char* typeName() const override { return "LayerSaleTreasureExpressComplete"; }
    // Only the close button (tag 0) acts.
    void onButtonTouch(engine::Widget* sender, engine::TouchEventType type);

    // Where the icon of cargo slot i sits in the icon holder.
    static engine::Vec2 iconPosition(int i) { return {113.0f + 108.0f * static_cast<float>(i), 238.0f}; }

    engine::Button* closeButton() const { return closeButton_; }
    engine::Text* closeLabel() const { return closeLabel_; }
    engine::Text* titleText() const { return titleText_; }
    engine::Node* titlePicture() const { return titlePicture_; }
    engine::Text* textLabel() const { return textLabel_; }
    engine::Node* icon(int i) const {
        return i >= 0 && i < TreasureExpressLayer::kCargoSlots ? icons_[static_cast<std::size_t>(i)] : nullptr;
    }

private:
    engine::Button* closeButton_ = nullptr;
    engine::Text* closeLabel_ = nullptr;
    engine::Text* titleText_ = nullptr;
    engine::Node* titlePicture_ = nullptr;
    engine::Text* textLabel_ = nullptr;
    std::array<engine::Node*, TreasureExpressLayer::kCargoSlots> icons_{};
};

// The sale's purchase delivery (slots 32 and 33).
void registerTreasureExpressDelivery();
