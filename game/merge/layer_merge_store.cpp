/*
 * Runs the merge shop: its popup, the tip bubbles, the delivery of its real-money packs and the
 * popup that follows one. A press enters at onButton and branches by tag: a coin purchase is
 * settled at once in buyChest, while a pack is only requested from CoinStore and its goods arrive
 * later through deliverPack. That function reaches an open shop through the static instance, lifts
 * its purchase lock and refreshes it. The discount window is stored as an end time in the
 * settings, and a tick each second redraws the counter and countdown from the stored values.
 */
#include "game/merge/layer_merge_store.h"

#include <string>

#include "engine/actions.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "engine/notification_center.h"
#include "engine/settings_store.h"
#include "game/inventory/coin_wallet.h"
#include "game/map/purchase_delivery.h"
#include "game/merge/node_merge_chest.h"
#include "game/services/coin_store.h"
#include "game/services/display_helpers.h"
#include "game/services/game_clock.h"
#include "game/services/label_setters.h"
#include "game/services/text_service.h"

namespace {

std::string name(int id) { return getNameTableString(id); }

constexpr int kLayoutId = 3171;
constexpr int kContentId = 3;
constexpr int kHeaderId = 3175;
constexpr int kCounterId = 30;
constexpr int kPanelId = 3176;
constexpr int kCloseId = 5;
constexpr int kBuyId = 276;
constexpr int kCountdownId = 3186;
constexpr int kInWindowId = 3191;
constexpr int kOutOfWindowId = 3192;
constexpr int kOffersId = 3177;
constexpr int kOfferIds[3] = {3179, 3181, 3183};
constexpr int kInfoHolderId = 142;
constexpr int kInfoPath[3] = {36, 3, 10};
constexpr int kTipId = 3198;
// The text id is this base plus the button's tag, so the info tags 4, 5 and 6 read texts 417, 418
// and 419.
constexpr int kTipTextBase = 413;
constexpr int kFlyingChestId = 3074;
constexpr int kTipLayoutId = 3109;
constexpr int kTipLabelHolderId = 13;
constexpr int kCompleteLayoutId = 3225;

constexpr float kTallHeaderLift = 160;
constexpr int kOpenTo = 65;
constexpr int kDiscountSlot = 25;

// Tags 2, 3 and 7 sell slots 23, 24 and 25.
int slotOfTag(int tag) { return tag == 2 ? 23 : tag == 3 ? 24 : tag == 7 ? kDiscountSlot : 0; }

}  // namespace

// --- the tip bubble

bool NodeMergeItemTip::init() {
    // A missing layout still leaves a node, only an empty one: init reports success, and showTip
    // checks the label and the timeline before using them.
    if (!Node::init()) return false;
    const std::string file = name(kTipLayoutId);
    engine::Node* root = engine::Layout::loadNode(file);
    timeline_ = engine::Layout::loadTimeline(file);
    if (!root || !timeline_) {
        TC_ERROR("merge tip: layout \"%s\" is missing", file.c_str());
        return true;
    }
    addChild(root);
    root->runAction(timeline_.get());
    timeline_->gotoFrameAndPause(0);
    engine::Node* holder = engine::Layout::child(root, name(kTipLabelHolderId));
    label_ = holder ? engine::Layout::child<engine::Text>(holder, "Text") : nullptr;
    return true;
}

void NodeMergeItemTip::showTip(const std::string& text) {
    if (label_) setLabelTextStyled(label_, text, 2);
    // Each call starts again at frame 1, so a press while the bubble is still showing replays it
    // with the new text.
    if (timeline_) timeline_->gotoFrameAndPlay(1, 300, false);
}

// --- the store

