/*
 * Builds the offer popup that shows the paid rewards of the steps reached so far and sells the
 * paid track. init looks up its nodes, stops if one is missing, then fills in texts and reward
 * cells from the state FarmPassLayer holds. Touches arrive in onButtonTouch, which either closes
 * the popup or sends a single purchase request.
 */
#include "game/shop/farm_pass_buy_layer.h"

#include <string>

#include "engine/layout.h"
#include "engine/log.h"
#include "game/inventory/item_inventory.h"
#include "game/services/coin_store.h"
#include "game/services/display_helpers.h"
#include "game/services/label_setters.h"
#include "game/services/text_service.h"
#include "game/shop/farm_pass_layer.h"

namespace {

std::string name(int id) { return getNameTableString(id); }

constexpr int kCloseId = 5;
constexpr int kBuyId = 1546;
constexpr int kRewardListId = 246;
constexpr const char* kPrice = " $0.99";

}  // namespace

bool FarmPassBuyLayer::init() {
    if (!Layer::init()) return false;
    // It opens on top of the pass, which goes on with the auto-popups when it closes.
    postsCheckOnClose_ = false;
    if (!openEventLayout(kLayoutId, "season pass VIP offer")) return false;
    closeButton_ = engine::Layout::child<engine::Button>(panel_, name(kCloseId));
    buyButton_ = engine::Layout::child<engine::Button>(panel_, name(kBuyId));
    list_ = engine::Layout::child<engine::ScrollView>(panel_, name(kRewardListId));
    auto* detail = engine::Layout::child<engine::Text>(panel_, name(248));
    auto* line = engine::Layout::child<engine::Text>(panel_, name(431));
    auto* title = engine::Layout::child<engine::Text>(panel_, name(221));
    bool found = closeButton_ && buyButton_ && buyButton_->getTitleRenderer() && list_ && detail && line && title;
    // Stops at the first missing cell. cells_ has room for 20 entries, so kSteps must not grow
    // beyond that without it.
    for (int i = 0; found && i < FarmPassLayer::kSteps; ++i) {
        std::string cellName = "Item_";
        cellName += std::to_string(i);
        cells_[static_cast<std::size_t>(i)] = engine::Layout::child(list_->getInnerContainer(), cellName);
        found = cells_[static_cast<std::size_t>(i)] != nullptr;
    }
    if (!found) {
        TC_ERROR("season pass VIP offer: \"%s\" lacks a child it needs", engine::printable(name(kLayoutId)).c_str());
        // Clears what the layout has added, so a failed init leaves no half-built popup behind.
        removeAllChildren();
        return false;
    }

    // Tags are set first because the loop passes them on to bindButton, and onButtonTouch tells
    // the buttons apart by them: 0 closes, the other buys.
    closeButton_->setTag(0);
    buyButton_->setTag(1);
    for (engine::Button* b : {closeButton_, buyButton_}) {
        b->setTouchEnabled(true);
        bindButton(b, b->getTag(), static_cast<Handler>(&FarmPassBuyLayer::onButtonTouch));
    }
    setLabelText(buyButton_->getTitleRenderer(), getStringById(133) + kPrice);
    setLabelTextById(detail, 136);
    setLabelTextById(line, 137);
    setLabelTextById(title, 135);

    const int p = FarmPassLayer::progress();
    const int k = FarmPassLayer::reachedSteps();
    list_->setScrollBarWidth(0);
    if (p > 89) {
        // From 90 levels on, the scroll width follows the steps reached, in whole units: 9 steps
        // give 9 * 113 / 2 = 508. Below that the layout's width stays.
        list_->setInnerContainerSize(
            {static_cast<float>(k * static_cast<int>(kCellSpacing) / 2), list_->getInnerContainerSize().height});
    }
    for (int i = 0; i < FarmPassLayer::kSteps; ++i) {
        engine::Node* cell = cells_[static_cast<std::size_t>(i)];
        // Few steps reached: their cells are centred around x = 250.
        if (p < 50)
            cell->setPosition({250 + kCellSpacing * static_cast<float>(i) - (kCellSpacing * static_cast<float>(k) - kCellSpacing) * 0.5f,
                               103});
        if (engine::Node* icon = ItemInventory::makeIcon(FarmPassLayer::vipRewards[static_cast<std::size_t>(i)], 1, 5, false)) {
            icon->setPosition({48, 53});
            icon->setScale(0.5f);
            if (engine::Node* label = icon->getChildByName("Text")) label->setScale(1.3f);
            cell->addChild(icon);
        }
        // Every cell is filled, but only the steps reached are shown.
        cell->setVisible(i < k);
    }
    return true;
}

void FarmPassBuyLayer::onButtonTouch(engine::Widget* sender, engine::TouchEventType type) {
    if (closing_ || !buttonReleased(sender, type)) return;
    if (sender->getTag() == 0) {
        closePopup();
        playSoundEffect("aad_abs_ghost");
        return;
    }
    // One purchase until the delivery removes the offer or it is opened again.
    if (buyLocked_) return;
    buyLocked_ = true;
    CoinStore::requestPurchase(FarmPassLayer::kStoreSlot);
}
