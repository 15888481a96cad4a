/*
 * Sells dice packs, grants the delivered ones and shows what was granted. A press in the shop
 * locks further purchases and sends the store slot to CoinStore. When the purchase comes back,
 * deliverPack grants the pack, shows a LayerJigsawComplete, redraws an open board and unlocks an
 * open shop. kPacks is the one table behind both the grant and the popup, and the static buyIndex
 * tells the popup which pack to show.
 */
#include "game/minigames/jigsaw_shop.h"

#include <string>

#include "engine/layout.h"
#include "engine/log.h"
#include "engine/node.h"
#include "game/inventory/item_inventory.h"
#include "game/map/purchase_delivery.h"
#include "game/minigames/jigsaw_screens.h"
#include "game/minigames/layer_jigsaw_board.h"
#include "game/services/coin_store.h"
#include "game/services/display_helpers.h"
#include "game/services/label_setters.h"
#include "game/services/text_formatter.h"
#include "game/services/text_service.h"

namespace {

std::string name(int id) { return getNameTableString(id); }


// The last number of each item, like coinNode, is an index into the popup's five item nodes. Slot
// 39 fills nodes 2, 3 and 4 with 80000 coins, 5 shuffles and 10 hints. An empty entry has count 0,
// which both grant and popup skip.
const JigsawPack kPacks[] = {
    {.slot = 37, .coins = 20000, .coinNode = 0, .items = {{{kItemRocket, 2, 1}, {}}}, .dice = 3},
    {.slot = 38, .coins = 40000, .coinNode = 0, .items = {{{kItemShuffle, 5, 1}, {}}}, .dice = 6},
    {.slot = 39, .coins = 80000, .coinNode = 2, .items = {{{kItemShuffle, 5, 3}, {kItemHint, 10, 4}}}, .dice = 10},
};

std::string deliverPack(engine::Scene& scene, int slot) {
    const JigsawPack* pack = LayerJigsawComplete::pack(slot);
    if (!pack) return "nothing (not a dice pack)";
    // Granted before anything is shown, so a popup that cannot be made costs nothing.
    const std::string granted = LayerJigsawComplete::grant(*pack);
    // Must be set before create below, since init reads it: slot 38 is stored as 88, and init
    // takes 50 off to find slot 38 again.
    LayerJigsawComplete::buyIndex = LayerJigsawComplete::kMessageBase + slot;
    // Each pack shows its own popup; a later one opens on top.
    delivery::showPopup(scene, LayerJigsawComplete::create(), 0, kJigsawCompleteName, slot, "jigsaw pack popup");
    // Comes after the grant, so the redrawn board counts the new dice.
    if (JigsawBoardView* board = findJigsawBoard(&scene)) board->refresh();
    if (auto* shop = dynamic_cast<LayerJigsawShop*>(delivery::openScreen(scene, kJigsawShopNameId)))
        shop->onPurchaseDelivered();
    return granted;
}

}  // namespace

// --- shop

bool LayerJigsawShop::init() {
    if (!Layer::init()) return false;
    if (!openJigsawLayout(kLayoutId, kOpenTo, 200, "aad_int_variable", "jigsaw dice shop")) return false;
    const auto handler = static_cast<Handler>(&LayerJigsawShop::onButton);
    if (engine::Node* content = engine::Layout::child(panel_, name(kContentId))) {
        showTitleForLanguage(content);
        setRowText(content, kTitleId, kTitleRow);
        for (int i = 0; i < kOfferCount; ++i) {
            // Offer i gets tag i + 1, and the press adds 36: offer 0 has tag 1 and buys slot 37. A
            // missing offer is skipped without shifting the tags of the others.
            engine::Node* offer = engine::Layout::child(content, TextFormatter::numbered(name(kOfferId).c_str(), i));
            if (!offer) continue;
            setRowText(engine::Layout::child(offer, name(kCaptionHolderId)), kCaptionId, kCaptionRow);
            auto* buy = engine::Layout::child<engine::Button>(offer, name(kBuyButtonId));
            bindButton(buy, i + 1, handler);
            buyButtons_[static_cast<std::size_t>(i)] = buy;
        }
    }
    // Tag 0 marks closing. The button hangs on the panel, not on the content node, so it is bound
    // even if the content is absent.
    closeButton_ = bindPanelButton(kCloseButtonId, 0, handler);
    return true;
}

