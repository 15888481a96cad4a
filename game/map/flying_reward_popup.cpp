#include "game/inventory/reward_popup.h"
#include "game/map/flying_reward_popup.h"

#include <string>

#include "engine/actions.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "engine/notification_center.h"
#include "game/inventory/coin_wallet.h"
#include "game/inventory/item_inventory.h"
#include "game/map/main_map_scene.h"
#include "game/map/quest_icon.h"
#include "game/services/display_helpers.h"
#include "game/services/game_item.h"
#include "game/services/label_setters.h"
#include "game/services/reward_journal.h"
#include "game/services/text_service.h"

namespace {

std::string name(int id) { return getNameTableString(id); }

constexpr int kTitleText = 20;
constexpr int kRewardText = 21;
constexpr float kMoveSeconds = 1.0f;

}  // namespace

bool FlyingRewardPopup::init() {
    if (!Layer::init()) return false;
    const std::string file = name(kLayoutId);
    PopupLayout popup;
    if (!loadPopupLayout(file, "quest reward popup", popup)) return false;
    engine::Node* panel = engine::Layout::child(popup.root, name(kPanelId));
    engine::Node* titleImage = engine::Layout::child(popup.root, name(kTitleImageId));
    auto* titleText = panel ? engine::Layout::child<engine::Text>(panel, name(kTitleTextId)) : nullptr;
    auto* rewardText = panel ? engine::Layout::child<engine::Text>(panel, name(kRewardTextId)) : nullptr;
    auto* closeButton = panel ? engine::Layout::child<engine::Button>(panel, name(kCloseButtonId)) : nullptr;
    if (!titleImage || !titleText || !rewardText || !closeButton) {
        TC_ERROR("quest reward popup: \"%s\" lacks a child it needs", engine::printable(file).c_str());
        return false;
    }
    popup.root->setPositionY(0);
    openPopupLayout(this, popup, 200);
    root_ = popup.root;
    timeline_ = popup.timeline;
    timeline_->gotoFrameAndPause(0);

    // The title is drawn as an image in English only.
    const bool english = currentLanguageIndex() == 0;
    titleImage->setVisible(english);
    titleText->setVisible(!english);
    setLabelTextById(titleText, kTitleText);
    setLabelTextById(rewardText, kRewardText);
    close_ = closeButton;
    close_->setTag(0);
    close_->setTouchEnabled(true);
    close_->addTouchEventListener([this](engine::Widget* w, engine::TouchEventType type) { onTouch(w, type); });

    icons_.clear();
    items_.clear();
    amounts_.clear();
    claims_.clear();
    setVisible(false);
    return true;
}

void FlyingRewardPopup::addReward(int item, int amount, engine::Vec2 start) {
    PendingRewardNode* claim = PendingRewardNode::create(static_cast<GameItem>(item), amount);
    if (!claim) {
        TC_WARN("quest reward: no claim for item %d; %d credited at once", item, amount);
        ItemInventory::changeCount(static_cast<GameItem>(item), amount);
        return;
    }
    // The claim stays with the popup until its reward flies: a popup that goes first credits it.
    addChild(claim);
    engine::Node* icon = ItemInventory::makeRewardEffect(item, amount, 5, true, false);
    if (icon) {
        icon->setPosition(start);
        addChild(icon, 0, QuestIcon::kRewardIconName);
    } else {
        TC_WARN("quest reward: item %d has no icon to show", item);
    }
    icons_.push_back(icon);
    items_.push_back(item);
    amounts_.push_back(amount);
    claims_.push_back(claim);
}

void FlyingRewardPopup::show() {
    setVisible(true);
    shown_ = true;
    timeline_->gotoFrameAndPlay(0, 50, false);
    const int n = rewardCount();
    for (int i = 0; i < n; ++i) {
        playSoundEffect("aad_par_edge");
        engine::Node* icon = icons_[static_cast<std::size_t>(i)];
        if (!icon) continue;
        icon->runAction(engine::Spawn::create({
            engine::MoveTo::create(kMoveSeconds, rewardPosition(i, n)),
            engine::ScaleTo::create(kMoveSeconds, 1.2f),
        }));
    }
}

engine::Vec2 FlyingRewardPopup::rewardPosition(int i, int n) {
    const float y = isTallScreen() ? 690.0f : 610.0f;
    float x = 0;
    if (n == 1) {
        x = 360;
    } else if (n == 2) {
        x = i == 0 ? 260.0f : 460.0f;
    } else if (n == 3) {
        x = 210.0f + 150.0f * static_cast<float>(i);
    } else {
        x = 360.0f + 150.0f * (static_cast<float>(i) - static_cast<float>(n - 1) / 2.0f);
    }
    return {x, y};
}

void FlyingRewardPopup::onTouch(engine::Widget* sender, engine::TouchEventType type) {
    if (!sender || closing_) return;
    if (buttonReleased(sender, type)) close();
}

engine::Vec2 FlyingRewardPopup::counterTarget(engine::Node* space) const {
    // The point left of the map's coin counter, as every reward flight takes it.
    return coinCounterTarget(space, "quest reward");
}

void FlyingRewardPopup::close() {
    closing_ = true;
    // Rewards of a later quest go to a popup of their own.
    setName("");
    close_->setEnabled(false);
    timeline_->gotoFrameAndPlay(80, 100, false);
    scheduleOnce(
        [this](float) {
            QuestIcon::willReward = false;
            engine::NotificationCenter::instance().post("check_show_layer");
            removeFromParent();
        },
        kCloseSeconds, "quest_reward_close");
    playSoundEffect("aad_abs_ghost");

    // The flights go on the popup's parent, so that the popup's removal does not cut them short.
    engine::Node* parent = getParent();
    const engine::Vec2 target = parent ? counterTarget(parent) : engine::Vec2();
    PendingRewardNode* coins = nullptr;
    int coinSum = 0;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        PendingRewardNode* claim = claims_[i];
        if (items_[i] == kItemCoins) {
            // The coins of every reward fly in one burst: the first claim flies, the others ride
            // with it and are credited when its last coin lands.
            if (!coins) {
                coins = claim;
            } else {
                claim->moveToParent(coins);
            }
            coinSum += amounts_[i];
            continue;
        }
        const engine::Vec2 start = icons_[i] && parent ? parent->convertToNodeSpace(icons_[i]->worldPosition())
                                                       : kCoinStart;
        // The claim rides with the icon and is settled when it lands, so the reward is journaled once.
        ItemInventory::flyClaimedToCounter(items_[i], parent, amounts_[i], start, target, kFlightScale, claim);
        playSoundEffect("aad_par_edge");
    }
    claims_.clear();
    // Claims that do not fly stay with the popup, which credits them when it goes.
    if (coins && coinSum > 0) CoinWallet::flyClaimedCoins(parent, kCoinStart, target, coins);
}
