/*
 * Carries a ticket pack from the shop's press to the popup that shows it. buyTicketPack stores the
 * selling game under a key made from the slot, and deliverPack reads that key back when the
 * purchase arrives, so the settings store links the two halves. Delivery grants the booster, coins
 * and tickets first and only then builds the popup. The popup takes its counts before its items,
 * because setItems makes its bands from the counts already held.
 */
#include "game/minigames/layer_monkey_run_buy_complete.h"

#include <array>

#include "engine/layout.h"
#include "engine/log.h"
#include "engine/settings_store.h"
#include "game/inventory/item_inventory.h"
#include "game/map/purchase_delivery.h"
#include "game/minigames/layer_magic_pair_popups.h"
#include "game/minigames/layer_magic_pair_start.h"
#include "game/minigames/layer_monkey_run_start.h"
#include "game/minigames/magic_pair_screens.h"
#include "game/services/coin_store.h"
#include "game/services/label_setters.h"
#include "game/services/stored_settings.h"
#include "game/services/text_formatter.h"
#include "game/services/text_service.h"

namespace {

std::string name(int id) { return getNameTableString(id); }

constexpr uint8_t kDimAlpha = 200;
constexpr float kTallLift = 80.0f;

struct TicketPack {
    GameItem booster;
    int boosters;
    int coins;
    int tickets;
};

// Indexed by slot minus kFirstSlot, so the rows must stay in slot order: slot 27 reads row 1,
// which is 4 shuffles, 30000 coins and 150 tickets. A new pack also needs kLastSlot and the slot
// list in registerTicketPackDelivery to grow.
constexpr std::array<TicketPack, 3> kPacks = {{
    {kItemRocket, 3, 20000, 75},
    {kItemShuffle, 4, 30000, 150},
    {kItemShuffle, 6, 40000, 240},
}};

// Shows what was granted; a popup that cannot be made costs nothing, the goods being granted already.
void showPack(engine::Scene& scene, int slot, const TicketPack& pack, int tickets, GameItem ticketItem) {
    LayerMonkeyRunBuyComplete* popup = LayerMonkeyRunBuyComplete::create();
    if (popup) {
        // Must come before setItems: the counts start at 0, and setItems makes no band for a count
        // of 0.
        popup->setCounts(pack.boosters, pack.coins, tickets);
        popup->setItems(pack.booster, kItemCoins, ticketItem);
        // The newest pack is the one shown.
        if (engine::Node* open = scene.getChildByName(LayerMonkeyRunBuyComplete::kNodeName)) open->removeFromParent();
    }
    delivery::showPopup(scene, popup, LayerMonkeyRunBuyComplete::kZOrder, LayerMonkeyRunBuyComplete::kNodeName, slot,
                        "ticket pack popup");
}

// Returns a text of what was granted, joined piece by piece. The slot must be 26 to 28, since the
// index below is not checked; the registration lists just those three.
std::string deliverPack(engine::Scene& scene, int slot) {
    const TicketPack& pack = kPacks[static_cast<std::size_t>(slot - LayerMonkeyRunBuyComplete::kFirstSlot)];
    const int game = LayerMonkeyRunBuyComplete::soldBy(slot);
    std::string granted = delivery::grantItems({{pack.booster, pack.boosters}});
    granted = delivery::joined(granted, delivery::grantCoins(pack.coins));
    std::string tickets = std::to_string(pack.tickets);
    int ticketCount = pack.tickets;
    GameItem ticketItem = LayerMonkeyRunBuyComplete::kMagicPairTicketItem;
    if (game == LayerMonkeyRunBuyComplete::kRunGame) {
        LayerMonkeyRunStart::addTickets(pack.tickets);
        ticketItem = LayerMonkeyRunBuyComplete::kRunTicketItem;
        tickets += " run game tickets";
    } else if (game == LayerMonkeyRunBuyComplete::kMagicPair) {
        LayerMagicPairStart::addTickets(pack.tickets);
        tickets += " magic pair tickets";
    } else {
        // Reached when the stored game is neither 0 nor 1. The booster and coins are granted by
        // now; the zero count keeps the ticket band out of the popup, and the cleared text keeps
        // tickets out of the result.
        TC_WARN("purchase: slot %d was sold by game %d, which takes no tickets", slot, game);
        tickets.clear();
        ticketCount = 0;
    }
    showPack(scene, slot, pack, ticketCount, ticketItem);
    // Comes after addTickets, so a shop that reads its ticket count here gets the new total. The
    // instance can be null, as a pack may arrive with no shop open.
    if (TicketPackShop* shop = TicketPackShop::instance) shop->onPurchaseDelivered();
    if (game == LayerMonkeyRunBuyComplete::kMagicPair) refreshMagicPairStart(&scene);
    return delivery::joined(granted, tickets);
}

}  // namespace

