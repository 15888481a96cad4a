#pragma once
// The icon of a timed event on the main map. One controller serves every event; what differs between
// events is a style entry: the clock, what the badge counts, which frames loop, the title and what a
// tap opens. The controller shows the map's node only while the clock runs, writes the time left into
// the countdown label every second, and on a released tap opens the event (or says that the event's
// screen is not built yet).
//
// The icon's node in the map layout holds: the button (name id 10), in it the countdown box (168) with
// its label "Text", the badge (144, or the style's path) with its label "Text", and for a titled icon
// the title picture (1913, shown for the first language) and the title text (221, the others).
#include <array>
#include <string>

#include "engine/node.h"
#include "engine/object.h"
#include "engine/timeline.h"
#include "engine/widgets.h"

struct MapEventIconStyle {
    const char* eventName = "";  // for log lines
    const char* nodeName = "";   // the controller's name on the map ("WishWheelIcon")
    // The event's clock: seconds left of its window, below 1 while it does not run.
    int (*secondsLeft)() = nullptr;
    // The name id of the icon's own layout file, whose timeline runs on the map's node; 0: none.
    int timelineLayoutId = 0;
    // What the badge counts; the badge hides at 0 (and below). Null: the icon has no badge.
    int (*badgeCount)() = nullptr;
    // The badge label shows this text instead of the count; 0: the count.
    int badgeTextId = 0;
    // Name ids from the button down to the badge; 0 ends the path.
    std::array<int, 3> badgePath = {144, 0, 0};
    // Timeline frames looped while loopWhile holds (null: while the badge shows); frame 0 otherwise.
    // loopTo 0: the icon never loops.
    int loopFrom = 0;
    int loopTo = 0;
    bool (*loopWhile)() = nullptr;
    // The countdown text of the seconds left; null: formatCountdown.
    std::string (*countdownText)(int seconds) = nullptr;
    // Opens the event; the map is the controller's parent. Null while the event has no screen.
    void (*open)(engine::Node* map) = nullptr;
    // A title from an event text table: the row's text goes into the title text. Null: no title.
    const char* titleTable = nullptr;
    int titleRow = 0;
};

class MapEventIcon : public engine::Node {
public:
    static constexpr float kRefreshSeconds = 1.0f;
    static constexpr int kButtonId = 10;
    static constexpr int kCountdownBoxId = 168;
    static constexpr int kTitlePictureId = 1913;
    static constexpr int kTitleTextId = 221;

    static MapEventIcon* create(const MapEventIconStyle& style) { return engine::makeObject<MapEventIcon>(style); }
    using Node::init;
    bool init(const MapEventIconStyle& style);
    ~MapEventIcon() override;
    const char* typeName() const override { return "MapEventIcon"; }

    // Makes an icon of the style and binds it: null (logged) when there is no node or parent.
    static MapEventIcon* bind(engine::Node* iconNode, engine::Node* parent, const MapEventIconStyle& style);
    // Keeps the node, runs the icon's timeline on it at frame 0, adds itself to parent under the
    // style's node name, finds its widgets (a missing one is logged and left out), refreshes and ticks
    // every second.
    bool attach(engine::Node* iconNode, engine::Node* parent);
    // Visibility, countdown, badge and the looping frames.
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

private:
    void findWidgets();

    MapEventIconStyle style_;
    engine::Ref<engine::Node> node_;
    engine::Ref<engine::Timeline> timeline_;
    engine::Button* button_ = nullptr;
    engine::Text* countdown_ = nullptr;
    engine::Node* badge_ = nullptr;
    engine::Text* badgeLabel_ = nullptr;
    engine::Node* titlePicture_ = nullptr;
    engine::Text* titleText_ = nullptr;
    bool looping_ = false;
};
