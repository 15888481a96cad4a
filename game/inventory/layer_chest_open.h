#pragma once
// The popup in which a full chest is opened: the chest arrives, a press opens it and shows its three
// rewards, a second press takes them and closes the popup. The rewards are drawn when the popup is made
// (in the frame of the chest's tap) and claimed in the reward journal then, so the chest pays them once
// whatever happens before the second press: the popup's end credits what it still holds, and a stopped
// app the next start.
#include <array>

#include "engine/effects.h"
#include "engine/geometry.h"
#include "engine/node.h"
#include "engine/object.h"
#include "engine/timeline.h"
#include "engine/widgets.h"
#include "game/services/game_item.h"
#include "game/services/reward_journal.h"

class LayerChestOpen : public engine::Layer {
public:
    static constexpr const char* kNodeName = "layerChestOpen";
    static constexpr const char* kBlueSkeleton = "los_land/los_exception_safe/chest_blue.skel";
    static constexpr const char* kBlueAtlas = "los_land/los_exception_safe/chest_blue.atlas";
    static constexpr const char* kPurpleSkeleton = "los_land/los_race/chest_purple.skel";
    static constexpr const char* kPurpleAtlas = "los_land/los_race/chest_purple.atlas";
    static constexpr const char* kSlotGlow = "ccf_pump_secret.csb";
    static constexpr int kSlots = 3;
    // Seconds after setType at which the button shows.
    static constexpr float kArrivalSeconds = 0.5f;
    static constexpr float kButtonSeconds = 0.9f;
    static constexpr float kStandbySeconds = 0.36667f;
    // Seconds after the first release at which the button shows again.
    static constexpr float kRewardsOutSeconds = 0.15385f + 0.71795f + 0.76667f + 0.76667f;

    struct Reward {
        GameItem item = kItemCoins;
        int count = 0;
    };
    // The chest's table, drawn from the C library's generator: coins, one booster (0 or 1 one draw in
    // five, else 2..6), coins.
    static std::array<Reward, kSlots> drawRewards();

    static LayerChestOpen* create() { return engine::makeObject<LayerChestOpen>(); }
    bool init() override;
    const char* typeName() const override { return "LayerChestOpen"; }
    // 0: the blue chest of the level chest; 1: the purple chest of the star chest.
    void setType(int type);
    // The button's handler: the first release opens the chest, the second takes the rewards.
    void onTouch(engine::Widget* sender, engine::TouchEventType type);

    const Reward& reward(int index) const;
    // What the coin slots add up to.
    int coinTotal() const;
    bool isOpened() const { return opened; }
    bool isTaken() const { return taken_; }
    engine::Button* button() const { return button_; }
    engine::SkeletonAnimation* chest() const { return chest_.get(); }
    engine::Node* slot(int index) const;
    engine::Timeline* timeline() const { return timeline_.get(); }
    // The journal entries that hold the rewards until they are taken (0 once handed on).
    int coinClaimEntry() const { return coinClaim_ ? coinClaim_->entry() : 0; }
    int itemClaimEntry(int index) const;

private:
    void open();
    void take();
    void revealSlot(int index);
    void addOpeningEffect();

    bool opened = false;
    // Set while the button may act: from its showing until its release.
    bool ready_ = false;
    bool taken_ = false;
    std::array<Reward, kSlots> rewards_{};
    engine::Node* root_ = nullptr;
    engine::Ref<engine::Timeline> timeline_;
    engine::Button* button_ = nullptr;
    engine::Text* label_ = nullptr;
    engine::Node* holder_ = nullptr;
    engine::Ref<engine::SkeletonAnimation> chest_;
    std::array<engine::Node*, kSlots> slots_{};
    std::array<engine::Node*, kSlots> effectHolders_{};
    engine::Ref<PendingRewardNode> coinClaim_;
    std::array<engine::Ref<PendingRewardNode>, kSlots> itemClaims_{};
};
