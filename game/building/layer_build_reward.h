#pragma once
// The popup of a completed island: eight fixed rewards, put into the inventory as it opens, together
// with the move to the next island. Its collect button (available after 3 s) sends the reward icons
// to the bottom of the screen and closes it; after the first island the last icon's landing rebuilds
// the map, which then shows the second island.
#include <array>

#include "engine/node.h"
#include "engine/object.h"
#include "engine/timeline.h"
#include "engine/widgets.h"
#include "game/services/game_item.h"

class LayerBuildReward : public engine::Layer {
public:
    static constexpr int kLayoutId = 1074;
    static constexpr int kRewardSlots = 8;
    static constexpr int kCollectTag = 0;
    static constexpr int kMessageTextId = 21;
    static constexpr std::array<GameItem, kRewardSlots> rewardItems{
        kItemCoins,     kItemShuffle,           kItemRocket,           kItemHint,
        kItemPreLevel6, kItemUnlimitedLightning, kItemUnlimitedPreLevel4, kItemUnlimitedPreLevel5};
    static constexpr std::array<int, kRewardSlots> rewardCounts{5000, 1, 1, 1, 1, 30, 30, 30};
    // From the opening to the collect button's enabling.
    static constexpr float kCollectAfterSeconds = 3.0f;
    static constexpr float kCloseSeconds = 1.0f / 3.0f;
    // Where the collected icons land, in the map's space.
    static constexpr float kLandingX = 360;
    static constexpr float kLandingY = 50;
    static constexpr float kReloadFadeSeconds = 0.6f;

    static LayerBuildReward* create() { return engine::makeObject<LayerBuildReward>(); }
    bool init() override;
    const char* typeName() const override { return "LayerBuildReward"; }

    void onButton(engine::Widget* sender, engine::TouchEventType type);

    // Whether this popup moved the record on to the next island (so the map is rebuilt after collect).
    bool advancedIsland() const { return advanced_; }
    bool isClosing() const { return closing_; }
    engine::Node* root() const { return root_; }
    engine::Timeline* timeline() const { return timeline_.get(); }
    engine::Button* collectButton() const { return collectButton_; }
    engine::Text* message() const { return message_; }
    engine::Node* rewardSlot(int i) const {
        return i >= 0 && i < kRewardSlots ? slots_[static_cast<std::size_t>(i)] : nullptr;
    }

private:
    void collect();

    bool advanced_ = false;
    bool closing_ = false;
    engine::Node* root_ = nullptr;
    engine::Ref<engine::Timeline> timeline_;
    engine::Button* collectButton_ = nullptr;
    engine::Text* message_ = nullptr;
    std::array<engine::Node*, kRewardSlots> slots_{};
};