int LayerMergeStore::secondsLeft() {
    // Reading can also write: once the last window and the day after it are over, this call stores
    // the next window, so the tick of an open shop can start a new offer. The result lies between
    // 0 and 86400 and is never negative.
    auto& store = engine::SettingsStore::instance();
    const int64_t end = store.getInt(kDiscountKey, 0);
    const int64_t now = secondsNow();
    // With a stored end of 1,000,000, a now of 990,000 leaves 10,000 seconds; from 1,000,000 to
    // 1,086,399 the result is 0, the day without the offer; at 1,086,400 the test fails and a new
    // window begins.
    if (end != 0 && now - end <= kWindowSeconds - 1) {
        if (now >= end) return 0;
        // An end more than a day ahead, as after the device clock was set back, fails this test
        // and is replaced below, so the countdown cannot exceed one day.
        if (end - now <= kWindowSeconds) return static_cast<int>(end - now);
    }
    // Never set, a full day past the last window, or an end too far ahead: a new window.
    store.setInt(kDiscountKey, static_cast<int>(now + kWindowSeconds));
    return kWindowSeconds;
}

LayerMergeStore* LayerMergeStore::openOn(engine::Node* parent) {
    if (!parent) return nullptr;
    if (auto* shown = parent->getChildByName<LayerMergeStore>(kNodeName)) return shown;
    LayerMergeStore* store = create();
    if (store) parent->addChild(store, 0, kNodeName);
    return store;
}

LayerMergeStore::~LayerMergeStore() {
    // A newer store may have taken over the pointer in its own init; the older one must not clear
    // it when it goes.
    if (instance == this) instance = nullptr;
}

bool LayerMergeStore::init() {
    if (!Layer::init()) return false;
    // Set before the layout is opened, so deliverPack finds this store even when the layout fails
    // and the buttons and labels stay null.
    instance = this;
    OwnLayout how;
    how.openTo = kOpenTo;
    how.tallLift = 80;
    how.cue = "aad_met_back";
    if (!openOwnLayout(kLayoutId, kContentId, how, "merge store")) return true;
    // The tag is both what onButton switches on and the index into buttons_, so it must stay
    // within 0 to 7. A null parent or a missing button is skipped and leaves its entry null.
    const auto bind = [this](engine::Node* parent, int id, int tag) {
        auto* b = parent ? engine::Layout::child<engine::Button>(parent, name(id)) : nullptr;
        if (!b) return;
        b->setTag(tag);
        b->addTouchEventListener([this](engine::Widget* w, engine::TouchEventType t) { onButton(w, t); });
        buttons_[static_cast<std::size_t>(tag)] = b;
    };
    header_ = engine::Layout::child(root_, name(kHeaderId));
    if (header_) {
        if (isTallScreen()) header_->setPositionY(header_->getPositionY() + kTallHeaderLift);
        counterLabel_ = engine::Layout::child<engine::Text>(header_, name(kCounterId));
    }
    if (engine::Node* panel = engine::Layout::child(panel_, name(kPanelId))) {
        bind(panel, kCloseId, 0);
        bind(panel, kBuyId, 7);
        if (engine::Node* countdown = engine::Layout::child(panel, name(kCountdownId)))
            countdownLabel_ = engine::Layout::child<engine::Text>(countdown, "Text");
        inWindow_ = engine::Layout::child(panel, name(kInWindowId));
        outOfWindow_ = engine::Layout::child(panel, name(kOutOfWindowId));
    }
    if (engine::Node* offers = engine::Layout::child(panel_, name(kOffersId))) {
        for (int i = 0; i < 3; ++i) {
            engine::Node* offer = engine::Layout::child(offers, name(kOfferIds[i]));
            if (i == 0) coinOffer_ = offer;
            // Offer i buys with tag i + 1: tag 1 is the chest for coins, tags 2 and 3 are the
            // packs of slots 23 and 24. The discounted pack has its button on the panel, with tag
            // 7.
            bind(offer, kBuyId, i + 1);
            std::string holder = name(kInfoHolderId);
            // The three holders share one base name and differ by a final digit, 1 to 3. Appending
            // a character works for single digits only.
            holder += static_cast<char>('1' + i);
            engine::Node* info = engine::Layout::child(offers, holder);
            // Walks down two levels; a missing step turns info into null, which the remaining step
            // and bind accept.
            for (int id : {kInfoPath[0], kInfoPath[1]}) info = info ? engine::Layout::child(info, name(id)) : nullptr;
            bind(info, kInfoPath[2], 4 + i);
        }
    }
    // Fills the labels now, since the tick first comes a second later.
    refresh();
    schedule([this](float dt) { onTick(dt); }, 1.0f, "merge_store_tick");
    return true;
}

