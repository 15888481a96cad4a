#pragma once
// The dream-dash dice event. For now its state: the dice, which the inventory routes here as
// GameItem 21, the pieces, the clock, the auto-popup gate, the start of a new run, the board cycle,
// the timed gift's clock, the free-dice gift and the screen the event opens with.
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/node.h"
#include "engine/object.h"
#include "engine/timeline.h"
#include "engine/widgets.h"

namespace engine {
class SkeletonAnimation;
}  // namespace engine

class PendingRewardNode;
class DreamDashBoard;

// What the board's popups do; set by the code that builds them. Each may be left empty: a stage or the
// board's end then only logs, its prize is credited at once, a gift stays stored.
struct DreamDashBoardPopups {
    // In the roll's press: a stage (1 or 2) was reached; draw and journal its reward now.
    std::function<void(DreamDashBoard&, int stage)> stageReached;
    // When the roll's last money arrives.
    std::function<bool(DreamDashBoard&, int stage)> showStageReward;
    std::function<bool(DreamDashBoard&)> showBoardComplete;
    // In the press: the token will stop on a mystery gift or the timed gift; draw and journal now.
    std::function<void(DreamDashBoard&)> mysteryGiftLanded;
    std::function<void(DreamDashBoard&)> timedGiftLanded;
    // When the walk reaches them.
    std::function<void(DreamDashBoard&)> openMysteryGift;
    std::function<void(DreamDashBoard&)> openTimedGift;
    std::function<bool(DreamDashBoard&)> showFreeDiceGift;
    std::function<void(DreamDashBoard&)> showTip;
    std::function<void(DreamDashBoard&)> flyAirplane;
    // Tags 5, 6, 8 and 9, released while no roll runs.
    std::function<void(DreamDashBoard&, int tag)> onPopupButton;
    // The name ids of the popups' layouts: read when the board opens, in its own heavy frame, so that a
    // popup's first showing in the middle of play costs no parse.
    std::vector<int> layoutIds;
};

class DreamDashBoard : public engine::Layer {
public:
    // The screen: its node name on the map and its layout.
    static constexpr int kNameId = 2987;
    static constexpr int kLayoutId = 285;
    static constexpr int kShineLayoutId = 374;
    static constexpr int kTimedGiftLayoutId = 77;
    static constexpr int kMaxSlots = 16;
    static constexpr int kMoneyImages = 12;
    static constexpr int kTagClose = 1;
    static constexpr int kTagOffer = 2;
    static constexpr int kTagRoll = 3;
    static constexpr int kTagPlay = 4;
    static constexpr int kTagStageClaim = 5;
    static constexpr int kTagPrizeCollect = 6;
    static constexpr int kTagHelp = 7;
    static constexpr int kTagFreeDice = 8;
    static constexpr int kTagTip = 9;
    static constexpr float kWalkDelaySeconds = 1.5f;
    static constexpr float kStepSeconds = 0.2f;
    static constexpr float kCloseSeconds = 0.41667f;
    static constexpr int kFirstDie1 = 2;
    static constexpr int kFirstDie2 = 4;
    // Item kinds that only live on the board.
    static constexpr int kItemBagSmall = 25;
    static constexpr int kItemBagLarge = 26;
    static constexpr int kItemMysteryGift = 27;
    static constexpr int kItemTimedGift = 28;
    static constexpr int kItemCoins2000 = 24;
    static constexpr int kItemGoldStars = 22;
    static constexpr int kGoldStarsPerItem = 1500;
    static constexpr const char* kTimedGiftShownKey = "showGiftTime";
    static constexpr const char* kTimedGiftTakenKey = "getGiftTime";
    static constexpr const char* kTimedGiftCellKey = "timeGiftPos";
    static constexpr const char* kToolPrefix = "show_dash_tool_";
    static constexpr const char* kFirstThrowKey = "firstDashTool";
    static constexpr const char* kGuideKey = "showDreamDashGuide";
    static constexpr const char* kRollGuideTimesKey = "showDiceGuideTimes";

    // What a press decided: the throw, the cells, each step's money and the landing.
    struct Roll {
        int die1 = 0;
        int die2 = 0;
        int startCell = 0;
        int endCell = 0;
        int landingId = 0;
        std::vector<int> stepMoney;
        int slot = -1;
        int item = -1;
        int bagMoney = 0;
        bool giftTaken = false;
        // The timed gift's clock restarted at this walk's end: a gift is laid on its stored cell.
        bool placeGift = false;
        // 0: none; 1, 2: a stage reward; 3: the board is complete.
        int stage = 0;
        bool first = false;
    };

