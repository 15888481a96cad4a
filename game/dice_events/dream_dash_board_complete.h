#pragma once
// The popup of a completed dream-dash board: the board's coin prize counted up, then its gold stars
// merged into it, and the collect that flies the coins and hands over to the level layer. The board
// screen completes the board (advanced, its prize claimed in the journal) in the frame of the roll
// that reaches the third stage; the popup only shows it and flies the claimed coins.
#include "engine/node.h"
#include "engine/object.h"
#include "engine/widgets.h"
#include "game/dice_events/dream_dash_board_popup.h"
#include "game/services/reward_journal.h"

class DreamDashBoardComplete : public DreamDashBoardPopup {
public:
    static constexpr const char* kNodeName = "DreamDashBoardComplete";
    static constexpr int kLayoutId = 351;
    static constexpr int kTag = 6;
    static constexpr int kOpenTo = 43;
    static constexpr int kMergeTo = 168;
    static constexpr int kCloseFrom = 262;
    static constexpr int kCloseTo = 284;
    static constexpr float kTickSeconds = 0.04f;
    static constexpr float kTickSoundSeconds = 0.06f;
    static constexpr float kMergeFlipDelay = 0.4f;
    static constexpr float kPrizeRiseDelay = 0.83333f;
    static constexpr float kBonusDelay = 0.7f;
    static constexpr float kEffectsDelay = 1.0f;
    static constexpr float kSettleDelay = 1.2f;
    static constexpr float kEnableDelay = 0.5f;
    static constexpr float kHandOverDelay = 2.5f;
    static constexpr float kGoneDelay = 0.36667f;

    // A completed board: which, its gold stars, the coins it pays and their claim.
    struct Completion {
        int board = 0;
        int goldStars = 0;
        int prize = 0;
        engine::Ref<PendingRewardNode> claim;
    };
    // The popup on the board: the one open, or a new one for the completion.
    static DreamDashBoardComplete* show(engine::Node* board, const Completion& done);

    static DreamDashBoardComplete* create() { return engine::makeObject<DreamDashBoardComplete>(); }
    bool init() override;
    const char* typeName() const override { return "DreamDashBoardComplete"; }
    void onButtonTouch(engine::Widget* sender, engine::TouchEventType type);
    // One step of the count-up (run every 0.04 s while it counts).
    void tickPrizeCount(float dt);

    int prize() const { return prize_; }
    bool isCounting() const { return counting_; }
    bool isMerged() const { return merged_; }
    engine::Button* collectButton() const { return collect_; }
    engine::TextBMFont* prizeLabel() const { return prizeLabel_; }
    engine::Node* bonusNode() const { return bonus_; }

private:
    void start(const Completion& done);
    void merge();
    void collect();

    engine::Button* collect_ = nullptr;
    engine::Node* prizeNode_ = nullptr;
    engine::Node* bonus_ = nullptr;
    engine::TextBMFont* prizeLabel_ = nullptr;
    engine::TextBMFont* bonusLabel_ = nullptr;
    engine::Node* effects_ = nullptr;
    engine::Ref<PendingRewardNode> claim_;
    int board_ = 0;
    int goldStars_ = 0;
    int total_ = 0;
    int prize_ = 0;
    int shown_ = 0;
    float tickAccum_ = 0;
    bool counting_ = false;
    bool tickSound_ = false;
    bool merged_ = false;
    bool started_ = false;
};