// --- the popup

bool LayerMonkeyRunBuyComplete::init() {
    if (!Layer::init()) return false;
    OwnLayout how;
    how.openTo = kOpenTo;
    how.alpha = kDimAlpha;
    how.tallLift = kTallLift;
    if (!openOwnLayout(kLayoutId, kPanelId, how, "ticket pack popup")) return false;
    if (auto* title = engine::Layout::child<engine::Text>(panel_, name(kTitleId))) setLabelTextById(title, kTitleTextId);
    closeButton_ = bindPanelButton(kCloseButtonId, 0, &EventPopup::closePopupWithSound);
    // Both buttons just close the popup: deliverPack has granted the goods already, so there is
    // nothing left to confirm.
    confirmButton_ = bindPanelButton(kConfirmButtonId, 0, &EventPopup::closePopupWithSound);
    if (confirmButton_)
        if (auto* caption = engine::Layout::child<engine::Text>(confirmButton_, "Text"))
            setLabelTextById(caption, kCaptionTextId);
    return true;
}

void LayerMonkeyRunBuyComplete::setCounts(int boosters, int coins, int tickets) { counts_ = {boosters, coins, tickets}; }

void LayerMonkeyRunBuyComplete::setItems(GameItem booster, GameItem coin, GameItem ticket) {
    items_ = {booster, coin, ticket};
    for (int i = 0; i < kBandCount; ++i) {
        const auto k = static_cast<std::size_t>(i);
        // The old band goes before the holder and count are tested, so a second call that skips
        // this band leaves neither a stale node on screen nor a dangling pointer.
        if (bands_[k]) bands_[k]->removeFromParent();
        bands_[k] = nullptr;
        // Holders are numbered from 1 and bands from 0, so band 2, the tickets, goes into holder
        // 3.
        engine::Node* holder = panel_ ? engine::Layout::child(panel_, TextFormatter::numbered(name(kHolderId).c_str(), i + 1))
                                      : nullptr;
        if (!holder || counts_[k] <= 0) continue;
        bands_[k] = ItemInventory::makeEffectBand(items_[k], counts_[k], 0, true);
        if (bands_[k])
            holder->addChild(bands_[k]);
        else
            TC_WARN("ticket pack popup: no band for item %d", static_cast<int>(items_[k]));
    }
}

// --- the purchase

std::string LayerMonkeyRunBuyComplete::soldByKey(int slot) { return numberedKey(kSoldByKeyPrefix, slot); }

int LayerMonkeyRunBuyComplete::soldBy(int slot) {
    return engine::SettingsStore::instance().getInt(soldByKey(slot), kMagicPair);
}

void LayerMonkeyRunBuyComplete::buyTicketPack(int slot, int game) {
    if (!isTicketPack(slot)) {
        TC_WARN("purchase: store slot %d is not a ticket pack; nothing sent", slot);
        return;
    }
    // Stored before the request goes out, so a delivery finds the right game however soon it
    // comes. Without it, a run game's pack would fall back to the magic pair or to the slot's
    // previous seller.
    engine::SettingsStore::instance().setInt(soldByKey(slot), game);
    CoinStore::requestPurchase(slot);
}

void registerTicketPackDelivery() {
    PurchaseDelivery entry;
    entry.place = DeliveryPlace::TicketPacks;
    entry.slots = {26, 27, 28};
    entry.firstOnly = true;
    entry.deliver = deliverPack;
    addPurchaseDelivery(entry);
}