void LayerMergeStore::refresh() {
    // A chest still flying shows on the counter when it lands.
    if (counterLabel_) {
        std::string text = "x";
        // The stored count already includes a chest that is still flying. With 5 held and one
        // bought, the count is 6 and one is in flight, so the label stays at x5 until the landing
        // makes it x6.
        text += std::to_string(NodeMergeChest::count(0) - inFlight_);
        counterLabel_->setString(text);
    }
    // Read once, so the countdown, the discount button and the two window nodes agree; exactly one
    // of the nodes is visible for a given value.
    const int left = secondsLeft();
    if (countdownLabel_) countdownLabel_->setString(formatCountdown(left));
    if (inWindow_) inWindow_->setVisible(left > 0);
    if (buttons_[7]) buttons_[7]->setVisible(left > 0);
    if (outOfWindow_) outOfWindow_->setVisible(left == 0);
}

void LayerMergeStore::onTick(float) { refresh(); }

engine::Widget* LayerMergeStore::button(int tag) const {
    return tag >= 0 && tag < static_cast<int>(buttons_.size()) ? buttons_[static_cast<std::size_t>(tag)] : nullptr;
}

void LayerMergeStore::onButton(engine::Widget* sender, engine::TouchEventType type) {
    if (closing_ || !buttonReleased(sender, type)) return;
    const int tag = sender->getTag();
    switch (tag) {
        case 0:
            closePopup();
            playSoundEffect("aad_met_back");
            return;
        case 1:
            playSoundEffect("aad_far_if");
            buyChest();
            return;
        case 2:
        case 3:
        case 7:
            // Locked until the pack is delivered, so a second press never pays twice.
            if (buyLocked_) return;
            // One lock covers all three packs: while a request is out, tags 2, 3 and 7 are
            // ignored. deliverPack lifts it through unlockPurchases.
            buyLocked_ = true;
            playSoundEffect("aad_far_if");
            CoinStore::requestPurchase(slotOfTag(tag));
            return;
        case 4:
        case 5:
        case 6:
            playSoundEffect("aad_far_if");
            showInfo(sender, tag);
            return;
        default:
            return;
    }
}

void LayerMergeStore::buyChest() {
    // A balance of exactly 4000 is enough; at 3999 nothing is taken and the coin store is asked
    // for instead.
    if (CoinWallet::balance() < kChestPrice) {
        engine::NotificationCenter::instance().post("show_coins_store");
        return;
    }
    playSoundEffect("aad_par_edge");
    CoinWallet::add(-kChestPrice);
    // The chest is the player's from the payment on; the flight only shows it arrive.
    NodeMergeChest::addChests(1, 0);
    const std::string file = name(kFlyingChestId);
    engine::Node* chest = coinOffer_ && engine::Files::instance().exists(file) ? engine::Layout::loadNode(file) : nullptr;
    engine::Node* target = counterLabel_;
    if (!chest || !target) {
        TC_WARN("merge store: no flying chest or counter; the bought chest is shown at once");
        refresh();
        return;
    }
    ++inFlight_;
    coinOffer_->addChild(chest);
    chest->setPosition(engine::Vec2());
    chest->setScale(0.5f);
    // JumpTo works in the space of the chest's parent, so the point on the counter label goes
    // through world space into that of coinOffer_.
    const engine::Vec2 to = coinOffer_->convertToNodeSpace(target->convertToWorldSpace(engine::Vec2(14, 60)));
    // The two scalings take 0.8 + 0.45 = 1.25 seconds, the same as kFlightSeconds, so the jump and
    // the shrinking end together. A change to one needs the other, or the landing step waits for
    // the longer.
    chest->runAction(engine::Sequence::create(
        {engine::Spawn::create({engine::JumpTo::create(kFlightSeconds, to, 200, 1),
                                engine::Sequence::create({engine::ScaleTo::create(0.8f, 0.4f),
                                                          engine::ScaleTo::create(0.45f, 0.1f)})}),
         engine::CallFunc::create([this] {
             --inFlight_;
             refresh();
         }),
         engine::RemoveSelf::create()}));
}

