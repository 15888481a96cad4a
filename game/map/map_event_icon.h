#pragma once
// The icon of an event on the main map. One controller serves every event; what differs between
// events is a style entry: the clock or a visibility test, what the badge counts, a progress bar,
// which frames loop, the title, hooks and what a tap opens. The controller shows the map's node only
// while the clock runs (or the test holds), writes the time left into the countdown label every
// second, redraws on the style's notification, and on a released tap opens the event (or says that
// the event's screen is not built yet).
//
// The icon's node in the map layout holds: the button (name id 10), in it the countdown box (168) with
// its label "Text" (icons with a clock), the badge (144, or the style's path) with its label "Text",
// for a titled icon the title picture (1913, shown for the first language) and the title text (221,
// the others), and for an icon with progress the group 148 with the bar (134) and its label "Text".
#include <array>
#include <cstdint>
#include <string>

#include "engine/node.h"
#include "engine/object.h"
#include "engine/timeline.h"
#include "engine/widgets.h"

class MapEventIcon;

struct MapEventIconStyle {
    const char* eventName = "";  // for log lines
    const char* nodeName = "";   // the controller's name on the map ("WishWheelIcon")
    // The event's clock: seconds left of its window, below 1 while it does not run. Null for an icon
    // without a clock, which then needs `visible`.
    int (*secondsLeft)() = nullptr;
    // The node shows while this holds (and, with a clock, while the clock runs). Null: the clock alone.
    bool (*visible)() = nullptr;
    // With a clock: the node shows also while this holds once the clock has run out (its countdown at
    // 0). Null: not past the clock.
    bool (*shownPastClock)() = nullptr;
    // The name id of the icon's own layout file, whose timeline runs on the map's node; 0: none.
    int timelineLayoutId = 0;
    // What the badge counts; the badge hides at 0 (and below). Null: the icon has no badge.
    int (*badgeCount)() = nullptr;
    // The badge shows while this holds, with the count in its label; null: while the count is above 0.
    bool (*badgeWhile)() = nullptr;
    // The badge label shows this text instead of the count; 0: the count.
    int badgeTextId = 0;
    // Name ids from the button down to the badge; 0 ends the path.
    std::array<int, 3> badgePath = {144, 0, 0};
    // The badge holds a label "Text" for its count; false: a bare mark.
    bool badgeLabelled = true;
    // Timeline frames looped while loopWhile holds (null: while the badge shows); frame 0 otherwise.
    // loopTo 0: the icon never loops.
    int loopFrom = 0;
    int loopTo = 0;
    bool (*loopWhile)() = nullptr;
    // The name id of the countdown label in the countdown box; 0: "Text".
    int countdownLabelId = 0;
    // The name id of the countdown box in the button, where it is not the value box (168).
    int countdownBoxId = 0;
    // The countdown text of the seconds left; null: formatCountdown.
    std::string (*countdownText)(int seconds) = nullptr;
    // Opens the event; the map is the controller's parent. Null while the event has no screen.
    void (*open)(engine::Node* map) = nullptr;
    // The cue a released tap plays before open; null: none.
    const char* tapSound = nullptr;
    // A title from an event text table: the row's text goes into the title text. Null: no title.
    const char* titleTable = nullptr;
    int titleRow = 0;

