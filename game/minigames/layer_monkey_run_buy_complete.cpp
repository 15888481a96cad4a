#include "game/minigames/layer_monkey_run_buy_complete.h"

#include <array>

#include "engine/log.h"
#include "engine/settings_store.h"
#include "game/map/purchase_delivery.h"
#include "game/minigames/layer_magic_pair_start.h"
#include "game/minigames/layer_monkey_run_start.h"
#include "game/services/coin_store.h"
#include "game/services/stored_settings.h"

namespace {

struct TicketPack {
    GameItem booster;
    int boosters;
    int coins;
    int tickets;
};

constexpr std::array<TicketPack, 3> kPacks = {{
    {kItemRocket, 3, 20000, 75},
    {kItemShuffle, 4, 30000, 150},
    {kItemShuffle, 6, 40000, 240},
}};

std::string deliverPack(engine::Scene&, int slot) {
    const TicketPack& pack = kPacks[static_cast<std::size_t>(slot - LayerMonkeyRunBuyComplete::kFirstSlot)];
    const int game = LayerMonkeyRunBuyComplete::soldBy(slot);
    std::string granted = delivery::grantItems({{pack.booster, pack.boosters}});
    granted = delivery::joined(granted, delivery::grantCoins(pack.coins));
    std::string tickets = std::to_string(pack.tickets);
    if (game == LayerMonkeyRunBuyComplete::kRunGame) {
        LayerMonkeyRunStart::addTickets(pack.tickets);
        tickets += " run game tickets";
    } else if (game == LayerMonkeyRunBuyComplete::kMagicPair) {
        LayerMagicPairStart::addTickets(pack.tickets);
        tickets += " magic pair tickets";
    } else {
        TC_WARN("purchase: slot %d was sold by game %d, which takes no tickets", slot, game);
        tickets.clear();
    }
    delivery::popupNotBuilt(slot, "ticket pack popup");
    return delivery::joined(granted, tickets);
}

}  // namespace

std::string LayerMonkeyRunBuyComplete::soldByKey(int slot) { return numberedKey(kSoldByKeyPrefix, slot); }

int LayerMonkeyRunBuyComplete::soldBy(int slot) {
    return engine::SettingsStore::instance().getInt(soldByKey(slot), kMagicPair);
}

void LayerMonkeyRunBuyComplete::buyTicketPack(int slot, int game) {
    if (!isTicketPack(slot)) {
        TC_WARN("purchase: store slot %d is not a ticket pack; nothing sent", slot);
        return;
    }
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
