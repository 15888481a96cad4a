#pragma once
// The jackpot drop: a ball dropped through pegs, turning bumpers and walls lands in one of nine prize
// slots; the middle one leads down a shaft to a moving catcher. A drop costs a free drop or 3500
// coins. The layer plays in a scene of its own with a physics world; the scene is the base of the map
// and the play scene, so purchases are delivered and the coin store opens there too.
//
// Its state: the free drops, which the inventory routes here as GameItem 23, the tickets that won
// levels earn towards a free drop, the bonus bar, the clock and the auto-popup gate. A new window
// resets nothing: tickets and free drops carry over.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/node.h"
#include "engine/object.h"
#include "engine/touch.h"

namespace engine {
class Button;
class LoadingBar;
class PhysicsBody;
class PhysicsContact;
class Scene;
class SkeletonAnimation;
class Text;
}  // namespace engine

class PendingRewardNode;

class SceneJackpotDrop : public engine::Layer {
public:
    static constexpr const char* kEndTimeKey = "jackpot_endTime";
    static constexpr int kWindowSeconds = 172800;
    static constexpr const char* kFreeDropsKey = "dropFreeCount";
    static constexpr const char* kShownKey = "last_jack_showtime";
    static constexpr int kShowIntervalSeconds = 780;
    static constexpr const char* kTicketKey = "jackpot_ticket";
    static constexpr const char* kGuestKey = "guestIndex";
    static constexpr const char* kBonusIndexKey = "goodPercentIndex";
    static constexpr const char* kBonusTimeKey = "JackpotGoodTime";
    // Five tickets make one free drop.
    static constexpr int kTicketsForDrop = 5;

    // Name ids: the layout and the layer's node name.
    static constexpr int kLayoutId = 2978;
    static constexpr int kNodeNameId = 2979;
    // Entering the scene and leaving it fade over this.
    static constexpr float kFadeSeconds = 0.6f;

    static constexpr int kDropPrice = 3500;
    // The payment follows the press by this.
    static constexpr float kPayDelay = 0.3f;
    static constexpr float kCameraSeconds = 1.5f;
    static constexpr float kCameraDepth = -300;
    static constexpr float kCameraBackSeconds = 0.33f;
    static constexpr float kGravity = -500;
    // The bonus bar's steps, against a full bar of 198; a press every three hours at most.
    static constexpr std::array<int, 4> kBonusSteps{50, 50, 45, 54};
    static constexpr int kBonusFull = 198;
    static constexpr int kBonusIntervalSeconds = 10800;
    static constexpr float kBonusEmptySeconds = 2.5f;
    static constexpr int kGuestCount = 30;
    static constexpr int kGuestTextId = 332;
    static constexpr int kFirstLabelTextId = 319;
    static constexpr int kLastLabelTextId = 331;

    // Slots: 0..8 on the board, 4 through the shaft; 9 is the free drop of the bar and the video.
    static constexpr int kSlotCount = 9;
    static constexpr int kShaftSlot = 4;
    static constexpr int kFreeDropSlot = 9;
    static constexpr int kCoinPrize = 2800;
    static constexpr int kLivesPrizeSlot1 = 7200;
    static constexpr int kLivesPrizeSlot7 = 1800;
    static constexpr float kTallLift = 80;

    // The ball, in its parent's space: where it waits, and the shaft below the middle slot.
    static constexpr engine::Vec2 kWaitingPoint{65, 121};
    static constexpr float kShaftLeft = 53;
    static constexpr float kShaftRight = 78;
    static constexpr float kShaftTop = -395;
    static constexpr engine::Vec2 kCatcherPoint{65, -595};
    static constexpr float kSlowCatchSeconds = 0.64f;
    static constexpr float kFastCatchSeconds = 0.3f;

    // A drop that gives nothing within this, or whose ball rests or leaves the board, is paid back.
    static constexpr float kWatchdogSeconds = 20;
    static constexpr float kRestSpeed = 4;       // points/s
    static constexpr float kRestSeconds = 1.5f;  // that slow for this long is at rest
    static constexpr float kBallSpeedLimit = 900;
    static constexpr int kConfettiPieces = 70;

