#pragma once
// The dream-dash dice event. For now its state: the dice, which the inventory routes here as
// GameItem 21, the pieces, the clock, the auto-popup gate, the start of a new run, the board cycle,
// the timed gift's clock, the free-dice gift and the screen the event opens with.
#include <cstdint>

#include "engine/node.h"

class DreamDashBoard : public engine::Layer {
public:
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
};