void LayerJigsawShop::onButton(engine::Widget* sender, engine::TouchEventType type) {
    if (closing_ || !buttonReleased(sender, type)) return;
    const int tag = sender->getTag();
    // Closing is handled before the purchase lock is looked at, so the shop can be left while a
    // purchase is pending.
    if (tag == 0) {
        closeThen(kCloseFrom, kCloseTo, [this] {
            engine::Ref<engine::Node> keep(this);
            LayerJigsawBoard::showDice3d();
            removeFromParent();
        });
        playSoundEffect("aad_abs_ghost");
        return;
    }
    // Keeps the slot within 37..39, the slots that kPacks lists.
    if (tag < 1 || tag > kOfferCount) return;
    // One purchase at a time: a second press never pays twice.
    if (buyLocked_) return;
    buyLocked_ = true;
    playSoundEffect("aad_far_if");
    CoinStore::requestPurchase(kSlotBase + tag);
}

// --- the pack popup

const JigsawPack* LayerJigsawComplete::pack(int slot) {
    for (const JigsawPack& p : kPacks)
        if (p.slot == slot) return &p;
    return nullptr;
}

// Only this function adds the goods; init below reads the same pack for display. For slot 37 it
// grants 20000 coins, 2 rockets and 3 dice, joining the texts in that order.
std::string LayerJigsawComplete::grant(const JigsawPack& pack) {
    std::string text = delivery::grantCoins(pack.coins);
    for (const JigsawPack::Goods& g : pack.items)
        if (g.count > 0) text = delivery::joined(text, delivery::grantItems({{g.item, g.count}}));
    LayerJigsawBoard::addDice(pack.dice);
    return delivery::joined(text, TextFormatter::numbered("jigsaw dice ", pack.dice));
}

bool LayerJigsawComplete::init() {
    if (!Layer::init()) return false;
    // Copied because buyIndex is static and changes with the next delivery, while this popup may
    // still be open beneath the newer one.
    shownIndex_ = buyIndex;
    if (!openJigsawLayout(kLayoutId, kOpenTo, 200, "aad_int_variable", "jigsaw pack popup")) return false;
    engine::Node* content = engine::Layout::child(panel_, name(kContentId));
    if (!content) return true;
    setRowText(content, kTitleId, kTitleRow);
    button_ = engine::Layout::child<engine::Button>(content, name(kButtonId));
    bindButton(button_, 0, &EventPopup::closePopupAlways);
    if (button_)
        if (auto* text = engine::Layout::child<engine::Text>(button_, "Text")) setLabelTextById(text, kButtonTextId);
    diceLabel_ = engine::Layout::child<engine::Text>(content, name(kDiceLabelId));
    for (int i = 0; i < kItemNodeCount; ++i) {
        engine::Node* node = engine::Layout::child(content, TextFormatter::numbered(name(kItemNodeId).c_str(), i));
        if (node) node->setScale(kItemNodeScale);
        itemNodes_[static_cast<std::size_t>(i)] = node;
    }
    // A buyIndex that no delivery has set is 0, which gives slot -50 and no pack, so the popup
    // keeps its title and shows no goods.
    const JigsawPack* shown = pack(buyIndex - kMessageBase);
    if (!shown) {
        TC_WARN("jigsaw pack popup: %d is no dice pack; only the title shows", buyIndex);
        return true;
    }
    // The delivery granted the pack already; this only shows it.
    auto show = [this](int node, GameItem item, int count) {
        engine::Node* holder = itemNode(node);
        engine::Node* effect = holder ? ItemInventory::makeRewardEffect(item, count, 1, true, false) : nullptr;
        if (effect) holder->addChild(effect);
    };
    show(shown->coinNode, kItemCoins, shown->coins);
    for (const JigsawPack::Goods& g : shown->items)
        if (g.count > 0) show(g.node, g.item, g.count);
    if (diceLabel_) setLabelText(diceLabel_, TextFormatter::numbered("x", shown->dice));
    return true;
}

// The slots listed here must be ones kPacks has; for any other, deliverPack grants nothing and
// only returns a note.
void registerJigsawDelivery() {
    PurchaseDelivery entry;
    entry.place = DeliveryPlace::Jigsaw;
    entry.slots = {LayerJigsawComplete::kFirstSlot, 38, LayerJigsawComplete::kLastSlot};
    entry.deliver = deliverPack;
    addPurchaseDelivery(entry);
}
