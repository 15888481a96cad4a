#pragma once
// The level-complete screen: the layer the play layer adds once when the board is cleared. Built, it
// records the win (the stars, the level chest, the monthly and tournament progress, the time of the
// win); its display, which the play layer starts, counts the won coins, logs the win, shows the
// events' panels and credits the coins; its buttons move the stored level on and leave the play scene.
//
// The won coins are claimed in the reward journal when the display starts and credited at its coin
// step, so a screen that goes earlier (a press, the scene replaced, a kill) still pays them, once.
#include <string>

#include "engine/node.h"
#include "engine/object.h"
#include "engine/timeline.h"
#include "engine/widgets.h"

class LayerMahjongGame;
class PendingRewardNode;

class LayerLevelWin : public engine::Layer {
public:
    // Name ids of the screen's layouts and nodes.
    static constexpr int kRootLayoutId = 1582;
    static constexpr int kPanelLayoutId = 1586;
    static constexpr int kCoinsTimelineId = 1593;
    static constexpr int kDoubleCoinsLayoutId = 1609;
    // Buttons: close (tag 0), next (tag 1), the hint panel's jump to level 15 (tag 2).
    enum ButtonTag { kCloseTag = 0, kNextTag = 1, kHintTag = 2 };
    static constexpr int kHintJumpLevel = 15;
    // Stars a won level counts for, whatever its score (the map flies three into the star chest).
    static constexpr int kAwardedStars = 3;
    // From this level on the win skeleton plays and the coin step waits for it.
    static constexpr int kFirstSkeletonLevel = 6;
    static constexpr float kSkeletonSeconds = 2.6667f;
    static constexpr float kEarlyCoinStepSeconds = 0.01f;
    static constexpr float kCoinsLoopDelay = 3.7333f;
    static constexpr const char* kSkeletonFile = "los_land/los_victory/level_win.skel";
    static constexpr const char* kSkeletonAtlas = "los_land/los_victory/level_win.atlas";
    static constexpr const char* kLastWinTimeKey = "last_win_time";

    // The stored "last_win_time" as it was before this win; 0 when never won. Loaded at start-up.
    static inline int lastWinTime = 0;
    // Wins left by a button since start; spaces the interstitial advertisements.
    static inline int winCounter = 0;
    static void resetStatics() {
        lastWinTime = 0;
        winCounter = 0;
    }

    // The won coins of a level with a win-coin bonus of bonusPercent, in single precision as the
    // screen shows them: 100 + 10 per 95 levels, raised by the bonus.
    static int wonCoins(int level, int bonusPercent);

    static LayerLevelWin* create() { return engine::makeObject<LayerLevelWin>(); }
    bool init() override;
    const char* typeName() const override { return "LayerLevelWin"; }

    // Starts the display (the play layer calls it once it has added the screen); a second call, or a
    // second screen of the same won level, does nothing more.
    void startDisplay();
    // The events' panels of the won level, with the stars the screen awards: each entry of the table
    // (game/puzzle/level_win_panels.h) once per won level, in the order of its name id.
    void showEventPanels(int stars);

    int level() const { return level_; }
    int levelCoins() const { return levelCoins_; }
    int won() const { return won_; }
    bool isDoubleCoins() const { return doubleCoins_; }
    bool hasActed() const { return acted_; }
    engine::Node* root() const { return root_; }
    engine::Node* panel() const { return panel_; }
    engine::Button* closeButton() const { return closeButton_; }
    engine::Button* nextButton() const { return nextButton_; }
    engine::Button* hintButton() const { return hintButton_; }
    engine::Node* hintPanel() const { return hintPanel_; }
    engine::Text* title() const { return title_; }
    engine::Text* levelCoinsLabel() const { return levelCoinsLabel_; }
    engine::Text* wonCoinsLabel() const { return wonCoinsLabel_; }
    engine::Text* totalLabel() const { return totalLabel_; }
    engine::Node* bonusTag() const { return bonusTag_; }
    engine::Node* star(int n) const { return n >= 1 && n <= 3 ? stars_[n - 1] : nullptr; }
    engine::Timeline* coinsTimeline() const { return coinsTimeline_.get(); }

private:
    void buildPanel(engine::Node* content);
    void recordWin();
    void logWin();
    void coinStep();
    void showDoubleCoins();
    void onButtonTouch(engine::Widget* sender, engine::TouchEventType type);
    void leave(int tag);
    // True the first time for the won level: the play layer of the level keeps the mark when there is
    // one (so a second screen of the same win does it no more), else this screen does.
    bool firstForWin(unsigned step);
    LayerMahjongGame* playOfWin() const;

    int level_ = 1;
    int levelCoins_ = 0;
    int won_ = 0;
    bool doubleCoins_ = false;
    // The steps run, when no play layer keeps them (LayerMahjongGame::WinStep).
    unsigned ownSteps_ = 0;
    bool acted_ = false;
    engine::Node* root_ = nullptr;
    engine::Node* panel_ = nullptr;
    engine::Node* effectHolder_ = nullptr;
    engine::Ref<engine::Timeline> rootTimeline_;
    engine::Ref<engine::Timeline> panelTimeline_;
    engine::Ref<engine::Timeline> coinsTimeline_;
    engine::Button* closeButton_ = nullptr;
    engine::Button* nextButton_ = nullptr;
    engine::Button* hintButton_ = nullptr;
    engine::Node* hintPanel_ = nullptr;
    engine::Text* title_ = nullptr;
    engine::Text* levelCoinsLabel_ = nullptr;
    engine::Text* wonCoinsLabel_ = nullptr;
    engine::Text* totalLabel_ = nullptr;
    engine::Node* bonusTag_ = nullptr;
    engine::Node* stars_[3] = {};
    // The journal's hold on the won coins and, with the double-coins item, on the flight's coins.
    PendingRewardNode* wonClaim_ = nullptr;
    PendingRewardNode* flightClaim_ = nullptr;
};
