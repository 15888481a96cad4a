#pragma once
// The map's entry icon of one villa: a bar and a label of the furniture built, a badge with the pieces
// the player can pay for now, and a tap that opens the villa. When the last piece is built it hands
// out the villa gift and reloads the map.
#include <array>
#include <vector>

#include "engine/geometry.h"
#include "engine/node.h"
#include "engine/object.h"
#include "engine/timeline.h"
#include "engine/widgets.h"
#include "game/services/game_item.h"

class PendingRewardNode;

class VillaIcon : public engine::Node {
public:
    static constexpr int kTimelineId = 206;
    static constexpr int kTouchAreaId = 10;
    static constexpr int kProgressLabelId = 208;
    static constexpr int kBarId = 134;
    static constexpr int kBadgeId = 210;
    static constexpr int kTitleTextId = 292;
    static constexpr const char* kCollectKeyPrefix = "villaCollectTimes_";
    static constexpr const char* kShowViewNotification = "show_villa_view";
    // Completion steps per villa: the first goal is the villa's pieces, then no further goal (-1).
    static constexpr int kSteps = 4;
    static constexpr float kCollectDelaySeconds = 1.3f;
    static constexpr float kBarSeconds = 0.3f;
    static constexpr float kGiftSequenceDelaySeconds = 0.5f;
    static constexpr float kFirstVillaGiftDelaySeconds = 1.2f;
    static constexpr float kGiftDelaySeconds = 0.5f;
    static constexpr float kReloadDelaySeconds = 5.4f;
    static constexpr float kReloadFadeSeconds = 0.6f;

    // Set when one of the villas 0 to 3 is completed; the villa screen reads it.
    static inline bool bShowVillaGift = false;
    static void resetStatics() { bShowVillaGift = false; }

    struct Reward {
        GameItem item = kItemCoins;
        int count = 0;
    };

    static VillaIcon* create() { return engine::makeObject<VillaIcon>(); }
    ~VillaIcon() override;
    const char* typeName() const override { return "VillaIcon"; }

    // Binds the icon's widgets under root for the villa, adds the node to parent and draws it without
    // animation; false (logged) when root lacks them.
    bool attach(engine::Node* root, int villa, engine::Node* parent);
    // Lets go of the touch area before another icon takes the node.
    void detach();
    // Redraws; animated moves the bar in 0.3 s and may run the villa's completion.
    void refresh(bool animated);
    // The villa screen spent stars on furniture: 1.3 s later the icon redraws with animation.
    void collectStars(engine::Vec2 point);
    // The pieces the player can pay for now in the villa being furnished.
    static int canBuildCount();
    // The goal of a completion step: the villa's pieces at step 0, -1 (none) after.
    static int goalOf(int villa, int step);
    // The completion steps of the villa already celebrated, within 0..3.
    static int collectTimes(int villa);

    int villa() const { return villa_; }
    engine::Button* touchArea() const { return touchArea_.get(); }
    engine::LoadingBar* bar() const { return bar_; }
    engine::Text* progressLabel() const { return progressLabel_; }
    engine::Node* badge() const { return badge_; }
    engine::Text* badgeLabel() const { return badgeLabel_; }

private:
    void onTouch(engine::Widget* sender, engine::TouchEventType type);
    // The gift of a completed villa: claimed in the journal at once, shown and credited later.
    void claimGift(int built);
    void runGiftSequence(int built);
    void presentGift(engine::Node* holder);

    int villa_ = 0;
    engine::Ref<engine::Button> touchArea_;
    engine::Text* title_ = nullptr;
    engine::LoadingBar* bar_ = nullptr;
    engine::Text* progressLabel_ = nullptr;
    engine::Node* badge_ = nullptr;
    engine::Text* badgeLabel_ = nullptr;
    // The claimed gift, held under the icon until it is shown; credited if the icon goes first.
    engine::Node* giftHolder_ = nullptr;
    std::vector<Reward> gift_;
};