    // Child names of the layout.
    static constexpr const char* kBoardName = "board";
    static constexpr const char* kBallName = "ball";
    static constexpr const char* kCatcherName = "catcher";
    static constexpr const char* kPegsName = "pegs";
    static constexpr const char* kHighlightsName = "pegHighlights";
    static constexpr const char* kBumperHolderName = "bumperHolder";
    static constexpr const char* kSquareName = "square";
    static constexpr const char* kBarName = "bar";
    static constexpr const char* kBlockName = "block";
    static constexpr const char* kLeftWallName = "wallLeft";
    static constexpr const char* kRightWallName = "wallRight";
    static constexpr const char* kPanelsName = "panels";
    static constexpr const char* kTopBarName = "topBar";
    static constexpr const char* kCloseName = "closeButton";
    static constexpr const char* kCoinCounterName = "coinCounter";
    static constexpr const char* kPayName = "payButton";
    static constexpr const char* kFreeName = "freeButton";
    static constexpr const char* kBonusButtonName = "bonusButton";
    static constexpr const char* kBonusBarName = "bonusBar";
    static constexpr const char* kVideoName = "videoButton";
    static constexpr const char* kPlayerName = "playerLabel";
    static constexpr const char* kAvatarName = "avatarPlace";
    static constexpr const char* kResultName = "resultPanel";
    static constexpr const char* kResultCloseName = "resultClose";
    static constexpr const char* kRayName = "ray";
    static constexpr const char* kLabelsName = "labels";
    static constexpr const char* kMachineName = "machine";

    // --- the stored state
    // "dropFreeCount" += n; posts nothing. The count never goes below 0.
    static void addFreeDrops(int n);
    // The free drops held, never negative.
    static int freeDrops();
    // The stored tickets, read capped at five (and never below 0).
    static int ticketCount();
    // Stores ticketCount() + n; n may be negative.
    static void addTickets(int n);
    // Five tickets turn into one free drop and the tickets go to 0 (any above five are lost). The
    // level-complete panel and the map icon's bind both run this; true when a drop was made.
    static bool convertTickets();
    // Seconds until the stored end, or -1 when it has passed or lies more than one window ahead.
    static int secondsLeft();
    // The auto-popup gate: open, more than one free drop, last shown over 780 s ago.
    static bool shouldAutoShow();
    static void markShown();
    // The end time as last read or set; -1 until first needed. The activity schedule sets it when it
    // opens a window.
    static int32_t endTime;
    // Steps of the bonus bar filled, read clamped to 0..3.
    static int bonusIndex();
    // Whether the bonus bar takes a press now: never pressed, or pressed 10800 s ago or more.
    static bool bonusDue();
    // The player's display number 0..29, drawn and stored on first use.
    static int guestIndex();
    // The bar's fill in percent after steps filled steps.
    static float bonusPercent(int steps);
    // The slot's rectangle in world space (80 higher on tall screens); slot 4's is the shaft's mouth.
    static engine::Rect slotRect(int slot);
    // The slot (0..3, 5..8, tried in that order) whose rectangle holds the point, or -1.
    static int slotAt(engine::Vec2 world);
    // How long the ball takes down the shaft into the catcher, by where the catcher is (x in the
    // ball's parent) and where it was a frame before: slow when it is on its way under the shaft.
    static float catchSeconds(float catcherX, float previousX);

    // --- the scene
    // A scene of the scene base with a physics world of gravity (0, -500) and the layer in it.
    static engine::Scene* create();
    // The icon and the chain: the scene replaces the running one with a 0.6-s fade. False (logged)
    // when it could not be made.
    static bool enter();
    // The layer of a scene made by create, or null.
    static SceneJackpotDrop* findIn(engine::Node* scene);

    static SceneJackpotDrop* createLayer() { return engine::makeObject<SceneJackpotDrop>(); }
    bool init() override;
    ~SceneJackpotDrop() override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    const char* typeName() const override { return "SceneJackpotDrop"; }

    // The buttons' releases (each does nothing while a drop is busy, the watchdog being the way out).
    void drop();
    void pressBonus();
    void watchVideo();
    void close();
    // The result of a slot: the prize, its picture, the result panel's sequence and the ball's reset.
    void showResult(int slot);
    // Back to waiting: the ball at its point, the buttons usable, busy cleared.
    void resetBall();