    static DreamDashBoard* create() { return engine::makeObject<DreamDashBoard>(); }
    bool init() override;
    ~DreamDashBoard() override;
    const char* typeName() const override { return "DreamDashBoard"; }
    static DreamDashBoardPopups& popups();

    void resetRuntime();
    void showBoard();
    void setUpItems();
    void onButtonTouch(engine::Widget* sender, engine::TouchEventType type);
    // The roll: decided and stored now, then shown. False when nothing was thrown.
    bool roll();
    void updateCountdown();
    void refreshDiceCount();
    void showFreeDiceGift();
    void close();

    // The screen's parts and state, for the popups and the scripted player.
    engine::Node* root() const { return root_; }
    engine::Node* panel() const { return panel_; }
    engine::Timeline* timeline() const { return timeline_.get(); }
    engine::Button* rollButton() const { return rollButton_; }
    engine::Button* closeButton() const { return closeButton_; }
    engine::Button* offerButton() const { return offerButton_; }
    engine::Button* helpButton() const { return helpButton_; }
    engine::Button* playButton() const { return playButton_; }
    engine::Node* noDicePanel() const { return noDicePanel_; }
    engine::Node* token() const { return token_; }
    engine::Node* itemContainer() const { return itemContainer_; }
    engine::Node* tipPanel() const { return tipPanel_; }
    engine::Node* airplaneBanner() const { return banner_; }
    engine::LoadingBar* moneyBar() const { return moneyBar_; }
    engine::Text* diceLabel() const { return diceLabel_; }
    engine::Text* countdownLabel() const { return countdown_; }
    engine::Text* goldStarLabel() const { return goldStarLabel_; }
    engine::Text* prizeLabel() const { return prizeLabel_; }
    engine::Text* stageMarkLabel(int s) const;
    engine::Node* itemIcon(int slot) const;
    engine::SkeletonAnimation* die(int n) const { return n == 1 ? dice_[0] : n == 2 ? dice_[1] : nullptr; }
    engine::SkeletonAnimation* hand() const { return hand_; }
    engine::SkeletonAnimation* airplane() const { return airplane_; }
    engine::Node* diceIcon() const { return diceIcon_; }
    engine::Node* timedGiftIcon() const { return giftIcon_; }
    // A walk or its money flights are running; every button waits.
    bool isBusy() const { return busy_; }
    bool isClosing() const { return closing_; }
    int board() const { return board_; }
    int arrowCell() const { return arrowCell_; }
    int stage() const { return stage_; }
    int itemType(int slot) const;
    int itemCell(int slot) const;
    int slotCount() const;
    bool giftReady() const { return giftReady_; }
    int shownGoldStars() const { return goldStars_; }
    void setShownGoldStars(int stars);
    void pulseGoldStars();
    const Roll& lastRoll() const { return roll_; }
    // The board-complete prize decided in the press: the coins, and their journal entry (null once
    // credited).
    int prize() const { return prize_; }
    int completedBoard() const { return completedBoard_; }
    PendingRewardNode* prizeClaim() const { return prizeClaim_; }
    void releasePrizeClaim() { prizeClaim_ = nullptr; }
    // The board's cells in design space (both tables are the same for every board).
    static engine::Vec2 tokenPosition(int cell);
    static engine::Vec2 itemPosition(int cellId);
    // Dealt item slots and cells of a board.
    static int dealtCount(int board);
    static int dealtCell(int board, int slot);
    static constexpr int kStartDice = 3;
    static constexpr const char* kEndTimeKey = "dream_endTime";
    static constexpr int kWindowSeconds = 432000;
    static constexpr const char* kDiceKey = "dice_count";
    static constexpr const char* kPiecesKey = "dream_ticket";
    static constexpr const char* kShownKey = "dream_showtime";
    static constexpr const char* kCycleKey = "dice_index";
    static constexpr const char* kBoardKeyPrefix = "dice_level_";
    static constexpr const char* kLastBoardKey = "dice_level_old";
    static constexpr const char* kUnlockKey = "showDiceLevelAni";
    static constexpr const char* kAllBoardsKey = "bCompleteAllBoards";
    static constexpr const char* kDealtKey = "initDeamData";
    static constexpr const char* kTokenKey = "m_arrowIndex";
    static constexpr const char* kMoneyKey = "collect_money";
    static constexpr const char* kStagesKey = "show_reward_times";
    static constexpr const char* kGoldStarsPrefix = "gold_star_";
    static constexpr const char* kToolCellPrefix = "show_dash_tool_pos_";
    static constexpr const char* kGiftEndKey = "giftTime_endTime";
    static constexpr const char* kLevelGuideKey = "showDreamDashLevelGuide";
    static constexpr const char* kLastBuyGiftKey = "intervalFirstBuyTime";
    static constexpr const char* kLastBoardShowKey = "intervalTime";
    // The free dice earned and not claimed yet (0: none).
    static constexpr const char* kFreeDiceKey = "dream_free_dice";
    static constexpr int kShowIntervalSeconds = 1020;
    static constexpr int kFreshSeconds = 15;
    static constexpr int kPiecesForDice = 12;
    static constexpr int kDicePerPieces = 3;
    static constexpr int kBoardCount = 5;
    static constexpr int kCellCount = 30;
    static constexpr int kMaxStages = 2;
    static constexpr int kGiftSeconds = 600;
    // The timed gift is placed from this level on.
    static constexpr int kGiftMinLevel = 31;
    // The free-dice gift: after a purchase (at most once in a day) and after two days away.
    static constexpr int kPurchaseGiftDice = 5;
    static constexpr int kReturnGiftDice = 1;
    static constexpr int kPurchaseGiftSeconds = 86399;
    static constexpr int kReturnGiftSeconds = 172799;
    // The coins of a completed cycle of five boards.
    static constexpr int kAllBoardsPrize = 60000;
    // Money per stage of a board, and the coin prize of a completed board.
    static constexpr int moneyData[kBoardCount] = {800, 900, 1000, 1200, 1500};
    static constexpr int moneyTotalData[kBoardCount] = {12000, 15000, 18000, 21000, 25000};

