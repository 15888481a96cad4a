/*
 * Drives one map icon from its style: the style's callbacks are read afresh on each redraw and the
 * results written to widgets looked up once. bind creates the icon; attach takes the node, finds
 * the widgets and starts the triggers. The clock tick and the style's notice both end in refresh,
 * which redraws all but the title. Widgets that the layout lacks stay null and are skipped one by
 * one. The grey of a disabled or closed icon stays, since nothing here undoes it.
 */
#include "game/map/map_event_icon.h"

#include <algorithm>

#include "engine/layout.h"
#include "engine/log.h"
#include "engine/notification_center.h"
#include "game/services/display_helpers.h"
#include "game/services/game_clock.h"
#include "game/services/label_setters.h"
#include "game/services/text_formatter.h"
#include "game/services/text_service.h"

namespace {
std::string nameOf(int id) { return getNameTableString(id); }
constexpr const char* kTickKey = "map_event_icon_tick";
constexpr const char* kFrameKey = "map_event_icon_frame";
}  // namespace

bool MapEventIcon::init(const MapEventIconStyle& style) {
    if (!Node::init()) return false;
    // With both null, shouldShow would fall through to true and the icon could never hide.
    if (!style.secondsLeft && !style.visible) {
        TC_ERROR("map icon of the %s: no clock and no visibility test", style.eventName);
        return false;
    }
    style_ = style;
    return true;
}

// node_ is released only after this body has run, so it still holds the icon's node while the
// listener is taken off. The touch listener and the notice observer both capture this, hence both
// go here.
MapEventIcon::~MapEventIcon() {
    // The button lives in the map's layout and may outlast us for a frame.
    if (button_) button_->addTouchEventListener(nullptr);
    engine::NotificationCenter::instance().removeAllObservers(this);
}

// attach returns false only before it touches the node or the parent, so a null result leaves the
// map as it was.
MapEventIcon* MapEventIcon::bind(engine::Node* iconNode, engine::Node* parent, const MapEventIconStyle& style) {
    MapEventIcon* icon = create(style);
    if (!icon || !icon->attach(iconNode, parent)) return nullptr;
    return icon;
}

bool MapEventIcon::attach(engine::Node* iconNode, engine::Node* parent) {
    if (!iconNode || !parent) {
        TC_ERROR("map icon of the %s: nothing to attach to", style_.eventName);
        return false;
    }
    if (style_.onBind) style_.onBind();
    node_ = iconNode;
    node_->setVisible(shouldShow());
    if (style_.timelineLayoutId) {
        const std::string file = nameOf(style_.timelineLayoutId);
        timeline_ = engine::Layout::loadTimeline(file);
        if (timeline_) {
            node_->runAction(timeline_.get());
            timeline_->gotoFrameAndPause(0);
        } else {
            TC_ERROR("map icon of the %s: no timeline in \"%s\"", style_.eventName, engine::printable(file).c_str());
        }
    }
    parent->addChild(this, 0, style_.nodeNameId ? nameOf(style_.nodeNameId) : std::string(style_.nodeName));
    findWidgets();
    if (button_) {
        button_->setTouchEnabled(true);
        button_->addTouchEventListener([this](engine::Widget* w, engine::TouchEventType t) { onButton(w, t); });
    }
    if (style_.onAttach) style_.onAttach(*this);
    if (style_.notice)
        engine::NotificationCenter::instance().addObserver(this, style_.notice, [this](engine::Object*) { refresh(); });
    // Has to follow findWidgets: showDisabled works on button_ and progressGroup_, which are null
    // until then.
    if (style_.disabledWhile && style_.disabledWhile()) showDisabled();
    redrawTitle();
    refresh();
    // Only a clock changes by itself; the other icons redraw on their notice.
    if (style_.secondsLeft) schedule([this](float dt) { onTick(dt); }, kRefreshSeconds, kTickKey);
    if (style_.onFrame) schedule([this](float) { style_.onFrame(*this); }, 0, kFrameKey);
    return true;
}

// The clock can only veto; the visibility test has the last word. With 0 seconds left and no
// shownPastClock the node hides whatever visible says. With greyWhileClosed the clock is passed
// over and visible alone decides, or true when it is null.
bool MapEventIcon::shouldShow() const {
    if (style_.secondsLeft && !style_.greyWhileClosed && style_.secondsLeft() <= 0 &&
        !(style_.shownPastClock && style_.shownPastClock()))
        return false;
    return !style_.visible || style_.visible();
}

void MapEventIcon::showDisabled() {
    disabled_ = true;
    node_->setColor(engine::Color3B::grey(kDisabledGrey));
    if (progressGroup_) progressGroup_->setVisible(false);
    if (button_) {
        button_->setEnabled(false);
        button_->setPositionY(kDisabledButtonY);
    }
}

// Reached on each refresh while a greyWhileClosed clock is below 1, so it must be harmless to
// repeat. Unlike showDisabled it leaves the button's height and the progress group alone.
void MapEventIcon::showClosed() {
    disabled_ = true;
    node_->setColor(engine::Color3B::grey(kDisabledGrey));
    if (button_) button_->setEnabled(false);
}

