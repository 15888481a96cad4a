#pragma once
// The journey board: the 376-cell track, the token, the die, the dice and pieces counters, the
// buildings on their cells and the final building at the end. A roll is decided and stored in its
// press (the face, the walk's end cell, the landing's coins through the journal, the task progress, the
// final building's level); the walk, the slides and the pieces only show it.
#include <array>
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/node.h"
#include "engine/object.h"
#include "engine/sprites.h"
#include "engine/timeline.h"
#include "engine/widgets.h"
#include "game/journey/journey_board_view.h"
#include "game/services/reward_journal.h"


class JourneyBoardLayer : public engine::Layer, public JourneyBoardView {
public:
    static constexpr int kLayoutId = 1103;
    static constexpr int kCellCount = 376;
    static constexpr int kLastCell = kCellCount - 1;
    static constexpr int kStartType = -1;
    static constexpr int kFinalType = 10;
    // A type of the track above this stops a walk.
    static constexpr int kLastPassingType = 2;
    static constexpr int kBalloonReach = 30;
    // From this cell on no balloon lifts the token.
    static constexpr int kLastBalloonCell = 314;
    static constexpr int kPiecesPerDice = 12;
    static constexpr int kDicePerPieces = 3;
    static constexpr int kChainStep = 5;

    enum Tag { kTagClose = 0, kTagRoll = 1, kTagPlay = 2, kTagBuild = 3, kTagHelp = 4, kTagGuide = 5 };

    using Track = std::array<int, kCellCount>;

    // The type a cell's user data gives: the leading integer as atoi reads it (empty: 0). A type outside
    // -1..10 is logged and read as 0.
    static int readCellType(const std::string& userData, int cell);
    // The track from the cells' user data (index k for cell k; missing ones read as 0): the start is -1,
    // the last cell the final building, and a -1 or 10 elsewhere is logged and read as 0.
    static Track trackFromUserData(const std::vector<std::string>& userData);
    // Where a walk of points from cell ends: the first cell ahead of a stopping type, else from + points,
    // never past the last cell.
    static int walkEnd(const Track& track, int from, int points);
    // The balloon's lift from cell (0..30), reading no cell past the last.
    static int balloonOffsetOn(const Track& track, int cell);
    struct WalkPlan {
        int jumps = 0;
        int slides = 0;
        float slideSeconds = 0.3f;
    };
    static WalkPlan planWalk(int steps);

    static JourneyBoardLayer* create() { return engine::makeObject<JourneyBoardLayer>(); }
    bool init() override;
    ~JourneyBoardLayer() override;
    const char* typeName() const override { return "JourneyBoardLayer"; }

    // --- JourneyBoardView
    engine::ScrollView* boardScrollView() override { return scroll_; }
    void refresh() override;
    void refreshCounters() override;
    bool extraCoinsIconVisible() const override;
    void showExtraCoinsOnCells() override;
    int balloonOffset() override;
    int takeBalloon() override;
    void releaseBalloon(engine::Vec2 start) override;
    void addJourneyCoins(int n) override;
    engine::Node* dieNode() override { return die_; }
    engine::Node* journeyCoinsCounter() override { return coinsHolder_; }

    void scrollToToken(float duration);
    void showDiceReady();
    void onButtonTouch(engine::Widget* sender, engine::TouchEventType type);
    // The roll button's action: false when nothing was rolled (no dice, a roll running, a building to
    // raise first).
    bool roll();

