/*
 * Draws three prizes, shows them in a popup and sends them off when the collect button is
 * released. claimPrizes puts them in the journal, open creates the popup, init takes over the
 * claims and fills the slots, and onButtonTouch hands both to the base class. Prize k belongs to
 * slot k throughout, so the two arrays must keep the same order.
 */
#include "game/dice_events/dice_board_three_item_reward.h"

#include <string>

#include "engine/actions.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "engine/seams.h"
#include "game/inventory/item_inventory.h"
#include "game/services/display_helpers.h"
#include "game/services/label_setters.h"
#include "game/services/text_formatter.h"
#include "game/services/text_service.h"

namespace {

std::string name(int id) { return getNameTableString(id); }

constexpr int kRaysId = 2239;
constexpr int kCollectId = 2240;
constexpr int kTitleId = 347;
constexpr int kNoteId = 882;
constexpr int kSlotPrefixId = 130;
constexpr int kTitleTextId = 303;
constexpr int kNoteTextId = 309;
constexpr int kCollectTextId = 310;

}  // namespace

DiceBoardThreeItemReward::Prizes DiceBoardThreeItemReward::claimPrizes(engine::Node* holder) {
    // The remainder is used directly as an item id: a random value of 20 gives 20 % 6 = 2. This
    // needs the boosters to keep the ids 0 to 5.
    const auto booster = static_cast<GameItem>(engine::Random::cRand() % kBoosterKinds);
    Prizes prizes;
    const std::array<std::pair<GameItem, int>, kPrizeCount> drawn = {
        {{kItemCoins, kCoins}, {booster, 1}, {kItemBoardDice, 1}}};
    for (std::size_t k = 0; k < drawn.size(); ++k) {
        prizes[k].item = drawn[k].first;
        prizes[k].count = drawn[k].second;
        prizes[k].claim = claimPrize(holder, drawn[k].first, drawn[k].second);
    }
    return prizes;
}

DiceBoardThreeItemReward* DiceBoardThreeItemReward::open(engine::Node* board, Prizes prizes) {
    if (!board) return nullptr;
    // The lookup by name keeps a second popup from being stacked on the same board.
    if (auto* shown = board->getChildByName<DiceBoardThreeItemReward>(kNodeName)) return shown;
    DiceBoardThreeItemReward* popup = create(std::move(prizes));
    if (popup) board->addChild(popup, kZOrder, kNodeName);
    return popup;
}

bool DiceBoardThreeItemReward::init(Prizes prizes) {
    if (!Layer::init()) return false;
    prizes_ = std::move(prizes);
    // The claims live with the popup from now on: what it still holds when it goes is credited then.
    for (DiceBoardPrize& p : prizes_)
        if (p.claim && p.claim->getParent() != this) {
            // A node can have only one parent, so a claim held elsewhere is moved; one drawn with
            // a null holder has no parent and is simply added.
            if (p.claim->getParent())
                p.claim->moveToParent(this);
            else
                addChild(p.claim.get());
        }
    if (!openBoardLayout(kLayoutId, kPopupPanelId, kBackdropAlpha, kOpenTo, "aad_stu_plural", "dice board reward"))
        return false;
    // The rays are optional decoration; they turn 360 degrees in 3 s, without end.
    if (engine::Node* rays = engine::Layout::child(panel_, name(kRaysId)))
        rays->runAction(engine::RepeatForever::create(engine::RotateBy::create(kRaysSecondsPerTurn, 360)));
    collect_ = bindPanelButton(kCollectId, 0, static_cast<Handler>(&DiceBoardThreeItemReward::onButtonTouch));
    title_ = engine::Layout::child<engine::Text>(panel_, name(kTitleId));
    if (title_) setLabelTextById(title_, kTitleTextId);
    if (auto* note = engine::Layout::child<engine::Text>(panel_, name(kNoteId))) setLabelTextById(note, kNoteTextId);
    if (auto* text = collect_ ? engine::Layout::child<engine::Text>(collect_, "text") : nullptr)
        setLabelTextById(text, kCollectTextId);
    // The layout numbers its slots from 1, so k = 0 to 2 looks up 1 to 3. A missing slot only
    // costs the icon: its prize still flies, from the world origin.
    for (int k = 0; k < kPrizeCount; ++k) {
        const auto at = static_cast<std::size_t>(k);
        slots_[at] = engine::Layout::child(panel_, TextFormatter::numbered(name(kSlotPrefixId).c_str(), k + 1));
        engine::Node* icon = slots_[at] ? ItemInventory::makeIcon(prizes_[at].item, prizes_[at].count, 1, false) : nullptr;
        if (icon) {
            icon->setScale(kIconScale);
            slots_[at]->addChild(icon);
        }
    }
    return true;
}

void DiceBoardThreeItemReward::onButtonTouch(engine::Widget* sender, engine::TouchEventType type) {
    // colourReleased comes first in the test, so the button regains its colour even when the popup
    // is already closing.
    if (!colourReleased(sender, type) || closing_) return;
    playSoundEffect("aad_far_if");
    sender->setEnabled(false);
    std::vector<std::pair<DiceBoardPrize*, engine::Node*>> flights;
    // Pointers to the members are passed, not copies, because the later flights read the prizes
    // after this method has returned and reset their claims.
    for (std::size_t k = 0; k < prizes_.size(); ++k) flights.emplace_back(&prizes_[k], slots_[k]);
    collectPrizes(std::move(flights));
}
