#pragma once
// The building layer: rolls made here raise the building under the token from level 0 to 60. What a
// roll changes (the die, the face, the level, the task, a finished building's coins and rewards) is
// stored when it is pressed; the flying pieces and the finishing animation only show it.
#include <array>
#include <vector>

#include "engine/node.h"
#include "engine/object.h"
#include "engine/timeline.h"
#include "engine/widgets.h"

#include "game/services/reward_journal.h"

namespace engine {
class Sprite;
}  // namespace engine

class JourneyBuildLayer : public engine::Layer {
public:
    static constexpr int kLayoutId = 1287;
    static constexpr int kTagClose = 0;
    static constexpr int kTagHelp = 1;
    static constexpr int kTagRoll = 2;
    static constexpr int kTagPlay = 3;
    static constexpr int kCoinsLow = 10000;
    static constexpr int kCoinsHigh = 11000;
    // Buildings above this index pay the higher coins.
    static constexpr int kLastLowCoinsBuilding = 2;
    static constexpr int kRewardsPerBuilding = 3;
    static constexpr int kBuildings = 7;

    // The building 0..6 the layer shows; set before it is made.
    static int buildingIndex;
    // Three rewards per building, building i at 3i .. 3i + 2.
    static constexpr std::array<int, kBuildings * kRewardsPerBuilding> rewardItems{
        1, 39, 3, 0, 39, 4, 1, 39, 5, 0, 39, 6, 1, 39, 3, 0, 39, 4, 1, 39, 5};
    static constexpr std::array<int, kBuildings * kRewardsPerBuilding> rewardCounts{
        1, 3, 1, 1, 3, 1, 1, 3, 1, 1, 3, 1, 1, 3, 1, 1, 3, 1, 1, 3, 1};
    // The coins a finished building pays.
    static int finishCoins(int building);

    static JourneyBuildLayer* create() { return engine::makeObject<JourneyBuildLayer>(); }
    bool init() override;
    ~JourneyBuildLayer() override;
    const char* typeName() const override { return "JourneyBuildLayer"; }

    void refresh();
    void onDiceChanged();
    void onButtonTouch(engine::Widget* sender, engine::TouchEventType type);
    // The roll: decided and stored now, then shown. False when nothing was rolled.
    bool roll();
    // Shows points pieces flying from the die into the building.
    void feedBuilding(int points);

    // For the scripted player and the tests.
    engine::Button* rollButton() const { return rollButton_; }
    engine::Button* closeButton() const { return closeButton_; }
    engine::Button* helpButton() const { return helpButton_; }
    engine::Button* playButton() const { return playButton_; }
    // A roll of this layer is being shown: its buttons wait.
    bool isRolling() const { return rolling_; }
    bool isClosing() const { return closing_; }
    engine::Node* root() const { return root_; }
    engine::Timeline* timeline() const { return timeline_.get(); }
    engine::Timeline* rollTimeline() const { return rollTimeline_.get(); }
    engine::Timeline* noDiceTimeline() const { return noDiceTimeline_.get(); }
    engine::Timeline* dieTimeline() const { return dieTimeline_.get(); }
    engine::Text* diceLabel() const { return diceLabel_; }
    engine::Text* levelLabel() const { return levelLabel_; }
    engine::LoadingBar* levelBar() const { return levelBar_; }
    engine::TextBMFont* coinLabel() const { return coinLabel_; }
    engine::Text* nameLabel() const { return nameLabel_; }
    engine::Text* piecesLabel() const { return piecesLabel_; }
    engine::LoadingBar* piecesBar() const { return piecesBar_; }
    engine::Sprite* buildingPicture() const { return buildingPicture_; }
    engine::Node* completeColorNode() const { return completeColor_; }
    engine::Node* tipBubble() const { return tipBubble_; }
    engine::Node* chestIcon() const { return chestIcon_; }
    engine::Node* buildingNode() const { return buildingNode_; }
    engine::Node* dieNode() const { return die_; }
    engine::Node* coinBox() const { return coinBox_; }
    engine::Node* flash() const { return flash_; }
    // The level the layer shows: the stored level once the pieces of a roll have all arrived.
    int shownLevel() const { return shownLevel_; }
    int piecesInFlight() const { return piecesInFlight_; }

private:
    bool findChildren();
    void bind(engine::Button* button, int tag);
    void close();
    // The boost shop on the layer's parent, when the board is there.
    void openShopOnBoard();
    void throwDie(int points);
    void pieceArrived(bool last);
    void showFinish();
    void handOutRewards();
    void lockMap(bool locked);
    void endRoll();

    engine::Node* root_ = nullptr;
    engine::Ref<engine::Timeline> timeline_;
    engine::Ref<engine::Timeline> rollTimeline_;
    engine::Ref<engine::Timeline> dieTimeline_;
    engine::Ref<engine::Timeline> noDiceTimeline_;
    engine::Button* closeButton_ = nullptr;
    engine::Button* rollButton_ = nullptr;
    engine::Button* helpButton_ = nullptr;
    engine::Button* playButton_ = nullptr;
    engine::Node* panel_ = nullptr;
    engine::Node* rollArea_ = nullptr;
    engine::Node* rollGroup_ = nullptr;
    engine::Node* fade_ = nullptr;
    engine::Node* die_ = nullptr;
    engine::Sprite* diePicture_ = nullptr;
    engine::Node* diceBadge_ = nullptr;
    engine::Text* diceLabel_ = nullptr;
    engine::Node* tipBubble_ = nullptr;
    engine::Node* noDice_ = nullptr;
    engine::LoadingBar* piecesBar_ = nullptr;
    engine::Text* piecesLabel_ = nullptr;
    engine::Node* helpGroup_ = nullptr;
    engine::Node* taskIcon_ = nullptr;
    engine::Node* chestIcon_ = nullptr;
    engine::Node* completeColor_ = nullptr;
    engine::Sprite* buildingPicture_ = nullptr;
    engine::Text* nameLabel_ = nullptr;
    engine::Node* coinBox_ = nullptr;
    engine::TextBMFont* coinLabel_ = nullptr;
    engine::LoadingBar* levelBar_ = nullptr;
    engine::Node* buildingNode_ = nullptr;
    engine::Node* flash_ = nullptr;
    engine::Text* levelLabel_ = nullptr;

    int building_ = 0;
    int shownLevel_ = 0;
    int piecesInFlight_ = 0;
    bool rolling_ = false;
    bool mapLocked_ = false;
    bool closing_ = false;
    // What the pressed roll decided for its finish: the coins' claim and the rewards' claims (none
    // outside the window, none when the roll does not finish the building).
    bool finishes_ = false;
    engine::Ref<PendingRewardNode> coinsClaim_;
    std::vector<engine::Ref<PendingRewardNode>> rewardClaims_;
};
