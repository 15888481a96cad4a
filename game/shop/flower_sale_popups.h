#pragma once
// The flower sale's two popups: the choice of one item slot's item, opened over the sale layer, and
// the thanks for a bought bundle, shown by the purchase delivery once it has granted the goods.
#include <array>

#include "engine/geometry.h"
#include "engine/node.h"
#include "engine/object.h"
#include "engine/widgets.h"
#include "game/minigames/event_popup.h"
#include "game/shop/flower_sale_layer.h"

class LayerFlowerSaleSelect : public EventPopup {
public:
    static constexpr int kLayoutId = 2895;
    static constexpr const char* kNodeName = FlowerSaleLayer::kSelectNodeName;
    static constexpr int kBackgroundTag = 5;
    static constexpr int kLargestPanel = 4;
    static constexpr int kOpenTo = 25;
    static constexpr int kCloseFrom = 75;
    static constexpr int kCloseTo = 100;
    static constexpr float kPickedSeconds = 1.0f / 3.0f;
    static constexpr float kGoneSeconds = 0.4167f;

    // The bundle and item slot being picked, and the world position the choices open at.
    static inline int index = 0;
    static inline int subIndex = 0;
    static inline engine::Vec2 pos;

    static LayerFlowerSaleSelect* create() { return engine::makeObject<LayerFlowerSaleSelect>(); }
    bool init() override;
    const char* typeName() const override { return "LayerFlowerSaleSelect"; }
    // The background closes without storing anything; a choice is stored, marked, and the sale layer
    // redrawn as the popup goes.
    void onButtonTouch(engine::Widget* sender, engine::TouchEventType type);

    // The panel of three cells (bundles 0 and 1) or of four (bundle 2), and the one shown.
    engine::Node* choicePanel(int cells) const { return cells == kLargestPanel ? panels_[1].node : panels_[0].node; }
    engine::Node* shownPanel() const { return shown_ ? shown_->node : nullptr; }
    engine::Widget* background() const { return background_; }
    engine::Text* panelLabel(int cells) const { return cells == kLargestPanel ? panels_[1].label : panels_[0].label; }
    // Cell c of the shown panel.
    engine::Node* cell(int c) const;
    engine::Button* choiceButton(int c) const;
    engine::Node* selectionMark(int c) const;

private:
    struct Cell {
        engine::Node* node = nullptr;
        engine::Node* mark = nullptr;
        engine::Button* button = nullptr;
    };
    struct Panel {
        engine::Node* node = nullptr;
        engine::Text* label = nullptr;
        std::array<Cell, kLargestPanel> cells{};
        int count = 0;
    };
    bool findPanel(Panel& panel, int nameId, int cells);

    engine::Widget* background_ = nullptr;
    std::array<Panel, 2> panels_{};
    Panel* shown_ = nullptr;
};

// The thanks for bundle buyIndex: its coins and the items the delivery granted. It only shows them.
class LayerFlowerSaleComplete : public EventPopup {
public:
    static constexpr int kLayoutId = 2912;
    static constexpr const char* kNodeName = "LayerFlowerSaleComplete";
    static constexpr const char* kPlaceholderPrefix = "Node_";
    static constexpr int kOkTextId = 48;

    // The bundle shown.
    static inline int buyIndex = 0;

    // The bundle buyIndex with the choices that were granted.
    static LayerFlowerSaleComplete* create(const FlowerSaleLayer::Choices& granted) {
        return engine::makeObject<LayerFlowerSaleComplete>(granted);
    }
    using Layer::init;
    bool init(const FlowerSaleLayer::Choices& granted);
    const char* typeName() const override { return "LayerFlowerSaleComplete"; }
    void onButtonTouch(engine::Widget* sender, engine::TouchEventType type);

    engine::Button* closeButton() const { return closeButton_; }
    engine::TextBMFont* coinLabel() const { return coinLabel_; }
    engine::Text* titleText() const { return titleText_; }
    // The placeholder "Node_<number>", or null when the layout lacks it.
    engine::Node* placeholder(int number) const;

private:
    engine::Button* closeButton_ = nullptr;
    engine::TextBMFont* coinLabel_ = nullptr;
    engine::Text* titleText_ = nullptr;
};
