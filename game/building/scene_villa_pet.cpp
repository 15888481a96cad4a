// The villa's pet: its idle cycle, its dance or smile when touched, its drag and its lines.
#include <algorithm>

#include "engine/actions.h"
#include "engine/effects.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "engine/seams.h"
#include "engine/settings_store.h"
#include "engine/timeline.h"
#include "engine/touch.h"
#include "engine/widgets.h"
#include "game/building/scene_villa.h"
#include "game/services/label_setters.h"
#include "game/services/stored_settings.h"
#include "game/services/text_service.h"

namespace {

constexpr int kSpeechFrames = 220;
constexpr float kSpeechSeconds = 3.8333333f;
constexpr const char* kSpeechKey = "pet_speech_done";
constexpr int kFirstLineId = 213;
// Line index k is added to kFirstLineId, so the texts must stand under 22 consecutive ids, 213 to
// 234.
constexpr int kLineCount = 22;
constexpr int kLongLines = 2;
constexpr float kLineBoxWidth = 330, kLineBoxHeight = 75;
constexpr float kDanceSeconds = 1.53333f;
constexpr float kSmileSeconds = 1.333333f;
constexpr int kReactionTag = 1040;
// The pet's hit box about its button's place.
constexpr float kHitLeft = 65, kHitBelow = 100, kHitWidth = 130, kHitHeight = 200;

// Lines that wrap onto two lines and are fitted into the bubble.
bool isLongLine(int k) {
    // These are line indices, not text ids: 12 here means text 225. Reordering the texts means
    // changing this table too.
    constexpr int kLong[] = {1, 2, 3, 4, 5, 6, 7, 12, 14, 15, 17, 18, 20};
    return std::find(std::begin(kLong), std::end(kLong), k) != std::end(kLong);
}

}  // namespace

// setAnimation replaces whatever track 0 is playing and the additions queue behind it. The last
// entry loops, so the pet keeps moving until the next restart.
void SceneVilla::playPetIdle() {
    idleTimer_ = 0;
    idleInterval_ = kPetIdleSeconds;
    if (!pet_) return;
    pet_->setAnimation(0, "idle1", false);
    pet_->addAnimation(0, "idle2", false);
    pet_->addAnimation(0, "idle1", false);
    pet_->addAnimation(0, "idle3", false);
    pet_->addAnimation(0, "idle1", true);
}

// The timer keeps counting during a reaction, but petBusy_ stops the idle cycle from cutting a
// dance or smile short.
void SceneVilla::onTick(float dt) {
    idleTimer_ += dt;
    if (idleTimer_ >= idleInterval_ && !petBusy_) playPetIdle();
}

// Tests the touch in world space, since the button's position is relative to its parent. A button
// at world (300, 400) is hit from x 235 to 365 and y 300 to 500. The drag flag is cleared before
// the test, so a touch that misses leaves onTouchMoved to pan the room.
bool SceneVilla::petTouchBegan(engine::Vec2 point) {
    if (!isShow) return false;
    petDragging_ = false;
    if (!petButton_ || !petButton_->getParent()) return false;
    const engine::Vec2 at = petButton_->getParent()->convertToWorldSpace(petButton_->getPosition());
    const engine::Rect box(at.x - kHitLeft, at.y - kHitBelow, kHitWidth, kHitHeight);
    if (!box.containsPoint(point)) return false;
    petDragging_ = true;
    // A pet already dancing or smiling is dragged without a new reaction.
    if (petBusy_) return true;
    petBusy_ = true;
    const bool dance = (engine::Random::next() & 1u) != 0;
    if (pet_) pet_->setAnimation(0, dance ? "dance" : "smile", false);
    petButton_->stopActionByTag(kReactionTag);
    // The delay, not the animation, ends the reaction, so the two durations must follow the clips'
    // lengths.
    engine::Action* back = engine::Sequence::create({
        engine::DelayTime::create(dance ? kDanceSeconds : kSmileSeconds),
        engine::CallFunc::create([this] {
            playPetIdle();
            petBusy_ = false;
        }),
    });
    back->setTag(kReactionTag);
    petButton_->runAction(back);
    return true;
}

// Stores whole units for moveRoomToStep to read back; the cast drops the fraction, so 412.7 is
// kept as 412.
void SceneVilla::petTouchEnded() {
    if (!isShow) return;
    if (petDragging_ && petButton_) {
        engine::SettingsStore& store = engine::SettingsStore::instance();
        store.setInt(numberedKey(kPetXKeyPrefix, villa_), static_cast<int>(petButton_->getPositionX()));
        store.setInt(numberedKey(kPetYKeyPrefix, villa_), static_cast<int>(petButton_->getPositionY()));
    }
    petDragging_ = false;
}

// speechShowing_ blocks a second line until the scheduled callback clears it. For k = 12 the label
// gets text 225 on two lines, fitted to the box; for k = 0 it gets text 213 unfitted.
void SceneVilla::showPetSpeech() {
    if (speechShowing_) return;
    if (speechTimeline_) speechTimeline_->gotoFrameAndPlay(0, kSpeechFrames, false);
    speechShowing_ = true;
    scheduleOnce([this](float) { speechShowing_ = false; }, kSpeechSeconds, kSpeechKey);
    const int k = static_cast<int>(engine::Random::below(kLineCount));
    auto* label = speech_ ? engine::Layout::child<engine::Text>(speech_, getNameTableString(kButtonLabelId)) : nullptr;
    if (!label) return;
    if (isLongLine(k)) {
        setLabelTextByIdStyled(label, kFirstLineId + k, kLongLines);
        fitLabelToBox(label, kLineBoxWidth, kLineBoxHeight);
    } else {
        setLabelTextById(label, kFirstLineId + k);
    }
}