    // "dice_count" = max(0, count + n), then posts "add_dice_num".
    static void addDice(int n);
    // "dice_count" (default 3), never negative.
    static int diceCount();
    static void setDiceCount(int n);
    // "dream_ticket", never negative.
    static int pieceCount();
    // Adds pieces (a won level's); they may pass 12 until the board converts them.
    static void addPieces(int n);
    // Every 12 pieces become 3 dice; the rest stay. The board runs it when it is made.
    static void convertPieces();
    // The dice as the icon and the level-complete panel count them: those the pieces are worth and
    // those held.
    static int badgeDice();
    static int badgeDiceOf(int pieces);

    // Seconds until the stored end, or -1 when it has passed or lies more than one window ahead.
    static int secondsLeft();
    // A new run: the token, the stages, the first board of cycle 1, 3 dice, no pieces or money, the
    // timed gift 600 s away; guides and the interval keys stay.
    static void startRound();
    // The auto-popup gate: just opened, or open with exactly 12 pieces, and last shown over 1020 s ago.
    static bool shouldAutoShow();
    // "dream_showtime" = now; markShownIfNever only while it is 0.
    static void markShown();
    static void markShownIfNever();
    // The screen the chain and the icon open: the board once the level layer's guide was seen, the
    // level layer before. True when that screen is on the map afterwards.
    static bool showEntryLayer();

    // The board cycle: the cycle (from 1), its current board 0..4, the board completed last 0..4.
    static int cycle();
    static int currentBoard();
    static int lastBoard();
    // The board completed: money and dealt items cleared, the unlock to play, the next board (after
    // the fifth, the first board of the next cycle and the all-boards prize due). Returns the board
    // that was completed.
    static int advanceBoard();
    // The level layer's unlock of the current board is still to be played; clearing marks it played.
    static bool unlockPending();
    static void clearUnlockPending();
    // Whether the five boards of a cycle were completed and their prize is still to pay.
    static bool allBoardsPrizeDue();
    // Pays the all-boards prize once, in the frame the flag clears: the coins paid, 0 when none was due.
    static int claimAllBoardsPrize();
    // The level layer's guide was shown.
    static bool levelGuideShown();
    static void setLevelGuideShown();

    // The token's cell 0..29, the stages reached on the board 0..2, the board's money, the gold stars
    // of a board, the cell 0..30 of item slot k.
    static int tokenCell();
    static int stagesReached();
    static int collectedMoney();
    static int goldStars(int board);
    static int toolCell(int slot);

    // The timed gift's clock: -1 below level 31 or while it rests after expiring, else the seconds
    // left; exactly 600 when it has just restarted (the board places a new gift only then).
    static int giftSecondsLeft();

