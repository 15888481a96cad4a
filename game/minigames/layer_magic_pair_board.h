#pragma once
// The magic pair board: one level of the memory card game. It deals the level's cards face down in
// pairs, lets the player turn two a move, flies matched pairs off, counts the moves and sells three
// more moves and a hint for coins. The last match stores the level as won in its own frame; the win
// popup, the wait and the new start layer that runs the level's finish only show it.
#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/object.h"
#include "engine/timeline.h"
#include "engine/widgets.h"
#include "game/minigames/item_magic_pair_card.h"

class LayerMagicPairBoard : public engine::Layer {
public:
    static constexpr const char* kBoosterCountKey = "magic_booster_count";
    static constexpr int kStartBoosters = 2;
    static constexpr int kMoreMovesPrice = 5000;
    static constexpr int kMoreMoves = 3;
    static constexpr int kHintPrice = 3000;
    // Moves of the levels 1..8; any other level gets the first.
    static constexpr int kMovesPerLevel[8] = {5, 7, 8, 8, 10, 10, 12, 12};

    // Name ids of the layouts and of the nodes looked up in them.
    static constexpr int kLayoutId = 1779;
    static constexpr int kCardLayoutId = 1780;
    static constexpr int kFirstLevelLayoutId = 1768;
    static constexpr int kLevelLayoutCount = 10;
    static constexpr int kDimBackgroundId = 1;
    static constexpr int kCloseButtonId = 5;
    static constexpr int kTitleId = 8;
    static constexpr int kBadgeId = 144;
    static constexpr int kCoinCounterId = 545;
    static constexpr int kDecorationId = 838;
    static constexpr int kTopBarId = 2131;
    static constexpr int kShopButtonId = 3281;
    static constexpr int kBackgroundId = 1781;
    static constexpr int kMoveOutPanelId = 1782;
    static constexpr int kGiveUpButtonId = 1783;
    static constexpr int kMoreMovesButtonId = 1784;
    static constexpr int kBoosterButtonId = 1785;
    static constexpr int kBoosterPriceId = 1786;
    static constexpr int kMovesLabelId = 1787;
    static constexpr int kCardButtonId = 1788;
    static constexpr int kCardFrontId = 1789;
    static constexpr int kCardFaceId = 1790;
    static constexpr int kTitleTextId = 500;
    static constexpr int kGiveUpTextId = 501;
    static constexpr int kMoreMovesTextId = 502;

    enum ButtonTag { kCloseTag = 0, kGiveUpTag = 1, kMoreMovesTag = 2, kBoosterTag = 3, kShopTag = 4 };

    static constexpr float kDealSeconds = 0.5f;
    static constexpr float kCheckSeconds = 0.65f;
    static constexpr float kMatchSeconds = 1.4333f;
    static constexpr float kMismatchSeconds = 0.75f;
    static constexpr float kWinWaitSeconds = 3.0f;
    static constexpr float kCloseSeconds = 0.3333f;
    static constexpr float kBoosterLockSeconds = 2.0f;
    static constexpr float kPanelSlideSeconds = 0.3f;
    static constexpr float kHintStartSeconds = 0.05f;
    static constexpr float kHintTurnSeconds = 0.5f;
    static constexpr float kTallLift = 160.0f;
    static constexpr float kDecorationRunY = -1280.0f;
    static constexpr float kDecorationWonY = 500.0f;
    static constexpr float kPanelAwayY = -132.0f;
    static constexpr float kTallPanelAwayY = -292.0f;
    static constexpr float kGiveUpX = 360.0f;
    static constexpr float kGiveUpAwayX = 360.07f;
    static constexpr float kGiveUpShownY = 46.22f;
    static constexpr float kMoreMovesX = 364.27f;
    static constexpr float kMoreMovesShownY = 232.66f;

    // The moves of a level: the table for 1..8, 5 for any other.
    static int movesForLevel(int level);
    // The moves of the stored level (read clamped to 1..8).
    static int movesForLevel();
    // Hint boosters owned; a stored count below 0 reads 0.
    static int boosterCount();
    // The layout file of a level 1..10.
    static std::string levelLayoutName(int level);
    // The faces dealt to slots card slots in child order: each face twice, drawn from the pool
    // 0, 0, 1, 1, ... with the C generator. An odd slot count deals its pairs only.
    static std::vector<int> dealFaces(int slots);

