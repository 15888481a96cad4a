#pragma once
// What the two progress chests of the main map share: the icon bound to its layout node (the chest
// skeleton, the bar, the labels, the marks and the tip), its redraw, the tap that opens a full chest or
// shows the tip, and the stored progress. LevelChestIcon and StarChestIcon say only what differs: their
// keys, their target and what opening takes.
#include <string>

#include "engine/effects.h"
#include "engine/node.h"
#include "engine/object.h"
#include "engine/timeline.h"
#include "engine/touch.h"
#include "engine/widgets.h"
#include "game/services/game_item.h"

class ChestIcon : public engine::Node {
public:
    // Name ids of the icon's layout and its children.
    static constexpr int kLayoutId = 139;
    static constexpr int kChestButtonId = 10;
    static constexpr int kSecondButtonId = 146;
    static constexpr int kBarGroupId = 183;
    static constexpr int kBarId = 134;
    static constexpr int kProgressLabelId = 208;
    static constexpr int kFullMarksId = 140;
    static constexpr int kOpenLabelId = 145;
    static constexpr int kDiscountMarkId = 143;
    static constexpr int kTipId = 148;
    static constexpr int kOpenTextId = 35;
    // The tip's text is broken into this many lines.
    static constexpr int kTipLines = 2;
    static constexpr float kChestScale = 0.25f;
    static constexpr float kTipSeconds = 2.5f;
    static constexpr float kTipHideSeconds = 1.0f / 3.0f;
    // Frames of the icon's timeline that show and hide the tip.
    static constexpr int kTipShowFrom = 20, kTipShowTo = 40;
    static constexpr int kTipHideFrom = 50, kTipHideTo = 70;
    static constexpr const char* kGuideName = "guide";
    static constexpr const char* kGuideSkeleton = "los_land/los_transitive/dq_doily_beenies.skel";
    static constexpr const char* kGuideAtlas = "los_land/los_transitive/dq_doily_beenies.atlas";
    // Progress may lie beyond the target (a discount lowers the target under it) and opening keeps what
    // went beyond; no target is above 20, so a stored value above this is damage.
    static constexpr int kMostProgress = 1000;

    ~ChestIcon() override;
    void onEnter() override;
    void onExit() override;

    // Binds the icon to its layout node, adds it under parent by its name and redraws; false (with a
    // log line, nothing added) when the node lacks a child the icon needs.
    bool attach(engine::Node* root, engine::Node* parent);
    // Redraws the target, the progress, the marks and the chest's animation.
    void refresh();
    // Hides the tip when it is shown.
    void hideTip();
    bool isTipShown() const { return tipShown_; }

    engine::Node* root() const { return root_.get(); }
    engine::Button* chestButton() const { return chestButton_.get(); }
    engine::Button* secondButton() const { return secondButton_.get(); }
    engine::SkeletonAnimation* chest() const { return chest_.get(); }
    engine::Node* barGroup() const { return barGroup_; }
    engine::LoadingBar* bar() const { return bar_; }
    engine::Text* progressLabel() const { return progressLabel_; }
    engine::Node* fullMarks() const { return fullMarks_; }
    engine::Text* openLabel() const { return openLabel_; }
    engine::Node* discountMark() const { return discountMark_; }
    engine::Node* tip() const { return tip_; }
    engine::Text* tipLabel() const { return tipLabel_; }
    engine::Timeline* timeline() const { return timeline_.get(); }

protected:
    // What tells one chest from the other.
    struct Kind {
        const char* what;  // for log lines
        const char* progressKey;
        const char* guideKey;
        GameItem discountItem;
        int tipTextId;
        int chestType;  // the popup's chest: 0 blue, 1 purple
        const char* refreshNotification;
    };
    explicit ChestIcon(const Kind& kind) : kind_(kind) {}

    // The stored progress, read within 0..kMostProgress.
    static int readProgress(const char* key);
    // Adds n: the chest fills up to its target, and what already went beyond it stays.
    static void addProgress(const char* key, int target, int n);
    static void storeProgress(const char* key, long long value);

    virtual std::string nodeName() const = 0;
    // The chest's target now; recomputed from a discount of at least 1 percent.
    virtual int target() const = 0;
    virtual void applyDiscount(int percent) = 0;
    virtual float barPercent(int progress, int target) const = 0;
    // What the progress becomes when the full chest is opened.
    virtual int progressAfterOpening(int progress) const = 0;
    // Runs before the tip shows.
    virtual void beforeTipShows() {}
    // Runs once the icon is bound and drawn.
    virtual void afterAttach() {}

private:
    enum class Look { None, Idle, Standby };

    void onButton(engine::Widget* sender, engine::TouchEventType type);
    void open();
    void showTip();
    void addGuide();
    bool onOwnButton(engine::Vec2 worldPoint) const;

    Kind kind_;
    engine::Ref<engine::Node> root_;
    engine::Ref<engine::Timeline> timeline_;
    engine::Ref<engine::Button> chestButton_;
    engine::Ref<engine::Button> secondButton_;
    engine::Ref<engine::SkeletonAnimation> chest_;
    engine::Node* barGroup_ = nullptr;
    engine::LoadingBar* bar_ = nullptr;
    engine::Text* progressLabel_ = nullptr;
    engine::Node* fullMarks_ = nullptr;
    engine::Text* openLabel_ = nullptr;
    engine::Node* discountMark_ = nullptr;
    engine::Node* tip_ = nullptr;
    engine::Text* tipLabel_ = nullptr;
    engine::Ref<engine::TouchListener> screenTouch_;
    bool tipShown_ = false;
    Look look_ = Look::None;
};
