#pragma once
// The merge item info popup: one item with its name and level and its whole chain, level by level,
// the levels the player has not discovered yet hidden.
#include <array>

#include "game/minigames/event_popup.h"

namespace engine {
class Sprite;
class Text;
}  // namespace engine

class LayerMergeInfomation : public EventPopup {
public:
    static constexpr const char* kNodeName = "LayerMergeInfomation";
    static constexpr int kCellCount = 16;

    // The popup on parent at z 1 under "LayerMergeInfomation" (the one open there, or a new one).
    static LayerMergeInfomation* openOn(engine::Node* parent);
    static LayerMergeInfomation* create() { return engine::makeObject<LayerMergeInfomation>(); }
    bool init() override;
    const char* typeName() const override { return "LayerMergeInfomation"; }
    void showItem(int type, int level);
    void onButton(engine::Widget* sender, engine::TouchEventType type);

    engine::Text* nameLabel() const { return name_; }
    engine::Sprite* picture() const { return picture_; }
    // Cells 1..16.
    engine::Node* cell(int k) const { return k >= 1 && k <= kCellCount ? cells_[static_cast<size_t>(k - 1)] : nullptr; }
    engine::Widget* closeButton() const { return close_; }

private:
    engine::Text* name_ = nullptr;
    engine::Sprite* picture_ = nullptr;
    engine::Widget* close_ = nullptr;
    std::array<engine::Node*, kCellCount> cells_{};
};
