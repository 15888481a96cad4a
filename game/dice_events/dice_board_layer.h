#pragma once
// The dice board event with cash and buildings: a ring of 24 cells walked by a token with two dice,
// board cash earned on the way, and twelve buildings bought with it in order; the twelfth pays the
// board prize and the board starts over.
//
// Its state lives in the settings store and in static members (the dice, which the inventory routes
// here as GameItem 17, the pieces, the counts, the clock, the auto-popup gate, the start of a run).
// A roll, a build and the collect are decided and stored in the frame of their press (the throw, the
// token's cell, the cash of every step and of the landing, the landing's coins or item through the
// reward journal); the dice, the jumps and the flights only show it.
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/node.h"
#include "engine/object.h"
#include "engine/timeline.h"
#include "engine/widgets.h"

#include "game/services/reward_journal.h"

class DiceBoardLayer;

namespace engine {
class SkeletonAnimation;
}  // namespace engine

// What the board passes to its roll button, no-dice panel and build panel.
enum BuildCashBoardStatus : int {
    kBoardStatusEnter = 0,
    kBoardStatusLeave = 1,
    kBoardStatusHold = 2,
    kBoardStatusIdle = 3,
};

// A roll as its press decided it.
struct DiceBoardRoll {
    int faceA = 1;  // 1..6
    int faceB = 1;
    int from = 0;
    // Every cell the token reaches, in order, and the cash each of those steps pays.
    std::vector<int> path;
    std::vector<int> stepCash;
    bool plane = false;      // the first walk ended on cell 6: twelve more steps
    int landing = 0;         // where the token rests
    int randomKind = -1;     // cells 3 and 14: 0 cash 8000, 1 one die, 2 extra coins 5000
    int dieOneX = 0, dieOneY = 0, dieTwoX = 0, dieTwoY = 0;
};

// The reward after a building, journaled at the build's press; the popup that shows it credits it.
struct DiceBoardBuildReward {
    int booster = 0;  // GameItem 0..5
    engine::Ref<PendingRewardNode> coins;
    engine::Ref<PendingRewardNode> boosterClaim;
    engine::Ref<PendingRewardNode> die;
};

class DiceBoardLayer : public engine::Layer {
public:
    static constexpr int kStartDice = 3;
    static constexpr const char* kEndTimeKey = "monopoly_endTime";
    static constexpr int kWindowSeconds = 432000;
    static constexpr const char* kDiceKey = "monopoly_dice_count";
    static constexpr const char* kPiecesKey = "monopoly_ticket";
    static constexpr const char* kCashKey = "monopoly_cash_count";
    static constexpr const char* kExtraCoinsKey = "monopoly_extra_coin";
    static constexpr const char* kFinishKey = "monopoly_finish_count";
    static constexpr const char* kTokenKey = "monopoly_user_pos";
    static constexpr const char* kShownKey = "monopoly_showtime";
    static constexpr int kShowIntervalSeconds = 720;
    // The window's first 172814 s show the board by themselves.
    static constexpr int kFreshSeconds = 172815;
    static constexpr int kPiecesForDice = 12;
    static constexpr int kBuildingCount = 12;
    static constexpr int kCellCount = 24;
    static constexpr int kMinLevel = 29;
    static constexpr int buildCost[kBuildingCount] = {3000,  8000,  8000,  8000,  10000, 10000,
                                                      10000, 13000, 13000, 13000, 18000, 25000};

    // "monopoly_dice_count" = max(0, count + n); posts nothing.
    static void addDice(int n);
    // "monopoly_dice_count" (default 3), never negative.
    static int diceCount();
    // Pieces are not clamped when added; stored counts read within their ranges.
    static int pieceCount();
    static void addPieces(int n);
    static int cashCount();
    static int extraCoins();
    static int buildingsDone();
    static int tokenCell();

    // Seconds until the stored end, or -1 when it has passed or lies more than one window ahead.
    static int secondsLeft();
    // From level 29 while the end lies 0..432000 s ahead.
    static bool isActive();
    // A new run: token, buildings, extra coins and cash back to 0; at least 3 dice; pieces carry over.
    static void startRound();
    // The auto-popup gate: within the window's first 172814 s, or open with exactly 12 pieces, and
    // last shown over 720 s ago.
    static bool shouldAutoShow();
    static void markShown();
    // The end time as last read or set; -1 until first needed. The activity schedule sets it when it
    // opens a window.
    static int32_t endTime;

