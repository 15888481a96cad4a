/*
 * Binds one booster's button to its stock, its price and the running play layer. attach finds the
 * widgets, then hooks up the button and the count notification; from then on refresh redraws the
 * slot from ItemInventory. A press passes through pressed and takesPress to use, which runs the
 * booster through the static playLayer calls and pays only if it acted. Those calls are shared by
 * all slots, while the once-a-level and level-ended flags belong to each slot.
 */
#include "game/inventory/node_booster_slot.h"

#include <string>

#include "engine/layout.h"
#include "engine/log.h"
#include "engine/notification_center.h"
#include "engine/timeline.h"
#include "game/inventory/item_inventory.h"
#include "game/services/display_helpers.h"
#include "game/services/label_setters.h"
#include "game/services/text_formatter.h"
#include "game/services/text_service.h"

namespace {

constexpr const char* kCountChanged = "booster_count_change";

std::string name(int id) { return getNameTableString(id); }

}  // namespace

NodeBoosterSlot::PlayLayerCalls NodeBoosterSlot::playLayer;
NodeBoosterSlot::PlayLayerCalls NodeBoosterSlot::handedIn;

bool NodeBoosterSlot::init() {
    if (!Node::init()) return false;
    setup();
    return true;
}

// Both callbacks capture this as a bare pointer, so they must be gone before the slot is. The
// button may live on in the layout, and the notification center outlives single slots.
NodeBoosterSlot::~NodeBoosterSlot() {
    engine::NotificationCenter::instance().removeAllObservers(this);
    if (button_) button_->addTouchEventListener(nullptr);
}

bool NodeBoosterSlot::attach(engine::Node* layoutNode, engine::Node* parent, GameItem id) {
    if (!layoutNode || !parent) {
        TC_ERROR("booster slot %d: nothing to attach to", static_cast<int>(id));
        return false;
    }
    engine::Node* content = engine::Layout::child(layoutNode, name(kContentId));
    auto* button = content ? engine::Layout::child<engine::Button>(content, name(kButtonId)) : nullptr;
    engine::Node* picture = button ? engine::Layout::child(button, name(kPictureId)) : nullptr;
    engine::Node* priceGroup = content ? engine::Layout::child(content, name(kPriceGroupId)) : nullptr;
    engine::Node* countGroup = content ? engine::Layout::child(content, name(kCountGroupId)) : nullptr;
    auto* price = priceGroup ? engine::Layout::child<engine::Text>(priceGroup, "Text") : nullptr;
    auto* count = countGroup ? engine::Layout::child<engine::Text>(countGroup, "Text") : nullptr;
    // A missing content node, button or group leaves one of these three null, so no separate test
    // is needed. Nothing has been stored or hooked up yet, so a failed attach leaves the slot as
    // it was.
    if (!picture || !price || !count) {
        TC_ERROR("booster slot %d: \"%s\" lacks a child it needs", static_cast<int>(id),
                 engine::printable(layoutNode->getName()).c_str());
        return false;
    }
    id_ = id;
    node_ = layoutNode;
    button_ = button;
    picture_ = picture;
    priceLabel_ = price;
    countLabel_ = count;
    parent->addChild(this);
    button_->setTouchEnabled(true);
    button_->addTouchEventListener([this](engine::Widget* w, engine::TouchEventType type) { pressed(w, type); });
    engine::NotificationCenter::instance().addObserver(this, kCountChanged, [this](engine::Object*) { refresh(); });
    refresh();
    return true;
}

