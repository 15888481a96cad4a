/*
 * Adds a random drop to the piggy bank, counts it down on screen and hands over to the
 * level-complete screen. init() credits the coins before the animation starts, so the later steps
 * are display only. The stored guide flag then chooses the way: straight into countDown() and
 * continueAfter(), or a stop until makeTapReady() lets a tap start the same two.
 */
#include "game/shop/piggy_bank_save_layer.h"

#include <string>
#include <vector>

#include "engine/actions.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "engine/seams.h"
#include "engine/settings_store.h"
#include "game/puzzle/layer_mahjong_game.h"
#include "game/services/display_helpers.h"
#include "game/services/label_setters.h"
#include "game/services/text_service.h"

namespace {

// Fifths of the drop as the label shows them, truncated from single precision.
int fifths(int amount, int n) { return static_cast<int>(static_cast<float>(amount) * static_cast<float>(n) / 5.0f); }

}  // namespace

bool PiggyBankSaveLayer::init() {
    if (!Layer::init()) return false;
    if (!buildPiggyPopup(this, kLayoutId, 200, frame_)) return false;
    engine::Node* panel = frame_.panel;
    continueButton_ = engine::Layout::child<engine::Button>(panel, getNameTableString(2441));
    engine::Node* bankPanel = engine::Layout::child(panel, getNameTableString(2442));
    engine::Node* bankHolder = bankPanel ? engine::Layout::child(bankPanel, getNameTableString(1152)) : nullptr;
    auto* bankLabel = bankHolder ? engine::Layout::child<engine::Text>(bankHolder, "Text") : nullptr;
    engine::Node* amountPanel = engine::Layout::child(panel, getNameTableString(827));
    amountLabel_ = amountPanel ? engine::Layout::child<engine::Text>(amountPanel, getNameTableString(2445)) : nullptr;
    engine::Text* continueText = continueButton_ ? continueButton_->getTitleRenderer() : nullptr;
    // A popup that lacks a child fails before the drop is rolled, so it adds no coins.
    if (!continueText || !bankLabel || !amountLabel_) {
        TC_ERROR("piggy bank save: \"%s\" lacks a child it needs",
                 engine::printable(getNameTableString(kLayoutId)).c_str());
        return false;
    }
    setLabelTextByIdStyled(continueText, 590, 4);
    continueButton_->setVisible(false);

    // The coins go into the bank now, so a drop that was shown is never lost and never made twice.
    amount_ = engine::Random::cRand() % 1000 + 3000;
    PiggyBankLayer::addCoins(amount_);
    // The bank shows its capped count: 64000 plus a drop of 3500 reads 65000 beside 3500.
    setLabelText(bankLabel, std::to_string(PiggyBankLayer::coins()));
    setLabelText(amountLabel_, std::to_string(amount_));

    // Both ways keep the same pace: the 0.54 s until a tap is possible plus 0.06 s make the 0.6 s
    // here, and 0.54 plus 2.6 make 3.14.
    if (engine::SettingsStore::instance().getInt(PiggyBankLayer::kGuideKey, 0) != 0) {
        frame_.timeline->gotoFrameAndPlay(0, 157, false);
        countDown(0.6f, true);
        continueAfter(kPlaySeconds);
    } else {
        frame_.timeline->gotoFrameAndPlay(0, 27, false);
        continueButton_->runAction(engine::Sequence::create({
            engine::DelayTime::create(kTapReadySeconds),
            engine::CallFunc::create([this] { makeTapReady(); }),
        }));
    }
    return true;
}

void PiggyBankSaveLayer::makeTapReady() {
    // Stored when the tap becomes possible, not when it comes, so later popups play straight
    // through even if this one is never tapped.
    engine::SettingsStore::instance().setInt(PiggyBankLayer::kGuideKey, 1);
    frame_.backdrop->setTag(0);
    frame_.backdrop->setTouchEnabled(true);
    // The backdrop takes the tap; continueButton_ is only shown.
    frame_.backdrop->addTouchEventListener(
        [this](engine::Widget* w, engine::TouchEventType t) { onButtonTouch(w, t); });
    continueButton_->setVisible(true);
}

void PiggyBankSaveLayer::onButtonTouch(engine::Widget* sender, engine::TouchEventType type) {
    // One tap gets through, so the countdown and the hand-over are queued once.
    if (tapped_ || !buttonReleased(sender, type)) return;
    tapped_ = true;
    continueButton_->setVisible(false);
    sender->setTouchEnabled(false);
    sender->setEnabled(false);
    frame_.timeline->gotoFrameAndPlay(27, 157, false);
    playSoundEffect("aad_col_wind");
    countDown(0.06f, false);
    continueAfter(kAfterTapSeconds);
    playSoundEffect("aad_abs_ghost");
}

void PiggyBankSaveLayer::countDown(float firstDelay, bool withSound) {
    engine::Text* label = amountLabel_;
    const int a = amount_;
    auto show = [label](int value) {
        return engine::CallFunc::create([label, value] { setLabelText(label, std::to_string(value)); });
    };
    std::vector<engine::FiniteTimeAction*> steps{engine::DelayTime::create(firstDelay)};
    if (withSound) steps.push_back(engine::CallFunc::create([] { playSoundEffect("aad_col_wind"); }));
    // A drop of 3456 shows 2764, 2073, 1382, 691 and 0, a tenth of a second apart.
    steps.push_back(show(fifths(a, 4)));
    for (int n = 3; n >= 0; --n) {
        steps.push_back(engine::DelayTime::create(0.1f));
        steps.push_back(show(fifths(a, n)));
    }
    // The last sound comes at 0.6 + 0.4 + 0.78 = 1.78 s, or 1.24 s after a tap, before
    // continueAfter() removes the popup.
    steps.push_back(engine::DelayTime::create(0.78f));
    steps.push_back(engine::CallFunc::create([] { playSoundEffect("aad_sdk_factoring"); }));
    label->runAction(engine::Sequence::create(std::move(steps)));
}

void PiggyBankSaveLayer::continueAfter(float seconds) {
    // The win screen is asked for before the popup removes itself; without a play layer the popup
    // still goes.
    runAction(engine::Sequence::create({
        engine::DelayTime::create(seconds),
        engine::CallFunc::create([this] {
            if (continued_) return;
            continued_ = true;
            if (LayerMahjongGame::instance)
                LayerMahjongGame::instance->showWinScreen();
            else
                TC_WARN("piggy bank save: no play layer to show the level-complete screen on");
        }),
        engine::RemoveSelf::create(),
    }));
}