    // --- the screen
    // The icon opens the board under the same name: one board is ever open.
    static constexpr const char* kNodeName = "layerMonopoly";
    static constexpr int kLayoutId = 2126;
    static constexpr int kChainStep = 17;
    static constexpr int kCashCellReward = 3000;
    static constexpr int kBoardPrize = 40000;
    static constexpr int kStepCashBase = 185;
    static constexpr int kPlaneSteps = 12;
    static constexpr int kPlaneCell = 6;
    static constexpr float kStepSeconds = 0.23f;
    // From the press to the first jump: die two starts 0.04 s after die one and the walk 1.3 s later.
    static constexpr float kWalkDelaySeconds = 1.34f;
    static constexpr float kPlaneWalkSeconds = 1.5667f + 0.6167f;
    static constexpr float kBuildShowSeconds = 0.25f;
    static constexpr float kBuildStandSeconds = 1.8333f;
    static constexpr float kCloseSeconds = 0.78333f;

    // Tags of the buttons.
    static constexpr int kTagHelp = 0;
    static constexpr int kTagClose = 1;
    static constexpr int kTagRoll = 2;
    static constexpr int kTagPlay = 3;
    static constexpr int kTagBuild = 4;
    static constexpr int kTagCollect = 5;

    // What the board's popups plug in (the help, the gift box, the three-item reward); without one
    // the board goes on as if it had closed, crediting a reward at once.
    static inline std::function<bool(DiceBoardLayer&)> openHelp;
    static inline std::function<bool(DiceBoardLayer&)> openGiftBox;
    static inline std::function<bool(DiceBoardLayer&, DiceBoardBuildReward&)> openBuildReward;
    // The name ids of the popups' layouts: read when the board opens, in its own heavy frame, so that a
    // popup's first showing in the middle of play costs no parse.
    static inline std::vector<int> popupLayoutIds;

    // Decides a roll with the state as it stands and stores all it changes: one die spent, the token's
    // landing cell, the cash of every step and of the landing, the random reward of cells 3 and 14, and
    // the landing's coins or item in the reward journal (the claims are handed back, to fly). False, and
    // nothing changed, without dice.
    static bool decideRoll(DiceBoardRoll& out, std::vector<engine::Ref<PendingRewardNode>>* claims);
    // Buys the next building: cash paid and the count raised; the reward drawn and journaled. False,
    // and nothing changed, on a complete board or with too little cash.
    static bool decideBuild(DiceBoardBuildReward* reward);
    // The price of the next building, or 0 on a complete board.
    static int nextBuildCost();
    static bool boardComplete() { return buildingsDone() >= kBuildingCount; }
    // Turns whole dozens of pieces into three dice each.
    static void convertPieces();

    static DiceBoardLayer* create() { return engine::makeObject<DiceBoardLayer>(); }
    bool init() override;
    ~DiceBoardLayer() override;
    const char* typeName() const override { return "DiceBoardLayer"; }

    void onButtonTouch(engine::Widget* sender, engine::TouchEventType type);
    void refresh();
    void refreshDiceLabel();
    void refreshRollState();
    void addCash(int n);
    void addExtraCoins(int n);
    void updateBuildPanel(int status);
    void animateRollButton(int status);
    void animateNoDicePanel(int status);
    void showBoardComplete();
    // The gift box and the three-item reward call this when they close.
    void afterReward();
    void updateCountdown();

