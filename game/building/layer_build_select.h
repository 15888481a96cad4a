#pragma once
// The island's build popup: the next (up to three) unbuilt items of the current island with their star
// prices and the island's progress. Buying pays the stars and stores the item as built in the press's
// frame; the stars then fly into the offer and, once the last has landed, the popup closes and hands the
// item to the island view for its style. Short of stars it hands over to the not-enough-stars popup.
#include <array>
#include <vector>

#include "engine/node.h"
#include "engine/object.h"
#include "engine/sprites.h"
#include "engine/timeline.h"
#include "engine/widgets.h"

class LayerBuildSelect : public engine::Layer {
public:
    static constexpr int kLayoutId = 1047;
    static constexpr int kSlots = 3;
    enum ButtonTag { kCloseTag = 0, kFirstBuyTag = 1 };
    static constexpr int kTitleTextId = 292;
    static constexpr int kSlotTextId = 293;
    static constexpr float kCloseSeconds = 1.0f / 3.0f;
    // From the last star's landing to the hand-over.
    static constexpr float kHandOverSeconds = 2.0f / 3.0f;
    static constexpr float kStarStagger = 0.2f;
    static constexpr float kStarFlightSeconds = 0.7f;

    static LayerBuildSelect* create() { return engine::makeObject<LayerBuildSelect>(); }
    bool init() override;
    const char* typeName() const override { return "LayerBuildSelect"; }

    // Redraws the offers and the progress from the build record.
    void refresh();
    void onButton(engine::Widget* sender, engine::TouchEventType type);

    const std::vector<int>& offers() const { return offers_; }
    // The item paid for, or -1.
    int boughtItem() const { return boughtItem_; }
    // Whether the bought item went to the island view.
    bool handedOver() const { return handedOver_; }
    // Stars of the purchase that have landed.
    int starsLanded() const { return starsLanded_; }
    // From a press that acts on, the popup is closing and takes no more presses.
    bool isClosing() const { return closing_; }
    engine::Node* root() const { return root_; }
    engine::Timeline* timeline() const { return timeline_.get(); }
    engine::Button* closeButton() const { return closeButton_; }
    engine::Text* title() const { return title_; }
    engine::LoadingBar* progressBar() const { return progressBar_; }
    engine::Text* progressLabel() const { return progressLabel_; }
    engine::Node* slot(int i) const { return i >= 0 && i < kSlots ? slots_[static_cast<std::size_t>(i)].node : nullptr; }
    engine::Text* slotLabel(int i) const { return i >= 0 && i < kSlots ? slots_[static_cast<std::size_t>(i)].label : nullptr; }
    engine::Button* buyButton(int i) const { return i >= 0 && i < kSlots ? slots_[static_cast<std::size_t>(i)].buy : nullptr; }
    engine::Text* costLabel(int i) const { return i >= 0 && i < kSlots ? slots_[static_cast<std::size_t>(i)].cost : nullptr; }
    engine::Sprite* picture(int i) const { return i >= 0 && i < kSlots ? slots_[static_cast<std::size_t>(i)].picture : nullptr; }

private:
    struct Slot {
        engine::Node* node = nullptr;
        engine::Text* label = nullptr;
        engine::Button* buy = nullptr;
        engine::Text* cost = nullptr;
        engine::Sprite* picture = nullptr;
    };

    void close();
    void buy(int offer);
    void flyStar(int i, int cost, int offer);
    void onStarLanded(int i, int cost, int offer, engine::Vec2 end);
    void handOver();

    std::vector<int> offers_;
    int island_ = 0;
    int boughtItem_ = -1;
    int starsLanded_ = 0;
    bool handedOver_ = false;
    bool closing_ = false;
    engine::Node* root_ = nullptr;
    engine::Ref<engine::Timeline> timeline_;
    engine::Button* closeButton_ = nullptr;
    engine::Text* title_ = nullptr;
    engine::LoadingBar* progressBar_ = nullptr;
    engine::Text* progressLabel_ = nullptr;
    std::array<Slot, kSlots> slots_{};
};