    // The controller's name on the map as a name id; 0: nodeName.
    int nodeNameId = 0;
    // The progress within a block of ten steps, 0..10: the bar shows it as c * 10 percent, its label
    // as "c/10". Null: the icon has no bar.
    int (*progress)() = nullptr;
    // While this holds the bar's label shows the text progressDoneTextId instead of "c/10".
    bool (*progressDone)() = nullptr;
    int progressDoneTextId = 0;
    // Tested when the icon is bound: while it holds the icon stands greyed and lowered, its button
    // takes no touch and its progress group is hidden.
    bool (*disabledWhile)() = nullptr;
    // With a clock: the icon stays on the map while the clock does not run, greyed to 200 with its
    // button disabled and its countdown box hidden; it stays greyed until a new icon is made.
    bool greyWhileClosed = false;
    // Runs first when the icon is bound, before anything is read (a check that may reset the event).
    void (*onBind)() = nullptr;
    // Runs once the widgets are found (decorations).
    void (*onAttach)(MapEventIcon& icon) = nullptr;
    // Runs at the end of each refresh (marks the kit does not know).
    void (*onRefresh)(MapEventIcon& icon) = nullptr;
    // Runs every frame while the icon is on the map (a decoration that follows a moving node); null:
    // nothing runs between the refreshes.
    void (*onFrame)(MapEventIcon& icon) = nullptr;
    // The icon redraws when this notification is posted; null: none.
    const char* notice = nullptr;
    // The name id under which open puts the event's screen on the map, for a screen that no layer-switch
    // row opens; 0: none. A guide's tap passed on to the icon hands the chain over to that screen.
    int opensNameId = 0;
};

class MapEventIcon : public engine::Node {
public:
    static constexpr float kRefreshSeconds = 1.0f;
    static constexpr int kButtonId = 10;
    static constexpr int kCountdownBoxId = 168;
    static constexpr int kTitlePictureId = 1913;
    static constexpr int kTitleTextId = 221;
    static constexpr int kProgressGroupId = 148;
    static constexpr int kProgressBarId = 134;
    // The bar counts steps of a block of ten.
    static constexpr int kProgressSteps = 10;
    static constexpr float kDisabledButtonY = -10.0f;
    static constexpr uint8_t kDisabledGrey = 200;

    static MapEventIcon* create(const MapEventIconStyle& style) { return engine::makeObject<MapEventIcon>(style); }
    using Node::init;
    bool init(const MapEventIconStyle& style);
    ~MapEventIcon() override;
    const char* typeName() const override { return "MapEventIcon"; }

    // Makes an icon of the style and binds it: null (logged) when there is no node or parent.
    static MapEventIcon* bind(engine::Node* iconNode, engine::Node* parent, const MapEventIconStyle& style);
    // Runs the style's bind hook, keeps the node, runs the icon's timeline on it at frame 0, adds
    // itself to parent under the style's node name, finds its widgets (a missing one is logged and
    // left out), observes the style's notice, refreshes, and with a clock ticks every second.
    bool attach(engine::Node* iconNode, engine::Node* parent);
    // Visibility, countdown, badge, progress and the looping frames.
    void refresh();
    void onTick(float dt);
    void onButton(engine::Widget* sender, engine::TouchEventType type);
    // The title in the current language.
    void redrawTitle();

    const MapEventIconStyle& style() const { return style_; }
    engine::Node* iconNode() const { return node_.get(); }
    engine::Button* button() const { return button_; }
    engine::Text* countdownLabel() const { return countdown_; }
    engine::Node* badge() const { return badge_; }
    engine::Text* badgeLabel() const { return badgeLabel_; }
    engine::Timeline* timeline() const { return timeline_.get(); }
    engine::Node* progressGroup() const { return progressGroup_; }
    engine::LoadingBar* progressBar() const { return progressBar_; }
    engine::Text* progressLabel() const { return progressLabel_; }
    bool isDisabled() const { return disabled_; }

private:
    void findWidgets();
    bool shouldShow() const;
    void showDisabled();
    void showClosed();
    void refreshProgress();

    MapEventIconStyle style_;
    engine::Ref<engine::Node> node_;
    engine::Ref<engine::Timeline> timeline_;
    engine::Button* button_ = nullptr;
    engine::Node* countdownBox_ = nullptr;
    engine::Text* countdown_ = nullptr;
    engine::Node* badge_ = nullptr;
    engine::Text* badgeLabel_ = nullptr;
    engine::Node* titlePicture_ = nullptr;
    engine::Text* titleText_ = nullptr;
    engine::Node* progressGroup_ = nullptr;
    engine::LoadingBar* progressBar_ = nullptr;
    engine::Text* progressLabel_ = nullptr;
    bool looping_ = false;
    bool disabled_ = false;
};
