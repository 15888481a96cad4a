/*
 * Shows the bank's coin count with a collect button; the first accepted tap starts the coin
 * flight, plays the closing frames and schedules the removal. The count is read from
 * PiggyBankLayer::coins() twice, for the label and again at the tap. The coinsPaid value given at
 * creation decides whether the flight carries an amount to credit.
 */
#include "game/shop/layer_piggy_bank_open.h"

#include <string>

#include "engine/director.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "game/inventory/coin_wallet.h"
#include "game/inventory/reward_popup.h"
#include "game/services/display_helpers.h"
#include "game/services/label_setters.h"
#include "game/services/text_formatter.h"
#include "game/services/text_service.h"

bool LayerPiggyBankOpen::init(bool coinsPaid) {
    if (!Layer::init()) return false;
    coinsPaid_ = coinsPaid;
    if (!buildPiggyPopup(this, kLayoutId, 200, frame_)) return false;
    engine::Node* panel = frame_.panel;
    auto* collect = engine::Layout::child<engine::Button>(panel, getNameTableString(1490));
    engine::Node* coinPanel = engine::Layout::child(panel, getNameTableString(872));
    auto* coinLabel = coinPanel ? engine::Layout::child<engine::TextBMFont>(coinPanel, getNameTableString(37)) : nullptr;
    // Null for a missing button as well as for a missing title, so the test below covers both.
    engine::Text* collectText = collect ? collect->getTitleRenderer() : nullptr;
    if (!collectText || !coinLabel) {
        TC_ERROR("piggy bank open: \"%s\" lacks a child it needs",
                 engine::printable(getNameTableString(kLayoutId)).c_str());
        return false;
    }
    frame_.timeline->gotoFrameAndPlay(0, 180, false);
    collect->setTag(0);
    collect->setTouchEnabled(true);
    collect->addTouchEventListener([this](engine::Widget* w, engine::TouchEventType t) { onButtonTouch(w, t); });
    setLabelTextByIdStyled(collectText, 580, 1);
    coinLabel->setString(TextFormatter::formatNumber(PiggyBankLayer::coins()));
    runAfterDelay(this, [] { playSoundEffect("aad_sur_thing"); }, 1.1667f);
    return true;
}

void LayerPiggyBankOpen::onButtonTouch(engine::Widget* sender, engine::TouchEventType type) {
    if (collected_ || !buttonReleased(sender, type)) return;
    // Set before the payout starts, so a further tap during the closing frames cannot pay a second
    // time.
    collected_ = true;
    const int amount = PiggyBankLayer::coins();
    // The coins fly into the running scene: the map's coin counter when it is the map.
    engine::Node* scene = engine::Director::instance().getRunningScene();
    const engine::Vec2 from(isTallScreen() ? 440.0f : 360.0f, 640.0f);
    const engine::Vec2 to = coinCounterTarget(scene, "piggy bank");
    // The burst writes the coins to the reward journal now and credits them as they land.
    CoinWallet::flyCoins(scene, from, to, coinsPaid_ ? 0 : amount);
    frame_.timeline->gotoFrameAndPlay(200, 220, false);
    // The flag is read at the tap, so goOnWithChainOnClose has to be called before then. Both
    // branches wait a third of a second, which is the 20 frames from 200 to 220 at 60 frames per
    // second.
    if (goesOnWithChain_)
        closeChainPopupAfter(this, 1.0f / 3.0f);
    else
        runAfterDelay(this, [this] { removeFromParent(); }, 1.0f / 3.0f);
    playSoundEffect("aad_abs_ghost");
}