    // For tests and the scripted player.
    bool isWalking() const { return walking_; }
    bool isBuilding() const { return building_; }
    bool isClosing() const { return closing_; }
    // A random reward, the gift box or the three-item reward is on top.
    bool isRewardOpen() const { return rewardOpen_; }
    int shownCell() const { return shownCell_; }
    int shownCash() const { return shownCash_; }
    int stepsLeft() const { return stepsLeft_; }
    const DiceBoardRoll& lastRoll() const { return roll_; }
    engine::Node* root() const { return root_; }
    engine::Timeline* timeline() const { return timeline_.get(); }
    engine::Node* token() const { return token_; }
    engine::Node* cell(int i) const { return i >= 0 && i < kCellCount ? cells_[static_cast<std::size_t>(i)] : nullptr; }
    engine::Node* building(int i) const {
        return i >= 0 && i < kBuildingCount ? buildings_[static_cast<std::size_t>(i)] : nullptr;
    }
    engine::Node* spot(int i) const { return i >= 0 && i < kBuildingCount ? spots_[static_cast<std::size_t>(i)] : nullptr; }
    engine::Button* rollButton() const { return rollButton_; }
    engine::Button* closeButton() const { return closeButton_; }
    engine::Button* helpButton() const { return helpButton_; }
    engine::Button* playButton() const { return playButton_; }
    engine::Node* noDicePanel() const { return noDicePanel_; }
    engine::Node* buildPanel() const { return buildPanel_; }
    engine::Button* buildButton() const { return buildButton_; }
    engine::Text* costLabel() const { return costLabel_; }
    engine::Text* cashLabel() const { return cashLabel_; }
    engine::Text* extraLabel() const { return extraLabel_; }
    engine::Text* diceLabel() const { return diceLabel_; }
    engine::Text* countdownLabel() const { return countdown_; }
    engine::Text* piecesLabel() const { return piecesLabel_; }
    engine::LoadingBar* piecesBar() const { return piecesBar_; }
    engine::Node* completePanel() const { return complete_; }
    engine::Button* collectButton() const { return collectButton_; }
    engine::Text* prizeLabel() const { return prizeLabel_; }
    engine::Node* randomReward() const { return random_; }
    engine::SkeletonAnimation* die(int i) const { return dice_[static_cast<std::size_t>(i & 1)]; }
    bool rollButtonShown() const;
    bool noDicePanelShown() const;
    bool buildPanelShown() const;

private:
    bool findChildren();
    void bindButton(engine::Button* button, int tag);
    void roll();
    void walk();
    void land();
    void showPlane();
    void showRandomReward();
    void build();
    void collect();
    void close();
    void showLanding(int cell);
    void placeToken(int cell);

    engine::Node* root_ = nullptr;
    engine::Ref<engine::Timeline> timeline_;
    engine::Node* holder_ = nullptr;
    engine::Node* buildingHolder_ = nullptr;
    engine::Node* spotHolder_ = nullptr;
    std::array<engine::Node*, kCellCount> cells_{};
    std::array<engine::Node*, kBuildingCount> buildings_{};
    std::array<engine::Node*, kBuildingCount> spots_{};
    engine::Node* token_ = nullptr;
    engine::Ref<engine::Timeline> tokenTimeline_;
    engine::Node* diceHolder_ = nullptr;
    std::array<engine::SkeletonAnimation*, 2> dice_{};
    engine::Text* cashLabel_ = nullptr;
    engine::Text* extraLabel_ = nullptr;
    engine::Text* extraTitle_ = nullptr;
    engine::Text* diceLabel_ = nullptr;
    engine::Button* rollButton_ = nullptr;
    engine::Text* rollText_ = nullptr;
    engine::Ref<engine::Timeline> rollTimeline_;
    engine::Node* noDicePanel_ = nullptr;
    engine::Ref<engine::Timeline> noDiceTimeline_;
    engine::Text* noDiceLabel_ = nullptr;
    engine::Button* playButton_ = nullptr;
    engine::Text* playText_ = nullptr;
    engine::LoadingBar* piecesBar_ = nullptr;
    engine::Text* piecesLabel_ = nullptr;
    engine::Button* helpButton_ = nullptr;
    engine::Button* closeButton_ = nullptr;
    engine::Text* countdown_ = nullptr;
    engine::Node* buildPanel_ = nullptr;
    engine::Ref<engine::Timeline> buildTimeline_;
    engine::Button* buildButton_ = nullptr;
    engine::Text* costLabel_ = nullptr;
    engine::Node* complete_ = nullptr;
    engine::Ref<engine::Timeline> completeTimeline_;
    engine::Button* collectButton_ = nullptr;
    engine::Text* prizeLabel_ = nullptr;
    engine::Node* random_ = nullptr;

    DiceBoardRoll roll_;
    std::vector<engine::Ref<PendingRewardNode>> claims_;
    DiceBoardBuildReward buildReward_;
    std::size_t step_ = 0;
    int stepsLeft_ = 0;
    int shownCell_ = 0;
    int shownCash_ = 0;
    int shownExtra_ = 0;
    int shownBuildings_ = 0;
    bool walking_ = false;
    bool building_ = false;
    bool collecting_ = false;
    bool closing_ = false;
    bool rewardOpen_ = false;
};

void registerDiceBoardLayer();
