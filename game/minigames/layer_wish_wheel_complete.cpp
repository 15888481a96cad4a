/*
 * Pays out the wheel's bundle after its purchase and shows a popup of what was granted.
 * registerWishWheelDelivery ties deliverBundle to the store slot; deliverBundle grants, opens the
 * popup, resets the wheel's progress and then updates a wheel that is open. The percent is read
 * once and handed to both grant and popup, so the two agree even though the reset follows. Closing
 * the popup leads on to the ticket offer.
 */
#include "game/minigames/layer_wish_wheel_complete.h"

#include <string>

#include "engine/actions.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "engine/settings_store.h"
#include "game/map/purchase_delivery.h"
#include "game/minigames/layer_wish_wheel.h"
#include "game/minigames/layer_wish_wheel_ticket_offer.h"
#include "game/services/display_helpers.h"
#include "game/services/label_setters.h"
#include "game/services/text_formatter.h"
#include "game/services/text_service.h"

namespace {
std::string name(int id) { return getNameTableString(id); }
}  // namespace

bool LayerWishWheelComplete::init(int percent) {
    if (!Layer::init()) return false;
    if (!openEventLayout(kLayoutId, "wish wheel completion")) return false;
    percent_ = percent;
    button_ = bindPanelButton(kButtonId, 0, static_cast<Handler>(&LayerWishWheelComplete::onButton));
    if (button_)
        if (auto* text = engine::Layout::child<engine::Text>(button_, "Text")) setLabelTextById(text, kButtonTextId);
    const bool first = currentLanguageIndex() == 0;
    if (engine::Node* title = engine::Layout::child(panel_, name(kTitleId))) title->setVisible(first);
    if (auto* other = engine::Layout::child<engine::Text>(panel_, name(kOtherTitleId))) {
        other->setVisible(!first);
        setLabelTextById(other, kOtherTitleTextId);
    }
    bundleLabels_.find(panel_);
    bundleLabels_.show(percent);
    return true;
}

void LayerWishWheelComplete::onButton(engine::Widget* sender, engine::TouchEventType type) {
    if (closing_ || !buttonReleased(sender, type) || sender->getTag() != 0) return;
    // Set at once, so a second press during the closing animation cannot queue a second offer.
    closing_ = true;
    if (timeline_) timeline_->gotoFrameAndPlay(kCloseFrom, kCloseTo, false);
    // The offer is opened before RemoveSelf, because getParent() would return null once the popup
    // has been removed.
    runAction(engine::Sequence::create({
        engine::DelayTime::create(kCloseSeconds),
        engine::CallFunc::create([this] {
            engine::Node* parent = getParent();
            // An offer already on the parent is not doubled; this popup is still removed by the
            // next action.
            if (!parent || parent->getChildByName(LayerWishWheelTicketOffer::kNodeName)) return;
            if (LayerWishWheelTicketOffer* offer = LayerWishWheelTicketOffer::create())
                parent->addChild(offer, 0, LayerWishWheelTicketOffer::kNodeName);
            else
                TC_WARN("wish wheel: the keep-spinning popup could not be made");
        }),
        engine::RemoveSelf::create(),
    }));
    playSoundEffect("aad_abs_ghost");
}

// --- the purchase

namespace {

std::string deliverBundle(engine::Scene& scene, int slot) {
    // The bundle on offer when the purchase was sent, granted here; the popup only shows it.
    const int percent = LayerWishWheel::offeredPercent();
    // Removed after being read, so a later delivery cannot grant at this old percent.
    engine::SettingsStore::instance().remove(LayerWishWheel::kOfferedPercentKey);
    std::string granted = delivery::grantCoins(LayerWishWheel::bundleCount(0, percent));
    const auto& bundle = LayerWishWheel::bundle();
    // Starts at 1 because entry 0, the coins, was granted above. At 50 % that is 27000 coins and 3
    // of each item.
    for (int i = 1; i < static_cast<int>(bundle.size()); ++i)
        granted = delivery::joined(granted, delivery::grantItems({{bundle[static_cast<std::size_t>(i)].item,
                                                                   LayerWishWheel::bundleCount(i, percent)}}));
    if (!scene.getChildByName(LayerWishWheelComplete::kNodeName))
        delivery::showPopup(scene, LayerWishWheelComplete::create(percent), 0, LayerWishWheelComplete::kNodeName, slot,
                            "wish wheel completion");
    // Must follow offeredPercent(), which falls back on the reached percent when none was kept;
    // after a reset that would be 30.
    LayerWishWheel::resetProgress();
    // Comes after the reset, so the redraw of an open wheel finds 10 tickets and 30 % in the
    // store.
    if (auto* wheel = dynamic_cast<LayerWishWheel*>(delivery::openScreen(scene, LayerWishWheel::kNodeNameId)))
        wheel->onBundleDelivered();
    std::string text = "the wish wheel's bundle at ";
    text += std::to_string(percent);
    text += " %, ";
    text += granted;
    return text;
}

}  // namespace

void registerWishWheelDelivery() {
    PurchaseDelivery entry;
    entry.place = DeliveryPlace::WishWheel;
    entry.slots = {LayerWishWheel::kStoreSlot};
    entry.deliver = deliverBundle;
    addPurchaseDelivery(entry);
}