    // --- what the screen shows
    engine::Button* rollButton() const { return rollButton_; }
    engine::Button* closeButton() const { return closeButton_; }
    engine::Button* buildButton() const { return buildButton_; }
    engine::Button* playButton() const { return playButton_; }
    engine::Button* helpButton() const { return helpButton_; }
    engine::Node* token() const { return token_; }
    engine::Node* cellNode(int cell) const;
    int cellType(int cell) const;
    const Track& track() const { return track_; }
    engine::Timeline* cellTimeline(int cell) const;
    engine::Timeline* rollTimeline() const { return rollTimeline_.get(); }
    engine::Timeline* noDiceTimeline() const { return noDiceTimeline_.get(); }
    engine::Timeline* buildingPanelTimeline() const { return panelTimeline_.get(); }
    engine::Timeline* completionTimeline() const { return completionTimeline_.get(); }
    engine::Text* diceLabel() const { return diceLabel_; }
    engine::Text* piecesLabel() const { return piecesLabel_; }
    engine::Text* journeyCoinsLabel(int which) const { return coinsLabels_[which == 0 ? 0 : 1]; }
    engine::Text* finalLevelLabel() const { return finalLabel_; }
    engine::Node* completeMark() const { return completeMark_; }
    // The cell the token is drawn on: the stored cell, or where a roll's display has got to.
    int shownTokenCell() const { return shownCell_; }
    // A roll of this board is being played out.
    bool isRolling() const { return rolling_; }
    int jumpsLeft() const { return jumps_; }
    int slidesLeft() const { return slides_; }
    float slideSeconds() const { return slideSeconds_; }
    bool isClosing() const { return closing_; }

private:
    bool findChildren();
    bool readTrack();
    void bindButton(engine::Button* button, int tag);
    void close();
    void openShop();
    void throwDie(int points);
    void startWalk(int steps);
    void step();
    void endWalk();
    void land();
    void endRollAfter(float seconds);
    void finishRoll();
    void feedFinalBuilding(int points, int levelBefore);
    void showFinalTip();
    static bool finalBuildingDone();
    void openEndPrize();
    void placeToken(int cell);
    void drawCells();
    void drawJourneyCoins(int coins);
    void setTouchable(bool on);
    engine::Vec2 cellPosition(int cell) const;

    engine::Node* root_ = nullptr;
    engine::Ref<engine::Timeline> timeline_;
    engine::Ref<engine::Timeline> rollTimeline_;
    engine::Ref<engine::Timeline> noDiceTimeline_;
    engine::Ref<engine::Timeline> panelTimeline_;
    engine::Ref<engine::Timeline> dieTimeline_;
    engine::Ref<engine::Timeline> tokenTimeline_;
    engine::Ref<engine::Timeline> completionTimeline_;
    std::array<engine::Node*, kCellCount> cells_{};
    std::array<engine::Ref<engine::Timeline>, kCellCount> cellTimelines_{};
    Track track_{};

    engine::ScrollView* scroll_ = nullptr;
    engine::Node* trackNode_ = nullptr;
    engine::Button* guideButton_ = nullptr;
    engine::Node* topBar_ = nullptr;
    engine::Node* coinsHolder_ = nullptr;
    std::array<engine::Text*, 2> coinsLabels_{};
    engine::Button* closeButton_ = nullptr;
    engine::Button* panelCloseButton_ = nullptr;
    engine::Node* extraCoinsIcon_ = nullptr;
    engine::Node* superDiceIcon_ = nullptr;
    engine::Node* rollArea_ = nullptr;
    engine::Node* fade_ = nullptr;
    engine::Button* rollButton_ = nullptr;
    engine::Node* die_ = nullptr;
    engine::Sprite* diePicture_ = nullptr;
    engine::Text* diceLabel_ = nullptr;
    engine::Node* tip_ = nullptr;
    engine::Node* noDice_ = nullptr;
    engine::Button* playButton_ = nullptr;
    engine::LoadingBar* piecesBar_ = nullptr;
    engine::Text* piecesLabel_ = nullptr;
    engine::Node* buildingPanel_ = nullptr;
    engine::Sprite* buildingPicture_ = nullptr;
    engine::Button* buildButton_ = nullptr;
    engine::Button* helpButton_ = nullptr;
    engine::Node* helpHolder_ = nullptr;
    engine::Node* titleGroup_ = nullptr;
    engine::Node* taskIcon_ = nullptr;
    engine::Node* token_ = nullptr;
    engine::Node* finalCell_ = nullptr;
    engine::Node* completeMark_ = nullptr;
    engine::Node* finalTip_ = nullptr;
    engine::LoadingBar* finalBar_ = nullptr;
    engine::Node* finalBuilding_ = nullptr;
    engine::Node* finalFlash_ = nullptr;
    engine::Text* finalLabel_ = nullptr;

    int shownCell_ = 0;
    // The final building's level as the pieces have shown it; -1 while no piece flies.
    int shownFinalLevel_ = -1;
    // The balloon's cell as its chest stored it, shown by releaseBalloon; -1 when none waits.
    int balloonCell_ = -1;
    int jumps_ = 0;
    int slides_ = 0;
    float slideSeconds_ = 0.3f;
    int slideSound_ = -1;
    bool rolling_ = false;
    bool closing_ = false;
    // The coins the roll's landing earned (journaled at the press), shown when the token lands.
    engine::Ref<PendingRewardNode> landingClaim_;
    int landingCoins_ = 0;
    engine::Ref<PendingRewardNode> balloonClaim_;
    int balloonCoins_ = 0;
};

void registerJourneyBoardLayer();
