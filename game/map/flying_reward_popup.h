#pragma once
// The popup that shows the rewards of completed level quests and, when it is closed, flies them to
// the coin counter, where they are credited as they land. Every reward is written to the reward
// journal when it is added (the frame in which its quest was completed), so a popup that goes before
// it is closed, or an app stopped on it, still pays it once.
#include <vector>

#include "engine/geometry.h"
#include "engine/node.h"
#include "engine/object.h"
#include "engine/timeline.h"
#include "engine/widgets.h"

class PendingRewardNode;

class FlyingRewardPopup : public engine::Layer {
public:
    // Name ids of the layout and its nodes.
    static constexpr int kLayoutId = 2272;
    static constexpr int kPanelId = 3;
    static constexpr int kTitleImageId = 2067;
    static constexpr int kTitleTextId = 221;
    static constexpr int kRewardTextId = 1086;
    static constexpr int kCloseButtonId = 10;
    static constexpr int kCoinCounterId = 545;
    static constexpr float kCloseSeconds = 1.0f;
    static constexpr float kFlightScale = 0.6f;
    // Where the coins of the rewards start their burst.
    static constexpr engine::Vec2 kCoinStart{360, 640};

    static FlyingRewardPopup* create() { return engine::makeObject<FlyingRewardPopup>(); }
    bool init() override;
    const char* typeName() const override { return "FlyingRewardPopup"; }

    // Adds the reward's icon at start (in the popup's space) and writes the reward to the journal; the
    // popup holds the claim until the reward lands.
    void addReward(int item, int amount, engine::Vec2 start);
    // Shows the popup and moves every icon to its place.
    void show();
    // Where reward i of n stands.
    static engine::Vec2 rewardPosition(int i, int n);
    void onTouch(engine::Widget* sender, engine::TouchEventType type);

    int rewardCount() const { return static_cast<int>(items_.size()); }
    int rewardItem(int i) const { return items_.at(static_cast<std::size_t>(i)); }
    int rewardAmount(int i) const { return amounts_.at(static_cast<std::size_t>(i)); }
    engine::Node* rewardIcon(int i) const { return icons_.at(static_cast<std::size_t>(i)); }
    engine::Button* closeButton() const { return close_; }
    engine::Node* root() const { return root_; }
    engine::Timeline* timeline() const { return timeline_.get(); }
    bool isShown() const { return shown_; }
    bool isClosing() const { return closing_; }

private:
    void close();
    // The point left of the map's coin counter to which the rewards fly, in space's coordinates.
    engine::Vec2 counterTarget(engine::Node* space) const;

    engine::Node* root_ = nullptr;
    engine::Ref<engine::Timeline> timeline_;
    engine::Button* close_ = nullptr;
    // One entry per reward, in the order of adding; an icon may be null (an item without one).
    std::vector<engine::Node*> icons_;
    std::vector<int> items_;
    std::vector<int> amounts_;
    std::vector<PendingRewardNode*> claims_;
    bool shown_ = false;
    bool closing_ = false;
};
