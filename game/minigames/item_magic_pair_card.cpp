/*
 * Drives one card by playing frame ranges of a timeline that runs on its slot, and passes taps on
 * to the board. bind must succeed first, since it supplies the slot, button, face picture and
 * board that the other methods work on. revealed_ changes as soon as a turn starts, not when its
 * animation ends, so the board's lock is what keeps taps out meanwhile.
 */
#include "game/minigames/item_magic_pair_card.h"

#include <string>

#include "engine/actions.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "game/minigames/layer_magic_pair_board.h"
#include "game/services/display_helpers.h"
#include "game/services/text_formatter.h"
#include "game/services/text_service.h"

namespace {
std::string name(int id) { return getNameTableString(id); }
}  // namespace

ItemMagicPairCard::~ItemMagicPairCard() {
    // The button belongs to the slot's layout and can outlive the card, so the listener, which
    // points back to the card, is taken off here.
    if (button_) button_->addTouchEventListener(nullptr);
}

std::string ItemMagicPairCard::faceFrameName(int face) {
    std::string frame = TextFormatter::numbered("fast/french/item", face + 1);
    frame += ".png";
    return frame;
}

// The button, front and face are found before any member is set, so a failed bind leaves the card
// untouched and off the board. A missing timeline is tolerated: the card then changes state
// without animation.
bool ItemMagicPairCard::bind(engine::Node* slot, LayerMagicPairBoard* board) {
    if (!slot || !board) return false;
    auto* button = engine::Layout::child<engine::Button>(slot, name(LayerMagicPairBoard::kCardButtonId));
    engine::Node* front = button ? engine::Layout::child(button, name(LayerMagicPairBoard::kCardFrontId)) : nullptr;
    auto* face = front ? engine::Layout::child<engine::Sprite>(front, name(LayerMagicPairBoard::kCardFaceId)) : nullptr;
    if (!face) {
        TC_ERROR("magic pair: card slot \"%s\" lacks its button or face", engine::printable(slot->getName()).c_str());
        return false;
    }
    slot_ = slot;
    board_ = board;
    if ((timeline_ = engine::Layout::loadTimeline(name(LayerMagicPairBoard::kCardLayoutId)))) {
        slot->runAction(timeline_.get());
        timeline_->gotoFrameAndPause(kEnterFrom);
    }
    board->addChild(this);
    button_ = button;
    button->setTouchEnabled(true);
    button->addTouchEventListener([this](engine::Widget* w, engine::TouchEventType type) { onTouch(w, type); });
    faceImage_ = face;
    revealed_ = false;
    // Shows the face kind held at this moment; after a later setFace, refresh must be called
    // again.
    refresh();
    return true;
}

void ItemMagicPairCard::refresh() {
    // Valid kinds are 0 to 14: kind 0 shows item1.png, while kind 15 leaves the picture unchanged.
    if (faceImage_ && face_ >= 0 && face_ < kFaceCount) faceImage_->setSpriteFrame(faceFrameName(face_));
}

void ItemMagicPairCard::play(int from, int to) {
    if (timeline_) timeline_->gotoFrameAndPlay(from, to, false);
}

void ItemMagicPairCard::showBack() {
    play(kEnterFrom, kEnterTo);
    revealed_ = false;
}

void ItemMagicPairCard::reveal() {
    // Starts at frame 31, where showBack stops, so the card turns over without a jump.
    play(kEnterTo, kRevealTo);
    revealed_ = true;
}

void ItemMagicPairCard::hide() {
    play(kHideFrom, kHideTo);
    revealed_ = false;
}

void ItemMagicPairCard::flyOff(int direction) {
    play(kMatchFrom, kMatchTo);
    revealed_ = false;
    if (!slot_) return;
    // Zero counts as right. A slot at x 300 with direction -1 lands at x 100, y -200 and turns by
    // -360 degrees.
    const float d = direction < 0 ? -1.0f : 1.0f;
    const engine::Vec2 to{slot_->getPositionX() + kFlyDistance * d, kFlyEndY};
    slot_->runAction(engine::Sequence::create({
        engine::DelayTime::create(kFlyDelaySeconds),
        engine::CallFunc::create([] { playSoundEffect("aad_gat_skirt"); }),
        engine::Spawn::create({
            engine::JumpTo::create(kFlySeconds, to, kFlyHeight, 1),
            engine::RotateBy::create(kFlySeconds, 360.0f * d),
            engine::FadeTo::create(kFlySeconds, kFlyOpacity),
        }),
        engine::RemoveSelf::create(),
    }));
}

void ItemMagicPairCard::onTouch(engine::Widget* sender, engine::TouchEventType type) {
    // A locked board ignores the whole touch, even its press look.
    if (!board_ || board_->isLocked()) return;
    // The card doesn't turn itself over; the board decides what a tap does.
    if (buttonReleased(sender, type)) board_->onCardTapped(this);
}