    // The free-dice gift: stored when earned, shown by the board, paid once by its claim. A purchase's
    // 5 dice are kept over a return's 1 while one waits.
    static void earnFreeDice(int dice);
    static int pendingFreeDice();
    // Adds the waiting dice and clears the gift in one frame; the dice paid, 0 when none waited.
    static int claimFreeDice();
    // The purchase popup's close: the 5-dice gift when the last one lies more than a day back. True
    // when earned.
    static bool earnPurchaseGift();
    // The board's show: the 1-die gift when it was last shown more than two days back; the show is
    // noted either way. True when earned.
    static bool earnReturnGift();

    // The end time as last read or set; -1 until first needed. The activity schedule sets it when it
    // opens a window.
    static int32_t endTime;

private:
    bool findChildren();
    void bind(engine::Button* button, int tag);
    void decideLanding(Roll& r);
    void decideStage(Roll& r);
    void walk();
    void flyStepMoney(int amount);
    void onMoneyArrived(int amount);
    void endWalk();
    void showLanding();
    void flyBag();
    void placeTimedGift();
    void swapRollPanel(bool rollBack);
    void showRollHint();
    void refreshCounters();
    void drawMoneyBar(int money);
    void placeToken(int cell);
    void bob();
    void endRollDisplay();
    void throwDice(int face1, int face2, int sum);
    void animateDiceIcon(int variant);
    void addSkeletons();

    engine::Node* root_ = nullptr;
    engine::Ref<engine::Timeline> timeline_;
    engine::Node* panel_ = nullptr;
    engine::Text* title_ = nullptr;
    engine::Text* prizeLabel_ = nullptr;
    engine::Text* goldStarLabel_ = nullptr;
    engine::Text* countdown_ = nullptr;
    engine::Node* closeRow_ = nullptr;
    engine::Button* closeButton_ = nullptr;
    engine::Button* offerButton_ = nullptr;
    engine::Text* offerLabel_ = nullptr;
    engine::Button* rollButton_ = nullptr;
    engine::Node* diceIcon_ = nullptr;
    engine::Text* diceLabel_ = nullptr;
    engine::Node* hintBubble_ = nullptr;
    engine::Text* hintBubbleLabel_ = nullptr;
    engine::Node* noDicePanel_ = nullptr;
    engine::Button* playButton_ = nullptr;
    engine::Text* playLabel_ = nullptr;
    engine::Text* noDiceLabel_ = nullptr;
    engine::LoadingBar* pieceBar_ = nullptr;
    engine::Text* pieceLabel_ = nullptr;
    engine::Button* helpButton_ = nullptr;
    engine::Node* moneyPanel_ = nullptr;
    engine::LoadingBar* moneyBar_ = nullptr;
    engine::Node* moneyGlow_ = nullptr;
    std::array<engine::Text*, 3> stageLabels_{};
    engine::Node* token_ = nullptr;
    std::array<engine::Node*, kMoneyImages> moneyImages_{};
    engine::Node* itemContainer_ = nullptr;
    std::array<engine::Node*, kBoardCount> pictures_{};
    std::array<engine::Node*, kBoardCount> maps_{};
    std::array<engine::Node*, kBoardCount> boardNodes_{};
    std::array<std::array<engine::Node*, 4>, kBoardCount> markers_{};
    engine::Node* hintPanel_ = nullptr;
    engine::Text* hintLabel_ = nullptr;
    engine::Node* tipPanel_ = nullptr;
    engine::Node* banner_ = nullptr;
    engine::Node* shineHolder_ = nullptr;
    engine::Node* giftIcon_ = nullptr;
    engine::Text* giftLabel_ = nullptr;
    std::array<engine::SkeletonAnimation*, 2> dice_{};
    engine::SkeletonAnimation* hand_ = nullptr;
    engine::SkeletonAnimation* airplane_ = nullptr;

    std::array<int, kMaxSlots> itemType_{};
    std::array<int, kMaxSlots> itemCell_{};
    std::array<engine::Node*, kMaxSlots> icons_{};
    int board_ = 0;
    int cycle_ = 1;
    int arrowCell_ = 0;
    int shownCell_ = 0;
    int stepsLeft_ = 0;
    int pendingMoney_ = 0;
    int shownMoney_ = 0;
    int stage_ = 0;
    int goldStars_ = 0;
    int prize_ = 0;
    int completedBoard_ = -1;
    bool busy_ = false;
    bool firstThrow_ = false;
    bool giftReady_ = false;
    bool closing_ = false;
    Roll roll_;
    // The landing's reward, journaled in the press and flown when the walk ends.
    PendingRewardNode* landingClaim_ = nullptr;
    PendingRewardNode* prizeClaim_ = nullptr;
};

// The board's row in the map's layer switch (ELayers 1).
void registerDreamDashBoardLayer();