    static LayerMagicPairBoard* create() { return engine::makeObject<LayerMagicPairBoard>(); }
    bool init() override;
    const char* typeName() const override { return "LayerMagicPairBoard"; }

    // Builds the board of the stored level; false (logged) when its layouts cannot be used.
    bool setup();
    // A released tap on a live card.
    void onCardTapped(ItemMagicPairCard* card);
    // Compares the two turned cards; a move is spent when asked.
    void checkPair(bool spendMove);
    // Shows a pair: the face-up cards turn down, a random face-down card and its partner turn up and
    // match, without a move.
    void useHint();
    // Redraws the booster, the moves and, when the moves ran out with cards left, the move-out panel.
    void refresh();

    // What the scripted player and the tests look at.
    const std::vector<engine::Ref<ItemMagicPairCard>>& cards() const { return cards_; }
    ItemMagicPairCard* firstCard() const { return first_.get(); }
    ItemMagicPairCard* secondCard() const { return second_.get(); }
    bool isLocked() const { return locked_; }
    int moves() const { return moves_; }
    bool isMoveOutShown() const { return moveOutShown_; }
    bool isHinting() const { return hinting_; }
    // The last pair matched: the level is stored as won and the board is on its way out.
    bool isWon() const { return won_; }
    // Something is being shown that the player waits for: a card turning, a check, a fly-off, a hint,
    // the win.
    bool isAnimating() const;
    engine::Node* root() const { return root_; }
    engine::Node* levelNode() const { return levelNode_; }
    engine::Node* decoration() const { return decoration_; }
    engine::Timeline* timeline() const { return timeline_.get(); }
    engine::Button* closeButton() const { return closeButton_; }
    engine::Button* giveUpButton() const { return giveUpButton_; }
    engine::Button* moreMovesButton() const { return moreMovesButton_; }
    engine::Button* boosterButton() const { return boosterButton_; }
    engine::Button* shopButton() const { return shopButton_; }
    engine::Node* boosterPrice() const { return boosterPrice_; }
    engine::Node* boosterBadge() const { return boosterBadge_; }
    engine::Text* movesLabel() const { return movesLabel_; }

private:
    void onButton(engine::Widget* sender, engine::TouchEventType type);
    void bindButton(engine::Button* button, int tag);
    bool buildLevel();
    void deal();
    void afterMatch();
    void showWin();
    void buyMoreMoves();
    void pressBooster();
    void showHintPair(const engine::Ref<ItemMagicPairCard>& a, const engine::Ref<ItemMagicPairCard>& b);
    void endHint();
    void slideMoveOutIn();
    void slideMoveOutAway();
    void close();
    bool isLive(const ItemMagicPairCard* card) const;
    void removeLive(const ItemMagicPairCard* card);

    engine::Node* root_ = nullptr;
    engine::Ref<engine::Timeline> timeline_;
    engine::Node* background_ = nullptr;
    engine::Node* decoration_ = nullptr;
    engine::Node* levelNode_ = nullptr;
    engine::Button* closeButton_ = nullptr;
    engine::Button* giveUpButton_ = nullptr;
    engine::Button* moreMovesButton_ = nullptr;
    engine::Button* boosterButton_ = nullptr;
    engine::Button* shopButton_ = nullptr;
    engine::Node* boosterPrice_ = nullptr;
    engine::Node* boosterBadge_ = nullptr;
    engine::Text* boosterBadgeLabel_ = nullptr;
    engine::Text* movesLabel_ = nullptr;
    std::vector<engine::Ref<ItemMagicPairCard>> cards_;
    engine::Ref<ItemMagicPairCard> first_;
    engine::Ref<ItemMagicPairCard> second_;
    bool locked_ = true;
    int moves_ = 0;
    bool moveOutShown_ = false;
    bool hinting_ = false;
    bool won_ = false;
    bool closing_ = false;
};
