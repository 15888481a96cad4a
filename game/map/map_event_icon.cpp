#include "game/map/map_event_icon.h"

#include "engine/layout.h"
#include "engine/log.h"
#include "game/services/display_helpers.h"
#include "game/services/game_clock.h"
#include "game/services/label_setters.h"
#include "game/services/text_formatter.h"
#include "game/services/text_service.h"

namespace {
std::string nameOf(int id) { return getNameTableString(id); }
constexpr const char* kTickKey = "map_event_icon_tick";
}  // namespace

bool MapEventIcon::init(const MapEventIconStyle& style) {
    if (!Node::init()) return false;
    if (!style.secondsLeft) {
        TC_ERROR("map icon of the %s: no clock", style.eventName);
        return false;
    }
    style_ = style;
    return true;
}

MapEventIcon::~MapEventIcon() {
    // The button lives in the map's layout and may outlast us for a frame.
    if (button_) button_->addTouchEventListener(nullptr);
}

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
    node_ = iconNode;
    node_->setVisible(style_.secondsLeft() > 0);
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
    parent->addChild(this, 0, style_.nodeName);
    findWidgets();
    if (button_) {
        button_->setTouchEnabled(true);
        button_->addTouchEventListener([this](engine::Widget* w, engine::TouchEventType t) { onButton(w, t); });
    }
    redrawTitle();
    refresh();
    schedule([this](float dt) { onTick(dt); }, kRefreshSeconds, kTickKey);
    return true;
}

void MapEventIcon::findWidgets() {
    button_ = engine::Layout::child<engine::Button>(node_.get(), nameOf(kButtonId));
    if (!button_) return;
    engine::Node* box = engine::Layout::child(button_, nameOf(kCountdownBoxId));
    countdown_ = box ? engine::Layout::child<engine::Text>(box, "Text") : nullptr;
    if (style_.badgeCount) {
        engine::Node* n = button_;
        for (int id : style_.badgePath) {
            if (!id || !n) break;
            n = engine::Layout::child(n, nameOf(id));
        }
        badge_ = n != button_ ? n : nullptr;
        badgeLabel_ = badge_ ? engine::Layout::child<engine::Text>(badge_, "Text") : nullptr;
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
    if (!node_) return;
    const int left = style_.secondsLeft();
    node_->setVisible(left > 0);
    if (countdown_) {
        const int shown = left > 0 ? left : 0;
        setLabelText(countdown_, style_.countdownText ? style_.countdownText(shown) : formatCountdown(shown));
    }
    const int count = style_.badgeCount ? style_.badgeCount() : 0;
    if (badge_) {
        badge_->setVisible(count > 0);
        if (badgeLabel_ && count > 0) {
            if (style_.badgeTextId)
                setLabelTextById(badgeLabel_, style_.badgeTextId);
            else
                setLabelText(badgeLabel_, std::to_string(count));
        }
    }
    if (timeline_ && style_.loopTo > 0) {
        const bool loop = style_.loopWhile ? style_.loopWhile() : count > 0;
        if (loop && !looping_)
            timeline_->gotoFrameAndPlay(style_.loopFrom, style_.loopTo, true);
        else if (!loop && looping_)
            timeline_->gotoFrameAndPause(0);
        looping_ = loop;
    }
}

void MapEventIcon::onTick(float) { refresh(); }

void MapEventIcon::onButton(engine::Widget* sender, engine::TouchEventType type) {
    if (!buttonReleased(sender, type)) return;
    if (!style_.open) {
        TC_INFO("map icon: the %s screen is not built yet", style_.eventName);
        return;
    }
    engine::Node* map = getParent();
    if (!map) {
        TC_WARN("map icon of the %s: no map to open it on", style_.eventName);
        return;
    }
    style_.open(map);
}
