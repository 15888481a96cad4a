/*
 * Brings a popup's layout on screen, routes button presses by the pressed widget's tag and takes
 * the popup away once. One of the two open functions comes first: it fills root_, panel_ and
 * timeline_, which button binding and closing then rely on. The handlers test closing_ before
 * buttonReleased, so a press during the closing animation has no effect, not even a pressed look.
 * closePopup raises that flag, while buyLocked_ separately holds back a second purchase and leaves
 * the close button working.
 */
#include "game/minigames/event_popup.h"

#include "engine/layout.h"
#include "engine/log.h"
#include "engine/sprites.h"
#include "game/minigames/layer_monkey_run_buy_complete.h"
#include "game/services/coin_store.h"
#include "game/services/display_helpers.h"
#include "game/services/text_service.h"

namespace {
constexpr int kPanelHolderId = 3;
constexpr int kPanelId = 4;
constexpr int kTicketPackFrom = 163;
constexpr int kTicketPackTo = 183;
// The ticket packs are store slots 26 to 28: tag t buys slot 25 + t by message 75 + t.
constexpr int kTicketPackSlotBase = 25;
}  // namespace

// The panel is looked up before anything is added, so a failed open leaves no half-built layout on
// the popup. what_ and postsCheckOnClose_ are changed even then.
bool EventPopup::openOwnLayout(int layoutNameId, int panelId, const OwnLayout& how, const char* what) {
    what_ = what;
    postsCheckOnClose_ = false;
    PopupLayout layout;
    if (!loadPopupLayout(getNameTableString(layoutNameId), what, layout)) return false;
    engine::Node* panel = engine::Layout::child(layout.root, getNameTableString(panelId));
    if (!panel) {
        TC_ERROR("%s: the layout has no panel", what);
        return false;
    }
    if (how.cue) playSoundEffect(how.cue);
    addChild(layout.root, how.z);
    layout.root->runAction(layout.timeline.get());
    // With openTo at 0 there is nothing to play, so the timeline is held on its first frame;
    // openTo 20 would play frames 0 to 20 once.
    if (how.openTo > 0)
        layout.timeline->gotoFrameAndPlay(0, how.openTo, false);
    else
        layout.timeline->gotoFrameAndPause(0);
    if (isTallScreen()) layout.root->setPositionY(layout.root->getPositionY() + how.tallLift);
    const engine::Size size = layout.background->getContentSize();
    // The black layer takes the backdrop's own size and is its child, so it stays aligned when the
    // root is lifted on a tall screen.
    layout.background->addChild(
        engine::LayerColor::create(engine::Color4B(0, 0, 0, how.alpha), size.width, size.height));
    root_ = layout.root;
    panel_ = panel;
    timeline_ = layout.timeline;
    return true;
}

// The panel lies one level deeper than in openOwnLayout, inside a holder node. postsCheckOnClose_
// is left as the popup set it, true by default.
bool EventPopup::openEventLayout(int layoutNameId, const char* what) {
    what_ = what;
    PopupLayout layout;
    if (!loadPopupLayout(getNameTableString(layoutNameId), what, layout)) return false;
    engine::Node* holder = engine::Layout::child(layout.root, getNameTableString(kPanelHolderId));
    engine::Node* panel = holder ? engine::Layout::child(holder, getNameTableString(kPanelId)) : nullptr;
    if (!panel) {
        TC_ERROR("%s: the layout has no panel", what);
        return false;
    }
    openPopupLayout(this, layout, 200, 0, 20);
    root_ = layout.root;
    panel_ = panel;
    timeline_ = layout.timeline;
    return true;
}

void EventPopup::bindButton(engine::Button* button, int tag, Handler handler) {
    if (!button) return;
    button->setTag(tag);
    // The listener keeps a plain pointer to the popup, so a button bound here must not be pressed
    // after the popup is gone.
    button->addTouchEventListener([this, handler](engine::Widget* w, engine::TouchEventType t) { (this->*handler)(w, t); });
}

engine::Button* EventPopup::bindPanelButton(int nameId, int tag, Handler handler) {
    auto* button = panel_ ? engine::Layout::child<engine::Button>(panel_, getNameTableString(nameId)) : nullptr;
    if (!button) {
        TC_WARN("%s: no button %d", what_.c_str(), nameId);
        return nullptr;
    }
    bindButton(button, tag, handler);
    return button;
}

// The flag goes up before the timeline starts, so a second call can neither replay the frames nor
// schedule another removal. Without a timeline the popup still waits the given seconds before it
// goes.
void EventPopup::closePopup(int from, int to, float seconds) {
    if (closing_) return;
    closing_ = true;
    if (timeline_) timeline_->gotoFrameAndPlay(from, to, false);
    if (postsCheckOnClose_)
        closeChainPopupAfter(this, seconds);
    else
        runAfterDelay(this, [this] { removeFromParent(); }, seconds);
}

void EventPopup::closePopupOnTagZero(engine::Widget* sender, engine::TouchEventType type) {
    if (closing_ || !buttonReleased(sender, type) || sender->getTag() != 0) return;
    closePopup();
    playSoundEffect("aad_abs_ghost");
}

void EventPopup::buyTicketPackByTag(engine::Widget* sender, engine::TouchEventType type) {
    if (closing_ || !buttonReleased(sender, type)) return;
    const int tag = sender->getTag();
    // Tag 0 is tested ahead of the purchase lock, so the player can still leave while a purchase
    // is pending.
    if (tag == 0) {
        closePopup(kTicketPackFrom, kTicketPackTo);
        playSoundEffect("aad_abs_ghost");
        return;
    }
    if (buyLocked_) return;
    buyLocked_ = true;
    playSoundEffect("aad_far_if");
    LayerMonkeyRunBuyComplete::type = ticketPackGame_;
    // The pack's game is stored with the purchase, so its delivery goes to the game that sold it.
    LayerMonkeyRunBuyComplete::buyTicketPack(kTicketPackSlotBase + tag, ticketPackGame_);
}

void EventPopup::closePopupAlways(engine::Widget* sender, engine::TouchEventType type) {
    if (closing_ || !buttonReleased(sender, type)) return;
    closePopup();
    playSoundEffect("aad_abs_ghost");
}

std::string popupName(int nameId) { return getNameTableString(nameId); }

void EventPopup::closeOrBuyOnce(engine::Widget* sender, engine::TouchEventType type) {
    if (closing_ || !buttonReleased(sender, type)) return;
    if (sender->getTag() == 0) {
        closePopup();
        playSoundEffect("aad_abs_ghost");
        return;
    }
    // While buySlot_ is still 0 the press ends here without taking the lock, so a slot set later
    // can still be bought.
    if (buyLocked_ || buySlot_ <= 0) return;
    buyLocked_ = true;
    if (buyCue_) playSoundEffect(buyCue_);
    CoinStore::requestPurchase(buySlot_);
}

void EventPopup::closePopupWithSound(engine::Widget* sender, engine::TouchEventType type) {
    if (closing_ || !buttonReleased(sender, type)) return;
    playSoundEffect("aad_abs_ghost");
    closePopup();
}
