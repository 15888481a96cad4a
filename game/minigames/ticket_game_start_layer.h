#pragma once
// The screen the two ticket games share as their start layer: the eight-level path with its four
// reward chests, the tickets, the level's cost, the countdown, the curtain and the four buttons. Play
// takes the level's tickets in the frame of the press, runs the opening (the curtain opens) and the
// layer goes, handing over to what the game plays next; the close posts "check_show_layer".
#include <array>
#include <string>

#include "engine/effects.h"
#include "engine/log.h"
#include "engine/widgets.h"
#include "game/minigames/event_popup.h"

struct TicketGameLook {
    const char* what = "ticket game";
    int layoutId = 0;
    const char* skeleton = "";
    const char* atlas = "";
    // The magic pair shows its progress on a bar, the run game puts a marker on the current level.
    bool hasBar = true;
};

class TicketGameStartLayer : public EventPopup {
public:
    enum ButtonTag { kCloseTag = 0, kPlayTag = 1, kHelpTag = 2, kShopTag = 3 };
    static constexpr int kLevelNodes = 8;
    static constexpr int kRewardNodes = 4;
    static constexpr int kLitFrame = 40;
    // Layer timeline frames: the opening, its loop, the play, the close and the leave before a hand-over.
    static constexpr int kOpenTo = 20;
    static constexpr int kLoopTo = 140;
    static constexpr int kPlayTo = 300;
    static constexpr int kCloseFrom = 340;
    static constexpr int kCloseTo = 360;
    static constexpr int kLeaveFrom = 80;
    static constexpr int kLeaveTo = 100;
    static constexpr float kLoopDelay = 1.0f / 3.0f;
    static constexpr float kCurtainDelay = 2.0f;
    static constexpr float kLeaveDelay = 1.0f;
    static constexpr float kRemoveDelay = 1.0f / 3.0f;
    static constexpr float kTickSeconds = 1.0f;

    // Name ids of the layouts and of the children the screen looks up.
    static constexpr int kLevelNodeLayoutId = 1796;
    static constexpr int kRewardNodeLayoutId = 1797;
    static constexpr int kLastRewardNodeLayoutId = 1798;
    static constexpr int kLevelNodeId = 1799;
    static constexpr int kShortLabelId = 1800;
    static constexpr int kCurtainHolderId = 1801;
    static constexpr int kRewardNodeId = 1802;
    static constexpr int kCurtainId = 1803;
    static constexpr int kPlayButtonId = 1794;
    static constexpr int kHelpButtonId = 1170;
    static constexpr int kShopButtonId = 3281;
    static constexpr int kCloseButtonId = 5;
    static constexpr int kTitlePictureId = 1913;
    static constexpr int kTitleTextId = 221;
    static constexpr int kTicketLabelId = 1646;
    static constexpr int kCostLabelId = 681;
    static constexpr int kCountdownLabelId = 422;
    static constexpr int kBarId = 134;
    static constexpr int kMarkerId = 2516;

    static constexpr int kTitleText = 499;
    static constexpr int kPlayText = 507;
    static constexpr int kCostText = 508;
    static constexpr int kShortText = 515;

    engine::Button* closeButton() const { return closeButton_; }
    engine::Button* playButton() const { return playButton_; }
    engine::Button* helpButton() const { return helpButton_; }
    engine::Button* shopButton() const { return shopButton_; }
    engine::Text* ticketLabel() const { return ticketLabel_; }
    engine::Text* costLabel() const { return costLabel_; }
    engine::Text* countdownLabel() const { return countdownLabel_; }
    engine::Text* shortLabel() const { return shortLabel_; }
    engine::LoadingBar* bar() const { return bar_; }
    engine::Node* marker() const { return marker_; }
    engine::SkeletonAnimation* curtain() const { return curtain_; }
    engine::Node* levelNode(int k) const { return inRange(k, kLevelNodes) ? levelNodes_[idx(k)] : nullptr; }
    engine::Timeline* levelTimeline(int k) const { return inRange(k, kLevelNodes) ? levelTimelines_[idx(k)].get() : nullptr; }
    engine::Timeline* rewardTimeline(int j) const { return inRange(j, kRewardNodes) ? rewardTimelines_[idx(j)].get() : nullptr; }
    // From the play press until the layer goes: the opening animation runs.
    bool isOpening() const { return opening_; }

    // The labels: countdown, tickets, the tickets-short note and the cost.
    void onTick();
    // The labels and the path of the stored level.
    virtual void refresh();
    void onButton(engine::Widget* sender, engine::TouchEventType type);

    // Percent of the bar while level c (1..8) is current.
    static constexpr std::array<int, kLevelNodes> levelPercents{5, 13, 30, 38, 55, 64, 80, 89};
    // Frame of reward node j (0..3) and of level node k (0..7) while level c is current.
    static int rewardFrame(int j, int c);
    static int levelFrame(int k, int c);

protected:
    // The layout, buttons, labels, curtain and path; false (logged) when the layout is missing.
    bool initStartLayer(const TicketGameLook& look);
    // Shows the path as it stands while level c is current; the node of c is left alone when
    // skipCurrent (the finish lights it).
    void showPath(int c, bool skipCurrent);
    void setBarPercent(float percent);

    // What the game shows and does.
    virtual int heldTickets() const = 0;
    virtual int currentLevel() const = 0;
    virtual int secondsLeftNow() const = 0;
    // Takes the play's tickets in this frame; false, taking nothing, when they are short.
    virtual bool payPlay() = 0;
    // The current level's tickets were taken by a play whose board was lost.
    virtual bool levelPaid() const { return false; }
    virtual void openShop() = 0;
    virtual void openHelp() = 0;
    // What comes on the parent once the layer has gone after a play (none for the run game).
    virtual bool handOver(engine::Node*) { return false; }
    // While true, close and play do nothing.
    virtual bool busy() const { return opening_; }

    void startPlay();
    void leave();
    void close();

    engine::Button* closeButton_ = nullptr;
    engine::Button* playButton_ = nullptr;
    engine::Button* helpButton_ = nullptr;
    engine::Button* shopButton_ = nullptr;
    engine::Text* ticketLabel_ = nullptr;
    engine::Text* costLabel_ = nullptr;
    engine::Text* countdownLabel_ = nullptr;
    engine::Text* shortLabel_ = nullptr;
    engine::LoadingBar* bar_ = nullptr;
    engine::Node* marker_ = nullptr;
    engine::SkeletonAnimation* curtain_ = nullptr;
    std::array<engine::Node*, kLevelNodes> levelNodes_{};
    std::array<engine::Ref<engine::Timeline>, kLevelNodes> levelTimelines_{};
    std::array<engine::Node*, kRewardNodes> rewardNodes_{};
    std::array<engine::Ref<engine::Timeline>, kRewardNodes> rewardTimelines_{};
    bool opening_ = false;

private:
    static bool inRange(int i, int n) { return i >= 0 && i < n; }
    static std::size_t idx(int i) { return static_cast<std::size_t>(i); }
};

// The start layer of type T on parent under the name of nameId, unless one is open there (then that
// one); null without a parent or when it could not be made.
template <class T>
T* openStartLayer(engine::Node* parent, int nameId, const char* what) {
    if (!parent) return nullptr;
    const std::string name = popupName(nameId);
    if (auto* open = parent->getChildByName<T>(name)) {
        if (!open->isClosing()) return open;
    }
    T* layer = T::create();
    if (!layer) {
        TC_WARN("%s: the start layer could not be made", what);
        return nullptr;
    }
    parent->addChild(layer, 0, name);
    return layer;
}
