#pragma once
// The popup that opens on the main map once a free-coins video has been watched: it takes a chance,
// shows the three prizes of the current offer and flies them to the coin counter, which credits them.
// The prizes are claimed in the reward journal when the popup is made, so a popup or flight cut short
// still pays them, once. It has no button and removes itself after 1.8333 s.
#include <array>

#include "engine/node.h"
#include "engine/object.h"
#include "engine/timeline.h"
#include "game/map/layer_free_coins.h"
#include "game/services/game_item.h"
#include "game/services/reward_journal.h"

class LayerFreeCoinsReward : public engine::Layer {
public:
    static constexpr const char* kNodeName = LayerFreeCoins::kRewardNodeName;
    static constexpr int kLayoutId = 785;
    static constexpr int kContentId = 3;
    static constexpr int kPanelId = 4;
    static constexpr int kMessageId = 6;
    static constexpr int kTitleId = 8;
    static constexpr int kSlotPrefixId = 792;
    static constexpr int kMessageTextId = 27;
    static constexpr int kTitleTextId = 26;
    static constexpr float kFlyDelay = 1.5f;
    static constexpr float kRemoveDelay = 0.33333334f;
    static constexpr float kEffectScale = 0.8f;
    static constexpr float kIconScale = 0.6f;

    static LayerFreeCoinsReward* create() { return engine::makeObject<LayerFreeCoinsReward>(); }
    bool init() override;
    const char* typeName() const override { return "LayerFreeCoinsReward"; }
    // The prizes of a watched video that no map could show (its screen went with a scene change, or
    // the popup could not be made): a chance is taken and the current offer credited at once.
    static void creditWithoutPopup();

    struct Prize {
        GameItem item = kItemCoins;
        int count = 0;
    };
    const Prize& prize(int i) const;
    // The slot a prize is shown in (i = 0..2).
    engine::Node* slot(int i) const;
    // The journal entry of a prize until its flight takes it; 0 after.
    int claimEntry(int i) const;
    engine::Timeline* timeline() const { return timeline_.get(); }

private:
    void flyOut();

    engine::Ref<engine::Timeline> timeline_;
    std::array<Prize, LayerFreeCoins::kSlots> prizes_{};
    std::array<engine::Node*, LayerFreeCoins::kSlots> slots_{};
    std::array<engine::Ref<PendingRewardNode>, LayerFreeCoins::kSlots> claims_{};
};