// Picks the first look that applies: greyed out when locked or used up, then unlimited, then count
// or price. The early returns keep a later look from overwriting an earlier one.
void NodeBoosterSlot::refresh() {
    // attach sets button_ together with the node, picture and labels, so this one test guards them
    // all.
    if (!button_) return;
    engine::Node* priceGroup = priceLabel_->getParent();
    engine::Node* countGroup = countLabel_->getParent();
    const bool unlimited = ItemInventory::isUnlimitedNow(id_);
    const std::string effectName = name(kUnlimitedEffectId);
    // The infinity effect goes once the free use has ended.
    if (!unlimited || id_ == kItemFlash) node_->removeChildByName(effectName);

    if (!ItemInventory::isUnlocked(id_) || !enabledForLevel_) {
        picture_->setOpacity(128);
        picture_->setColor(engine::Color3B::grey(200));
        priceGroup->setVisible(false);
        countGroup->setVisible(false);
        button_->setEnabled(false);
        return;
    }
    button_->setEnabled(true);
    picture_->setOpacity(255);
    picture_->setColor(engine::Color3B::white());
    if (unlimited && id_ != kItemFlash) {
        countGroup->setVisible(true);
        priceGroup->setVisible(false);
        // An 8 on its side reads as the infinity mark.
        setLabelText(countLabel_, "8");
        countLabel_->setRotation(90);
        // refresh runs after presses and on every count change; looking the effect up by name
        // keeps a second one from being stacked on the first.
        if (!node_->getChildByName(effectName)) {
            const std::string file = name(kUnlimitedEffectLayoutId);
            engine::Node* effect = engine::Layout::loadNode(file);
            engine::Timeline* timeline = effect ? engine::Layout::loadTimeline(file) : nullptr;
            if (effect) {
                effect->setScale(0.8f);
                node_->addChild(effect, 0, effectName);
                if (timeline) {
                    effect->runAction(timeline);
                    timeline->gotoFrameAndPlay(0, 200, true);
                }
            }
        }
        return;
    }
    // Undoes the quarter turn of the infinity mark, or a plain count would lie on its side.
    countLabel_->setRotation(0);
    const int c = ItemInventory::count(id_);
    // Exactly one group shows: a count of 3 shows "3", a count of 0 shows the coin price.
    countGroup->setVisible(c >= 1);
    priceGroup->setVisible(c < 1);
    if (c < 1) {
        setLabelText(priceLabel_, TextFormatter::formatNumber(ItemInventory::coinPrice(id_)));
    } else {
        setLabelText(countLabel_, std::to_string(c));
    }
}

bool NodeBoosterSlot::takesPress() const {
    if (levelEnded_ || !enabledForLevel_ || !ItemInventory::isUnlocked(id_)) return false;
    // An unset inputBlocked counts as not blocked; without a run call, use still refuses.
    return !(playLayer.inputBlocked && playLayer.inputBlocked());
}

// buttonReleased gets every event, even those that end here without a redraw. A finished or
// cancelled touch always redraws the slot, whether or not the booster ran.
void NodeBoosterSlot::pressed(engine::Widget* w, engine::TouchEventType type) {
    const bool released = buttonReleased(w, type);
    if (type != engine::TouchEventType::Ended && type != engine::TouchEventType::Cancelled) return;
    if (released && takesPress()) {
        if (ItemInventory::spendingInLevel(id_) != ItemInventory::Spend::NotEnough) {
            use();
        } else {
            playSoundEffect("aad_far_if");
            engine::NotificationCenter::instance().post("show_coins_store");
        }
    }
    refresh();
}

// Checks the means first, runs second and pays last, so a booster that the play layer refuses
// costs nothing. The conditions of takesPress are not tested here: a direct caller must see to
// lock, level end and blocked input itself.
bool NodeBoosterSlot::use() {
    if (ItemInventory::spendingInLevel(id_) == ItemInventory::Spend::NotEnough) {
        engine::NotificationCenter::instance().post("show_coins_store");
        return false;
    }
    if (!playLayer.run || !playLayer.run(id_)) return false;
    // The flash booster acts once a level.
    if (id_ == kItemFlash) enabledForLevel_ = false;
    // The flash flag is already cleared at this point, so the redraw below shows a used flash
    // booster greyed out.
    ItemInventory::spendInLevel(id_);
    refresh();
    return true;
}
