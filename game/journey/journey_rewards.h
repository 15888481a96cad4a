#pragma once
// The chest a chest cell of the journey opens, and the prize at the end of the track.
//
// The chest decides its prize when it opens and stores it then (the item in the reward journal, a
// balloon's move on the board), so a board or chest that goes before the hand-out loses nothing. The
// end prize is written to the journal and the track started over in the frame of the claim; the coin
// burst and the restart popup only show it.
#include <array>

#include "engine/node.h"
#include "engine/widgets.h"
#include "game/minigames/event_popup.h"
#include "game/services/game_item.h"

class JourneyBoardView;
class PendingRewardNode;

class LayerAsiaJourneyChestOpen : public EventPopup {
public:
    static constexpr int kLayoutId = 1275;
    static constexpr int kPrizeCount = 9;
    static constexpr std::array<int, kPrizeCount> prizeItems{
        kItemLightning, kItemPreLevel6, kItemJourneyDice, kItemShuffle,   kItemJourneyCoins,
        kItemJourneyBalloon, kItemJourneyCoins, kItemPreLevel5, kItemJourneyCoins};
    static constexpr std::array<int, kPrizeCount> prizeCounts{2, 2, 2, 1, 2000, 1, 3000, 2, 5000};
    static constexpr int kBalloonPrize = 5;
    static constexpr int kDicePrize = 2;
    // A balloon needs room for at least this many cells ahead of the token.
    static constexpr int kBalloonMinOffset = 10;

    static LayerAsiaJourneyChestOpen* create() { return engine::makeObject<LayerAsiaJourneyChestOpen>(); }
    bool init() override;
    // The chest opens when it comes on screen, where it can find the board behind it.
    void onEnter() override;
    const char* typeName() const override { return "LayerAsiaJourneyChestOpen"; }
    // Only the first balloon waits for it.
    void onButtonTouch(engine::Widget* sender, engine::TouchEventType type);

    static bool isJourneyCoinsPrize(int index) { return prizeItems[index] == kItemJourneyCoins; }
    int prize() const { return prize_; }
    // Cells the balloon moved the token when the chest opened (0: no balloon, or none could fly).
    int balloonCells() const { return balloonCells_; }
    engine::Button* button() const { return button_; }
    engine::Node* holder() const { return holder_; }
    engine::Node* prizeIcon() const { return prizeIcon_; }
    // The prize has left the chest.
    bool isHandedOut() const { return handedOut_; }

private:
    // The board behind the chest: on its parent, else on the map.
    JourneyBoardView* board() const;
    void open();
    void handOut();

    engine::Node* holder_ = nullptr;
    engine::Node* prizeIcon_ = nullptr;
    engine::Button* button_ = nullptr;
    engine::Ref<PendingRewardNode> claim_;
    int prize_ = 0;
    int balloonCells_ = 0;
    bool handedOut_ = false;
    bool opened_ = false;
};

class JourneyRewardLayer : public EventPopup {
public:
    static constexpr int kLayoutId = 1399;
    static constexpr int kPrizeCoins = 100000;
    static constexpr int kCountSteps = 100;

    static JourneyRewardLayer* create() { return engine::makeObject<JourneyRewardLayer>(); }
    bool init() override;
    const char* typeName() const override { return "JourneyRewardLayer"; }
    void onButtonTouch(engine::Widget* sender, engine::TouchEventType type);

    // The prize: 100000 and the journey coins collected, saturating.
    static int prizeCoins();
    engine::Button* claimButton() const { return claimButton_; }
    engine::TextBMFont* amountLabel() const { return amount_; }
    engine::TextBMFont* bonusLabel() const { return bonus_; }
    int ticks() const { return ticks_; }
    bool isClaimed() const { return claimed_; }

private:
    void countStep();

    engine::Button* claimButton_ = nullptr;
    engine::TextBMFont* amount_ = nullptr;
    engine::TextBMFont* bonus_ = nullptr;
    int ticks_ = 0;
    bool claimed_ = false;
};
