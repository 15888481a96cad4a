/*
 * Delivers a purchased offer and shows what it gave. deliverOffer() grants the goods, unlocks the
 * offers layer if one is open, then makes the popup and calls show() to fill it. init() only
 * collects the nodes and starts the timeline, so show() has to follow it. The close button earns
 * the purchase gift at once and tells the board when the popup goes.
 */
#include "game/dice_events/dream_dash_sale_reward_layer.h"

#include <string>

#include "engine/actions.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "engine/notification_center.h"
#include "engine/sprites.h"
#include "game/dice_events/dream_dash_board.h"
#include "game/dice_events/dream_dash_sale_layer.h"
#include "game/map/purchase_delivery.h"
#include "game/services/display_helpers.h"
#include "game/services/label_setters.h"
#include "game/services/text_service.h"

namespace {

using R = DreamDashSaleRewardLayer;

std::string name(int id) { return getNameTableString(id); }

std::string numbered(const char* prefix, int n) {
    std::string text = prefix;
    text += std::to_string(n);
    return text;
}

constexpr int kPanelId = 287;
constexpr int kCloseId = 344;
constexpr int kButtonLabelId = 349;
constexpr int kTitleId = 347;
constexpr int kCountLabelId = 320;
constexpr int kPictureId = 89;

// The file name carries the item's enum value, so renumbering GameItem would change which picture
// is loaded.
std::string pictureOf(GameItem item) {
    std::string frame = "item/icon_";
    frame += std::to_string(static_cast<int>(item));
    frame += ".png";
    return frame;
}

}  // namespace

bool DreamDashSaleRewardLayer::init() {
    if (!Layer::init()) return false;
    if (!openDreamLayout(kLayoutId, kBackdropAlpha, true, kPanelId, "dream dash purchase popup")) return false;
    closeButton_ = bindDreamButton(panel_, kCloseId, 0, static_cast<Handler>(&DreamDashSaleRewardLayer::onButtonTouch));
    for (int j = 1; j <= kSlotCount; ++j) {
        const auto at = static_cast<std::size_t>(j - 1);
        slots_[at] = engine::Layout::child(panel_, numbered("node_tool_", j));
        // A missing slot leaves its label and picture null as well; show() passes over such a
        // slot.
        labels_[at] = slots_[at] ? engine::Layout::child<engine::Text>(slots_[at], name(kCountLabelId)) : nullptr;
        pictures_[at] = slots_[at] ? engine::Layout::child<engine::Sprite>(slots_[at], name(kPictureId)) : nullptr;
    }
    title_ = engine::Layout::child<engine::Text>(panel_, name(kTitleId));
    setLabelTextById(title_, kTitleTextId);
    buttonLabel_ = closeButton_ ? engine::Layout::child<engine::Text>(closeButton_, name(kButtonLabelId)) : nullptr;
    setLabelTextById(buttonLabel_, kButtonTextId);
    timeline_->gotoFrameAndPlay(0, kOpenTo, false);
    // The opening runs to frame 35, and 0.58333 s is 35 frames at 60 a second. The idle part,
    // frames 35 to 335, then repeats.
    runAfterDelay(
        this, [this] { timeline_->gotoFrameAndPlay(kOpenTo, kLoopTo, true); }, kLoopDelay);
    return true;
}

void DreamDashSaleRewardLayer::show(int offer) {
    if (offer < 0 || offer >= kOfferCount) {
        TC_WARN("dream dash purchase popup: no offer %d", offer);
        offer = 0;
    }
    const Good* goods = offerGoods[offer];
    // The third offer has four goods and takes the second row of positions; the other two share
    // the first row.
    const engine::Vec2* positions = kPositions[offer == kOfferCount - 1 ? 1 : 0];
    // Counts the goods already placed while j walks the slots, so offerGoods must list its slots
    // in rising order. For offer 1 the goods sit in slots 1, 4 and 5: slots 2 and 3 are hidden,
    // slot 4 takes positions[1], slot 5 takes positions[2], and slot 6 meets the count of 0 and is
    // hidden.
    int next = 0;
    for (int j = 1; j <= kSlotCount; ++j) {
        engine::Node* node = slot(j);
        if (!node) continue;
        // The range test must come first, because a full list of four goods has no zero count to
        // stop on.
        const bool holds = next < kMostGoods && goods[next].count > 0 && goods[next].slot == j;
        node->setVisible(holds);
        if (!holds) continue;
        node->setPosition(positions[next]);
        setLabelText(slotLabel(j), numbered("X", goods[next].count));
        // The slot pictures what it counts: slot 2 holds another item in the third offer.
        if (engine::Sprite* picture = pictures_[static_cast<std::size_t>(j - 1)])
            picture->setSpriteFrame(pictureOf(goods[next].item));
        ++next;
    }
}

void DreamDashSaleRewardLayer::onButtonTouch(engine::Widget* sender, engine::TouchEventType type) {
    if (closing_ || !buttonReleased(sender, type)) return;
    playSoundEffect("aad_far_if");
    // Set here because this popup runs its own close instead of closeDreamPopup(): its last step
    // also posts notices. Further presses return at the check above.
    closing_ = true;
    sender->setEnabled(false);
    playSoundEffect("aad_ser_off");
    timeline_->gotoFrameAndPlay(kRewardCloseFrom, kRewardCloseTo, false);
    // The gift is stored with the press; the board hears of it as the popup goes.
    const bool gift = DreamDashBoard::earnPurchaseGift();
    runAfterDelay(
        this,
        [this, gift] {
            engine::NotificationCenter& center = engine::NotificationCenter::instance();
            // Posted whether or not a gift was earned. Both notices go out before
            // removeFromParent(), which may free the popup and the captured values with it.
            center.post("add_dice_num");
            if (gift) center.post("dream_dash_first_gift");
            removeFromParent();
        },
        kRewardCloseSeconds);
}

// --- the purchase

namespace {

std::string deliverOffer(engine::Scene& scene, int slot) {
    // Slots 20 to 22 become offers 0 to 2. The index is not checked here, so the registered slots
    // must stay within offerGoods.
    const int offer = slot - DreamDashSaleLayer::kFirstSlot;
    std::string granted;
    // The goods are granted first, so they do not depend on the popup being made. These counts
    // repeat those in DreamDashSaleLayer::offerCounts, which the buyer sees; change both together.
    for (const R::Good& good : R::offerGoods[offer]) {
        if (good.count <= 0) break;
        granted = delivery::joined(granted, delivery::grantItems({{good.item, good.count}}));
    }
    // instance is null when the offers layer has been closed before the delivery arrives.
    if (DreamDashSaleLayer* offers = DreamDashSaleLayer::instance) offers->onPurchaseDelivered();
    R* popup = R::create();
    if (popup) popup->show(offer);
    delivery::showPopup(scene, popup, R::kZOrder, R::kNodeName, slot, "dream dash purchase popup");
    return granted;
}

}  // namespace

void registerDreamDashDelivery() {
    PurchaseDelivery entry;
    entry.place = DeliveryPlace::DreamDash;
    // These must match kFirstSlot and kOfferCount of DreamDashSaleLayer, which decide the slots
    // that are requested.
    entry.slots = {20, 21, 22};
    entry.deliver = deliverOffer;
    addPurchaseDelivery(entry);
}
