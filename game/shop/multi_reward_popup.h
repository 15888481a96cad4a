#pragma once
// The popup that shows what a claim of the season pass or the monthly collection yields: one icon per
// item with its count, in one or two centred rows. A second after it is shown the icons fly one after
// the other to the top-left corner; when the last one lands the items are credited, the popup closes
// and an open season pass is redrawn.
//
// Every count is written to the reward journal when it is added (the claim's frame), so a popup removed
// before its last landing, or an app stopped during the flight, still credits it once.
#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "engine/geometry.h"
#include "engine/node.h"
#include "engine/object.h"
#include "engine/timeline.h"
#include "game/services/game_item.h"

class PendingRewardNode;

// How the open season pass (the popup's sibling of name id 1565) is redrawn after a grant. The pass
// sets it; while it is null the pass is not redrawn.
inline void (*refreshSeasonPass)(engine::Node* passLayer) = nullptr;

class MultiRewardPopup : public engine::Layer {
public:
    static constexpr int kItemCount = 44;
    static constexpr int kLayoutId = 1558;
    static constexpr int kSeasonPassNameId = 1565;
    static constexpr float kFlyDelay = 1.0f;
    static constexpr float kFlySeconds = 1.0f;
    static constexpr float kFlyStep = 0.1f;
    static constexpr float kRemoveDelay = 0.33333334f;
    static constexpr float kIconScale = 0.8f;
    static constexpr float kLandedScale = 0.3f;
    // Where the icons land, in world space; 160 higher on a tall screen.
    static constexpr engine::Vec2 kFlyTarget{50, 1175};
    static constexpr engine::Vec2 kTallFlyTarget{50, 1335};

    static MultiRewardPopup* create() { return engine::makeObject<MultiRewardPopup>(); }
    bool init() override;
    ~MultiRewardPopup() override;
    const char* typeName() const override { return "MultiRewardPopup"; }

    // counts[item] += n, claimed in the journal now; a count of 0 or less, or an unknown item, adds
    // nothing (logged).
    void addReward(GameItem item, int n);
    // Lays the icons out and starts the flight; once. With nothing added the popup removes itself; a
    // popup that has no parent to fly on credits at once.
    void show();
    void flyRewards();

    // Where the k-th of n icons stands in the items container.
    static engine::Vec2 iconPosition(int k, int n);
    int count(int item) const;
    bool hasRewards() const;
    bool isShown() const { return shown_; }
    bool isGranted() const { return granted_; }
    const std::vector<engine::Node*>& icons() const { return icons_; }
    // The copies stay held until the popup goes, so these never dangle.
    const std::vector<engine::Ref<engine::Node>>& flyingCopies() const { return flying_; }
    engine::Node* root() const { return root_; }
    engine::Node* itemsContainer() const { return items_; }
    engine::Timeline* timeline() const { return timeline_.get(); }

private:
    // Credits every claim, item by item in ascending order; once.
    void grant();
    void onLastArrival();

    std::array<int, kItemCount> counts_{};
    std::vector<std::pair<int, PendingRewardNode*>> claims_;
    std::vector<engine::Node*> icons_;
    std::vector<engine::Ref<engine::Node>> flying_;
    engine::Node* root_ = nullptr;
    engine::Node* items_ = nullptr;
    engine::Ref<engine::Timeline> timeline_;
    // Cleared when the popup goes, so a copy still in the air lands without calling back.
    std::shared_ptr<MultiRewardPopup*> self_;
    bool shown_ = false;
    bool granted_ = false;
};

// A claim's popup: made, filled with the (item, count) pairs and added to parent at z, then shown. With
// nothing to show nothing is added; when the popup cannot be made (or there is no parent) the rewards
// are credited at once, with a log line. Returns the popup, or null.
MultiRewardPopup* showMultiReward(engine::Node* parent, int z,
                                  const std::vector<std::pair<GameItem, int>>& rewards);