void MapEventIcon::findWidgets() {
    button_ = engine::Layout::child<engine::Button>(node_.get(), nameOf(kButtonId));
    if (!button_) return;
    if (style_.secondsLeft) {
        engine::Node* box =
            engine::Layout::child(button_, nameOf(style_.countdownBoxId ? style_.countdownBoxId : kCountdownBoxId));
        const std::string label = style_.countdownLabelId ? nameOf(style_.countdownLabelId) : "Text";
        countdown_ = box ? engine::Layout::child<engine::Text>(box, label) : nullptr;
        countdownBox_ = box;
    }
    // disabledWhile needs the group even without a bar, because showDisabled hides it.
    if (style_.progress || style_.disabledWhile) progressGroup_ = engine::Layout::child(button_, nameOf(kProgressGroupId));
    if (style_.progress && progressGroup_) {
        progressBar_ = engine::Layout::child<engine::LoadingBar>(progressGroup_, nameOf(kProgressBarId));
        progressLabel_ = engine::Layout::child<engine::Text>(progressGroup_, "Text");
    }
    if (style_.badgeCount) {
        engine::Node* n = button_;
        // The default path {144, 0, 0} takes one step down and stops at the first 0. A missing
        // child makes n null, and so the badge. A path that starts with 0 leaves n on the button,
        // which must not count as a badge, or refresh would hide the whole button with it.
        for (int id : style_.badgePath) {
            if (!id || !n) break;
            n = engine::Layout::child(n, nameOf(id));
        }
        badge_ = n != button_ ? n : nullptr;
        badgeLabel_ = badge_ && style_.badgeLabelled ? engine::Layout::child<engine::Text>(badge_, "Text") : nullptr;
    }
    if (style_.titleTable) {
        titlePicture_ = engine::Layout::child(button_, nameOf(kTitlePictureId));
        titleText_ = engine::Layout::child<engine::Text>(button_, nameOf(kTitleTextId));
    }
}

void MapEventIcon::redrawTitle() {
    if (!style_.titleTable) return;
    const bool first = currentLanguageIndex() == 0;
    if (titlePicture_) titlePicture_->setVisible(first);
    if (titleText_) {
        titleText_->setVisible(!first);
        setLabelText(titleText_, TextFormatter::getCsvString(style_.titleTable, style_.titleRow));
    }
}

void MapEventIcon::refresh() {
    // refresh is public and may be called before attach has stored the node.
    if (!node_) return;
    const int left = style_.secondsLeft ? style_.secondsLeft() : 0;
    node_->setVisible(shouldShow());
    if (style_.greyWhileClosed && style_.secondsLeft) {
        if (countdownBox_) countdownBox_->setVisible(left >= 1);
        if (left < 1) showClosed();
    }
    if (countdown_) {
        // A clock that reads -3 is written as 0.
        const int shown = left > 0 ? left : 0;
        setLabelText(countdown_, style_.countdownText ? style_.countdownText(shown) : formatCountdown(shown));
    }
    const int count = style_.badgeCount ? style_.badgeCount() : 0;
    // badgeWhile overrules the count, so a badge can show with a 0 in it.
    const bool badgeShown = style_.badgeWhile ? style_.badgeWhile() : count > 0;
    if (badge_) {
        badge_->setVisible(badgeShown);
        if (badgeLabel_ && badgeShown) {
            if (style_.badgeTextId)
                setLabelTextById(badgeLabel_, style_.badgeTextId);
            else
                setLabelText(badgeLabel_, std::to_string(count));
        }
    }
    if (timeline_ && style_.loopTo > 0) {
        const bool loop = style_.loopWhile ? style_.loopWhile() : badgeShown;
        // Acts on changes only: with a clock refresh runs every second, and calling
        // gotoFrameAndPlay each time would throw the loop back to loopFrom.
        if (loop && !looping_)
            timeline_->gotoFrameAndPlay(style_.loopFrom, style_.loopTo, true);
        else if (!loop && looping_)
            timeline_->gotoFrameAndPause(0);
        looping_ = loop;
    }
    refreshProgress();
    if (style_.onRefresh) style_.onRefresh(*this);
}

void MapEventIcon::refreshProgress() {
    if (!style_.progress) return;
    // A value of 13 is cut to 10 and gives 100 percent and "10/10"; 4 gives 40 percent and "4/10".
    const int c = std::clamp(style_.progress(), 0, kProgressSteps);
    if (progressBar_) progressBar_->setPercent(static_cast<float>(c * 100 / kProgressSteps));
    if (!progressLabel_) return;
    if (style_.progressDone && style_.progressDone())
        setLabelTextById(progressLabel_, style_.progressDoneTextId);
    else
        setLabelText(progressLabel_, std::to_string(c) + "/" + std::to_string(kProgressSteps));
}

void MapEventIcon::onTick(float) { refresh(); }

void MapEventIcon::onButton(engine::Widget* sender, engine::TouchEventType type) {
    if (!buttonReleased(sender, type)) return;
    if (style_.tapSound) playSoundEffect(style_.tapSound);
    if (!style_.open) {
        TC_INFO("map icon: the %s screen is not built yet", style_.eventName);
        return;
    }
    // attach made the map the parent; this is null once the icon has been taken off it.
    engine::Node* map = getParent();
    if (!map) {
        TC_WARN("map icon of the %s: no map to open it on", style_.eventName);
        return;
    }
    style_.open(map);
}
