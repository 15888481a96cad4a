/*
 * Shows the player's lives, the time to the next one or the unlimited time left, and opens a popup
 * when tapped. attach finds the widgets under root, draws once and schedules refresh, which asks
 * LayerLives for the current state on each tick. The node keeps only widget pointers, so the
 * display follows changes made elsewhere at the next tick. onTouch reads the lives afresh to
 * choose between the lives popup and the refill popup.
 */
#include "game/inventory/item_tb_icon.h"

#include <string>

#include "engine/layout.h"
#include "engine/log.h"
#include "engine/settings_store.h"
#include "game/inventory/item_inventory.h"
#include "game/inventory/layer_lives.h"
#include "game/inventory/layer_lives_refill.h"
#include "game/services/game_clock.h"
#include "game/services/game_item.h"
#include "game/services/label_setters.h"
#include "game/services/text_service.h"

namespace {
// The lives clock's start, as the lives store it.
constexpr const char* kLivesClockKey = "lose_lives_time";
std::string name(int id) { return getNameTableString(id); }
}  // namespace

ItemTbIcon::~ItemTbIcon() {
    // The listener captures this, while the button belongs to the layout under root and may
    // outlive this node. Clearing it keeps a later tap from calling into a destroyed object.
    if (button_) button_->addTouchEventListener(nullptr);
}

bool ItemTbIcon::attach(engine::Node* root, engine::Node* parent) {
    if (!root || !parent) {
        TC_ERROR("lives counter: nothing to attach to");
        return false;
    }
    auto* button = engine::Layout::child<engine::Button>(root, name(kButtonId));
    engine::Node* holder = button ? engine::Layout::child(button, name(kSpeedUpHolderId)) : nullptr;
    engine::Node* mark = holder ? engine::Layout::child(holder, name(kSpeedUpMarkId)) : nullptr;
    auto* timeLabel = button ? engine::Layout::child<engine::Text>(button, name(kTimeLabelId)) : nullptr;
    auto* livesLabel = button ? engine::Layout::child<engine::Text>(button, name(kLivesLabelId)) : nullptr;
    // A missing button or holder leaves the pointers found through it null, so these three tests
    // cover all five lookups. Nothing has been bound yet, so a failure leaves the node unattached.
    if (!mark || !timeLabel || !livesLabel) {
        TC_ERROR("lives counter: \"%s\" lacks a widget it needs", engine::printable(root->getName()).c_str());
        return false;
    }
    if (engine::Timeline* timeline = engine::Layout::loadTimeline(name(kTimelineId))) {
        root->runAction(timeline);
        timeline->gotoFrameAndPause(0);
    }
    parent->addChild(this);
    button_ = button;
    speedUpMark_ = mark;
    timeLabel_ = timeLabel;
    livesLabel_ = livesLabel;
    button->setTouchEnabled(true);
    button->addTouchEventListener([this](engine::Widget* w, engine::TouchEventType type) { onTouch(w, type); });
    // Drawn at once; otherwise the layout's placeholder texts would show until the first scheduled
    // tick.
    refresh();
    schedule([this](float) { refresh(); }, kRefreshSeconds, "lives_counter_refresh");
    return true;
}

void ItemTbIcon::refresh() {
    if (!button_) return;
    if (LayerLives::isUnlimitedNow()) {
        setLabelText(timeLabel_, formatClockShort(LayerLives::unlimitedSecondsLeft()));
        // An 8 on its side reads as the infinity sign.
        setLabelText(livesLabel_, "8");
        livesLabel_->setRotation(90);
    } else {
        // The clock runs first, so that a life it brings back shows in the same redraw.
        int left = -1;
        if (LayerLives::count() < LayerLives::kMaxLives) left = LayerLives::regenerate();
        // Read again, because regenerate may just have filled the last missing life; the full text
        // then takes the place of the clock.
        const int lives = LayerLives::count();
        setLabelText(livesLabel_, std::to_string(lives));
        // The same label serves both states, so the quarter turn of the infinity sign has to be
        // undone or the number would stay on its side after the unlimited time ends.
        livesLabel_->setRotation(0);
        if (lives >= LayerLives::kMaxLives) {
            setLabelTextById(timeLabel_, kFullTextId);
        } else if (left < 0) {
            // Lives below full with no clock running (or one just restarted): the clock starts now.
            engine::SettingsStore::instance().setInt(kLivesClockKey, secondsNow());
            setLabelText(timeLabel_, formatClockShort(LayerLives::unlimitedSecondsLeft()));
        } else {
            setLabelText(timeLabel_, formatClockShort(left));
        }
    }
    // Set on every refresh, in both states, so the mark appears or goes without anyone telling
    // this node.
    speedUpMark_->setVisible(ItemInventory::count(kItemLivesSpeedUpPercent) > 0);
}

void ItemTbIcon::onTouch(engine::Widget*, engine::TouchEventType type) {
    // Acts on release only, so one tap with its several touch events opens one popup.
    if (type != engine::TouchEventType::Ended) return;
    engine::Node* parent = getParent();
    if (!parent) return;
    // With unlimited time running the lives popup opens even at 0 lives; the refill popup is for a
    // player who has none and no unlimited time.
    if (LayerLives::isUnlimitedNow() || LayerLives::count() >= 1) {
        // One lives popup at a time.
        if (parent->getChildByName(kLivesPopupName)) return;
        if (LayerLives* popup = LayerLives::create()) {
            parent->addChild(popup, 0, kLivesPopupName);
        } else {
            TC_WARN("lives counter: the lives popup could not be made");
        }
        return;
    }
    // Popups are found again by the name they were added under, so a second tap while one is open
    // does nothing.
    if (parent->getChildByName(kRefillPopupName)) return;
    openRefillPopup(parent);
}

// Does not look for a refill popup already open; onTouch does that first, and another caller has
// to do the same to avoid stacking two.
void ItemTbIcon::openRefillPopup(engine::Node* parent) {
    if (LayerLivesRefill* refill = LayerLivesRefill::create()) {
        parent->addChild(refill, 0, kRefillPopupName);
    } else {
        TC_WARN("lives counter: the lives refill popup could not be made");
    }
}
