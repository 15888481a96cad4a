/*
 * Runs the shared life of a dice board popup: opening its layout, tinting pressed buttons, and
 * paying its prizes. claimPrize puts a prize in the journal early, collectPrizes later sends each
 * one off through flyPrize, and the claim reference is dropped as the flight starts. One chain of
 * delays then closes the popup and calls the board back.
 */
#include "game/dice_events/dice_board_popup.h"

#include "engine/layout.h"
#include "engine/log.h"
#include "engine/sprites.h"
#include "game/inventory/item_inventory.h"
#include "game/services/display_helpers.h"
#include "game/services/text_service.h"

engine::Vec2 DiceBoardPopup::itemCounterTarget() { return {55, isTallScreen() ? 1380.0f : 1220.0f}; }

// Events outside the three cases, such as a move, change nothing, so a held button stays grey
// until it is released or cancelled.
bool DiceBoardPopup::colourReleased(engine::Widget* button, engine::TouchEventType type) {
    if (!button) return false;
    switch (type) {
        case engine::TouchEventType::Began: button->setColor(engine::Color3B::grey(180)); return false;
        case engine::TouchEventType::Ended: button->setColor(engine::Color3B::white()); return true;
        case engine::TouchEventType::Cancelled: button->setColor(engine::Color3B::white()); return false;
        default: return false;
    }
}

engine::Ref<PendingRewardNode> DiceBoardPopup::claimPrize(engine::Node* holder, GameItem item, int count) {
    engine::Ref<PendingRewardNode> claim(PendingRewardNode::create(item, count));
    if (claim && holder) holder->addChild(claim.get());
    return claim;
}

bool DiceBoardPopup::openBoardLayout(int layoutId, int panelId, uint8_t alpha, int openTo, const char* cue,
                                     const char* what) {
    return openOwnLayout(layoutId, panelId,
                         {.z = 0, .openTo = openTo, .alpha = alpha, .tallLift = kTallScreenLift, .cue = cue}, what);
}

void DiceBoardPopup::flyPrize(DiceBoardPrize& prize, engine::Node* slot) {
    // The claim is reset at the end, so an empty one means this prize has already left and must
    // not fly twice.
    if (!prize.claim) return;
    engine::Node* board = getParent();
    engine::Node* map = board ? board->getParent() : nullptr;
    // The slot and the map have different coordinate spaces, so the start goes through world
    // space; a null slot starts from the world origin.
    const engine::Vec2 world = slot ? slot->convertToWorldSpace(engine::Vec2()) : engine::Vec2();
    const engine::Vec2 start = map ? map->convertToNodeSpace(world) : world;
    const engine::Vec2 end = prize.item == kItemBoardDice ? kDiceTarget : itemCounterTarget();
    playSoundEffect("aad_par_edge");
    ItemInventory::flyClaimedToCounter(prize.item, map, prize.count, start, end, kFlightScale, prize.claim.get());
    prize.claim.reset();
}

void DiceBoardPopup::collectPrizes(std::vector<std::pair<DiceBoardPrize*, engine::Node*>> prizes) {
    // Set before the first flight, so that a further release on the button cannot start a second
    // collect.
    closing_ = true;
    for (std::size_t k = 0; k < prizes.size(); ++k) {
        DiceBoardPrize* prize = prizes[k].first;
        engine::Node* slot = prizes[k].second;
        // The first prize leaves at once and the third after 0.3 * 2 = 0.6 s. The delayed calls
        // keep raw pointers, so the prizes and slots must outlive the last flight.
        if (k == 0)
            flyPrize(*prize, slot);
        else
            runAfterDelay(this, [this, prize, slot] { flyPrize(*prize, slot); }, kFlightGapSeconds * static_cast<float>(k));
    }
    // Counted from the call, not from the last departure: with three prizes, 1.3 s remain after
    // the third leaves.
    runAfterDelay(
        this,
        [this] {
            if (timeline_) timeline_->gotoFrameAndPlay(kCollectCloseFrom, kCollectCloseTo, false);
            runAfterDelay(
                this,
                [this] {
                    // Kept past the removal: the board may open its next panel from here.
                    std::function<void()> handBack = std::move(afterReward_);
                    removeFromParent();
                    if (handBack) handBack();
                },
                kGoneAfterCloseSeconds);
        },
        kCloseAfterCollectSeconds);
}