    // --- what tests and the scripted player look at
    bool isBusy() const { return busy_; }
    bool resultTaken() const { return resultTaken_; }
    // The slot of the last result, -1 before any.
    int lastSlot() const { return lastSlot_; }
    // Drops paid back by the watchdog since the scene was built.
    int refunds() const { return refunds_; }
    bool isClosing() const { return closing_; }
    engine::Node* ball() const { return ball_; }
    engine::PhysicsBody* ballBody() const;
    engine::Node* board() const { return board_; }
    engine::Node* catcher() const { return catcher_; }
    engine::Button* payButton() const { return payButton_; }
    engine::Button* freeButton() const { return freeButton_; }
    engine::Button* closeButton() const { return closeButton_; }
    engine::Button* bonusButton() const { return bonusButton_; }
    engine::Button* videoButton() const { return videoButton_; }
    engine::Button* resultCloseButton() const { return resultClose_; }
    engine::Node* resultPanel() const { return resultPanel_; }
    engine::LoadingBar* bonusBar() const { return bonusBar_; }
    const std::vector<engine::Node*>& pegHighlights() const { return highlights_; }
    // The camera's place before any drop moved it.
    engine::Vec3 cameraHome() const { return cameraHome_; }
    engine::Node* camera() const { return camera_; }
    bool isResultShown() const { return resultShown_; }
    // The booster of the last slot 3 or 5 (0..3 for GameItem 3..6), -1 before any.
    int lastBooster() const { return lastBooster_; }
    // The origin of the right-hand confetti, mirrored.
    engine::Node* confettiRight() const { return confettiRight_; }

private:
    static constexpr int kCameraActionTag = 0x7ac0;
    bool buildLayout();
    void buildBoard();
    void bindButtons();
    void refreshDropButtons();
    void refreshVideoButton();
    void refreshBonusButton();
    engine::Button* shownDropButton() const;
    void pay();
    void onContact(const engine::PhysicsContact& c);
    void checkShaft(float catcherX);
    void watch(float dt);
    void refund(const char* why);
    void stopBall();
    void moveCameraHome();
    // Grants the slot's prize; the index of its picture, or -1.
    int grantPrize(int slot);
    void playResultPanel();
    void hideResultPanel(bool fade);
    void throwConfetti();

    engine::Node* root_ = nullptr;
    engine::Node* board_ = nullptr;
    engine::Node* ball_ = nullptr;
    engine::Node* catcher_ = nullptr;
    engine::Node* camera_ = nullptr;
    engine::Node* labels_ = nullptr;
    engine::Vec3 cameraHome_;
    std::vector<engine::Node*> pegs_;
    std::vector<engine::Node*> highlights_;
    std::vector<engine::Node*> panels_;
    engine::Node* resultPanel_ = nullptr;
    std::vector<engine::Node*> prizePictures_;
    engine::Node* ray_ = nullptr;
    engine::Node* confettiRight_ = nullptr;
    engine::Button* payButton_ = nullptr;
    engine::Button* freeButton_ = nullptr;
    engine::Button* closeButton_ = nullptr;
    engine::Button* bonusButton_ = nullptr;
    engine::LoadingBar* bonusBar_ = nullptr;
    engine::Button* videoButton_ = nullptr;
    engine::SkeletonAnimation* videoSkeleton_ = nullptr;
    engine::Button* resultClose_ = nullptr;
    engine::Ref<engine::TouchListener> touchBlocker_;
    // The journal's entry of what the drop in flight cost.
    PendingRewardNode* stake_ = nullptr;

    bool busy_ = false;
    bool resultShown_ = false;
    bool resultTaken_ = false;
    bool shaftHandled_ = false;
    bool paidWithFreeDrop_ = false;
    bool dropPaid_ = false;
    bool closing_ = false;
    int lastSlot_ = -1;
    int lastBooster_ = -1;
    int refunds_ = 0;
    float lastCatcherX_ = 0;
    float dropSeconds_ = 0;
    float restSeconds_ = 0;
};