void LayerMergeStore::showInfo(engine::Widget* sender, int tag) {
    engine::Node* parent = sender->getParent();
    if (!parent) return;
    // The bubble is kept under the button's parent by name, so later presses reuse it instead of
    // stacking new ones.
    auto* tip = parent->getChildByName<NodeMergeItemTip>(name(kTipId));
    if (!tip) {
        tip = NodeMergeItemTip::create();
        if (!tip) return;
        tip->setPosition(engine::Vec2(0, 175));
        parent->addChild(tip, 1, name(kTipId));
    }
    tip->showTip(getStringById(kTipTextBase + tag));
}

// --- the purchase-complete popup

bool LayerMergeStoreComplete::init() {
    if (!Layer::init()) return false;
    if (!openEventLayout(kCompleteLayoutId, "merge store purchase")) return true;
    // It shows over the merge scene; the scene's own close goes on with the chain.
    postsCheckOnClose_ = false;
    // Both buttons only close the popup; deliverPack has granted the goods before it is created.
    const auto handler = static_cast<Handler>(&EventPopup::closePopupAlways);
    closeButton_ = bindPanelButton(5, 0, handler);
    confirmButton_ = bindPanelButton(7, 0, handler);
    if (engine::Node* title = engine::Layout::child(panel_, name(8)))
        if (auto* label = engine::Layout::child<engine::Text>(title, "Text")) setLabelTextById(label, 444);
    if (confirmButton_)
        if (auto* label = engine::Layout::child<engine::Text>(confirmButton_, "Text")) setLabelTextById(label, 445);
    // The static type is read here once, so a later delivery that changes it does not alter a
    // popup already open.
    if (engine::Node* small = engine::Layout::child(panel_, name(3233))) small->setVisible(type == 1);
    if (engine::Node* large = engine::Layout::child(panel_, name(3234))) large->setVisible(type == 2);
    // These texts repeat the amounts deliverPack grants, 20000 for kind 1 and 50000 for kind 2;
    // the two places must change together.
    if (auto* coins = engine::Layout::child<engine::Text>(panel_, name(2445)))
        coins->setString(type == 1 ? "20,000" : "50,000");
    return true;
}

// --- the delivery

namespace {

std::string deliverPack(engine::Scene& scene, int slot) {
    // Slot 23 is the small pack (a chest of kind 1), 24 and 25 the large one (kind 2).
    const int kind = slot == 23 ? 1 : 2;
    NodeMergeChest::addChests(1, kind);
    std::string granted = "1 merge chest of kind ";
    granted += std::to_string(kind);
    granted = delivery::joined(granted, delivery::grantCoins(slot == 23 ? 20000 : 50000));
    // The shop may have been closed since the request; the goods are granted either way, and only
    // an open shop needs unlocking and a new count.
    if (LayerMergeStore::instance) {
        LayerMergeStore::instance->unlockPurchases();
        LayerMergeStore::instance->refresh();
    }
    // Must be set before the popup is created, because its init chooses the picture and the coin
    // text from it.
    LayerMergeStoreComplete::type = kind;
    // A second pack delivered while the first one's popup shows is granted without a second popup.
    if (scene.getChildByName(LayerMergeStoreComplete::kNodeName)) return granted;
    delivery::showPopup(scene, LayerMergeStoreComplete::create(), 3, LayerMergeStoreComplete::kNodeName, slot,
                        "merge store popup");
    return granted;
}

}  // namespace

void registerMergeShopDelivery() {
    PurchaseDelivery entry;
    entry.place = DeliveryPlace::MergeShop;
    // deliverPack treats every slot but 23 as the large pack, so a slot added here would grant
    // kind 2 and 50000 coins unless that choice is extended.
    entry.slots = {23, 24, 25};
    entry.firstOnly = true;
    entry.deliver = deliverPack;
    addPurchaseDelivery(entry);
}
