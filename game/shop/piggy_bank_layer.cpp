/*
 * Keeps the piggy bank's period, coins, bought flag and popup stage in the settings store, and
 * runs the screen that shows and sells the bank. The map chain, the screen and the purchase
 * delivery all work on that stored state. Reading the time through secondsLeft() can itself start
 * a new period and clear the rest. A purchase leaves through onButtonTouch() as a platform
 * message, and deliverBank() pays the coins whether or not the screen is still open.
 */
#include "game/shop/piggy_bank_layer.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "engine/layout.h"
#include "engine/log.h"
#include "engine/notification_center.h"
#include "engine/settings_store.h"
#include "engine/sprites.h"
#include "game/inventory/coin_wallet.h"
#include "game/map/map_popups.h"
#include "game/map/purchase_delivery.h"
#include "game/minigames/node_tournament_countdown.h"
#include "game/puzzle/level_store.h"
#include "game/services/display_helpers.h"
#include "game/services/game_clock.h"
#include "game/services/label_setters.h"
#include "game/services/platform_bridge.h"
#include "game/services/text_formatter.h"
#include "game/services/text_service.h"
#include "game/shop/layer_piggy_bank_help.h"
#include "game/shop/layer_piggy_bank_open.h"

namespace {

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }

std::string name(int id) { return getNameTableString(id); }

// The stored end of the period, truncated toward zero. A value beyond the int range reads as its bound
// (with a warning), which lies outside every period, so a new one starts.
int64_t storedEnd() {
    return static_cast<int64_t>(
        store().getDoubleInRange(PiggyBankLayer::kEndTimeKey, 0.0, static_cast<double>(INT32_MIN), INT32_MAX));
}

// The coins as stored: above full is kept on purpose (each reader caps it), below 0 is damage.
int storedCoins() { return store().getIntInRange(PiggyBankLayer::kCoinsKey, 0, 0, INT_MAX); }

// How many of the period's popups have been shown; at 4 none is left.
int storedStage() { return store().getIntInRange(PiggyBankLayer::kShowKey, 0, 0, PiggyBankLayer::kShowStages); }

}  // namespace

// --- state

int PiggyBankLayer::secondsLeft() {
    if (LevelStore::currentLevel() < kMinLevel) return -1;
    const int64_t now = secondsNow();
    const int64_t end = storedEnd();
    // An end of 0 means that no period was stored yet. With an end of 1000000, a clock of 900000
    // gives 100000 left, 1100000 lies in the pause and gives -1, and 1518400 is a full pause past
    // the end, so a new period starts. An end more than one period ahead, as after the clock was
    // set back, also falls through to reset().
    if (end != 0 && now - end < kPauseSeconds) {
        if (now >= end) return -1;
        if (end - now <= kPeriodSeconds) return static_cast<int>(end - now);
    }
    reset();
    return kPeriodSeconds;
}

// Writes all four values of a period together, so nothing carries over from the last one.
// kGuideKey is left alone, as the first-time tap it records is not tied to a period.
void PiggyBankLayer::reset() {
    store().setInt(kShowKey, 0);
    store().setInt(kCoinsKey, 0);
    store().setDouble(kEndTimeKey, static_cast<double>(secondsNow()) + kPeriodSeconds);
    store().setInt(kBoughtKey, 0);
}

int PiggyBankLayer::coins() { return std::min(storedCoins(), fullCoinsCount); }

void PiggyBankLayer::addCoins(int n) {
    // Adds to the capped count, so an earlier excess is dropped first: 67000 stored plus 3000
    // gives 68000, not 70000. The 64-bit sum keeps a large n from overflowing before the clamp.
    const int64_t total = static_cast<int64_t>(coins()) + n;
    store().setInt(kCoinsKey, static_cast<int>(std::clamp<int64_t>(total, 0, INT_MAX)));
    engine::NotificationCenter::instance().post("piggy_count_change");
}

bool PiggyBankLayer::isBought() { return store().getInt(kBoughtKey, 0) == 1; }

void PiggyBankLayer::setBought() { store().setInt(kBoughtKey, 1); }

// A later stage is not tested until markShown() has moved past the one before. With 50000 coins
// stage 1 is due, but stage 2 then waits for 65000 and holds back stage 3.
bool PiggyBankLayer::shouldShow() {
    const int stage = storedStage();
    const int left = secondsLeft();
    const int stored = storedCoins();
    const bool bought = isBought();
    switch (stage) {
        case 0: return left > 0;
        case 1: return !bought && left > 0 && stored >= openCoinsCount;
        case 2: return !bought && left > 0 && stored >= fullCoinsCount;
        // The lower bound keeps out the -1 of the pause.
        case 3: return !bought && left >= 1 && left <= kLastDaySeconds;
        default: return false;
    }
}

// Stops at 4, for which shouldShow() answers false until reset() sets the stage back to 0.
void PiggyBankLayer::markShown() {
    store().setInt(kShowKey, std::min(storedStage() + 1, kShowStages));
}

// --- shared by the popups

bool buildPiggyPopup(engine::Layer* popup, int layoutNameId, uint8_t alpha, PiggyPopupFrame& frame) {
    // Everything tested here comes before openPopupLayout() changes the popup, and frame is filled
    // only on success. The cast gives null for a missing background as well as for one that is not
    // a widget.
    PopupLayout layout;
    if (!loadPopupLayout(name(layoutNameId), "piggy bank", layout)) return false;
    auto* backdrop = dynamic_cast<engine::Widget*>(layout.background);
    engine::Node* panel = engine::Layout::child(layout.root, name(3));
    if (!backdrop || !panel) {
        TC_ERROR("piggy bank: layout \"%s\" cannot be used", engine::printable(name(layoutNameId)).c_str());
        return false;
    }
    openPopupLayout(popup, layout, alpha);
    frame.root = layout.root;
    frame.backdrop = backdrop;
    frame.panel = panel;
    frame.timeline = layout.timeline;
    return true;
}


// --- the screen

bool PiggyBankLayer::init() {
    if (!Layer::init()) return false;
    const std::string file = name(kLayoutId);
    PopupLayout layout;
    if (!loadPopupLayout(file, "piggy bank", layout)) return false;
    timeline_ = layout.timeline;
    engine::Node* panel = engine::Layout::child(layout.root, name(3));
    if (!panel) {
        TC_ERROR("piggy bank: layout \"%s\" has no panel", engine::printable(file).c_str());
        return false;
    }
    closeButton_ = engine::Layout::child<engine::Button>(panel, name(5));
    lastDayPanel_ = engine::Layout::child(panel, name(2400));
    progressLabel_ = engine::Layout::child<engine::Text>(panel, name(248));
    buyButton_ = engine::Layout::child<engine::Button>(panel, name(276));
    buyLabel_ = buyButton_ ? buyButton_->getTitleRenderer() : nullptr;
    lockSign_ = buyButton_ ? engine::Layout::child(buyButton_, name(2404)) : nullptr;
    helpButton_ = engine::Layout::child<engine::Button>(panel, name(1170));
    engine::Node* bar = engine::Layout::child(panel, name(133));
    coinBar_ = bar ? engine::Layout::child<engine::LoadingBar>(bar, name(134)) : nullptr;
    lastDayCoins_ = lastDayPanel_ ? engine::Layout::child<engine::Text>(lastDayPanel_, name(30)) : nullptr;
    auto* lastDayLabel = lastDayPanel_ ? engine::Layout::child<engine::Text>(lastDayPanel_, name(2408)) : nullptr;
    engine::Node* lastDayNote = lastDayPanel_ ? engine::Layout::child(lastDayPanel_, name(2410)) : nullptr;
    auto* lastDayNoteText = lastDayNote ? engine::Layout::child<engine::Text>(lastDayNote, "Text") : nullptr;
    engine::Node* lastDayPicture = lastDayPanel_ ? engine::Layout::child(lastDayPanel_, name(1913)) : nullptr;
    auto* titleText = engine::Layout::child<engine::Text>(panel, name(221));
    engine::Node* titlePicture = engine::Layout::child(panel, name(8));
    engine::Node* countdownHolder = engine::Layout::child(panel, name(NodeTournamentCountdown::kNodeNameId));
    // Testing the innermost children covers their holders too: without a buy button buyLabel_ is
    // null, and without a last-day panel lastDayCoins_ is null. refresh() and onButtonTouch() rely
    // on this and use the members untested.
    if (!closeButton_ || !progressLabel_ || !buyLabel_ || !lockSign_ || !helpButton_ || !coinBar_ ||
        !lastDayCoins_ || !lastDayLabel || !lastDayNoteText || !lastDayPicture || !titleText || !titlePicture ||
        !countdownHolder) {
        TC_ERROR("piggy bank: \"%s\" lacks a child it needs", engine::printable(file).c_str());
        return false;
    }

    openPopupLayout(this, layout, 200, 0, 60);

    // onButtonTouch() tells the buttons apart by these tags: 0 closes, 1 buys, 2 opens the help.
    closeButton_->setTag(0);
    buyButton_->setTag(1);
    helpButton_->setTag(2);
    for (engine::Button* b : {closeButton_, buyButton_, helpButton_}) {
        b->setTouchEnabled(true);
        b->addTouchEventListener([this](engine::Widget* w, engine::TouchEventType t) { onButtonTouch(w, t); });
    }

    // Language index 0 shows the two pictures; the others show the text labels in their place.
    const bool english = currentLanguageIndex() == 0;
    setLabelText(lastDayCoins_, TextFormatter::formatNumber(coins()));
    setLabelTextById(lastDayLabel, 582);
    setLabelTextById(lastDayNoteText, 583);
    lastDayPicture->setVisible(english);
    lastDayLabel->setVisible(!english);
    setLabelTextById(titleText, 579);
    titlePicture->setVisible(english);
    titleText->setVisible(!english);

    countdown_ = NodeTournamentCountdown::create();
    if (countdown_) countdown_->bind(countdownHolder, this, kCountdownLayout);
    // Sets the countdown now instead of leaving it to the first scheduled tick. Ticks move only
    // the countdown; the button, bar and panels change when refresh() runs.
    tick();
    schedule([this](float) { tick(); }, 1.0f, "piggy_tick");
    refresh();
    return true;
}

// The scheduled callback holds a bare this, so it must go with the screen.
PiggyBankLayer::~PiggyBankLayer() { unschedule("piggy_tick"); }

void PiggyBankLayer::refresh() {
    const int c = coins();
    const int left = secondsLeft();
    const bool buyable = c >= openCoinsCount;
    // A purchase sent from this screen keeps the button locked until the screen is made again.
    buyButton_->setEnabled(buyable && !buyLocked_);
    buyButton_->setTouchEnabled(buyable && !buyLocked_);
    // The lock sign follows the coins alone, so a button locked by a sent purchase keeps its
    // label.
    lockSign_->setVisible(!buyable);
    buyLabel_->setVisible(buyable);
    // c is at most 65000, so the bar ends at 100; the 40000 needed to buy stand at about 61.5.
    coinBar_->setPercent(static_cast<float>(c) * 100.0f / static_cast<float>(fullCoinsCount));
    // The -1 of the pause passes this test too.
    if (left <= kLastDaySeconds) {
        lastDayPanel_->setVisible(true);
        progressLabel_->setVisible(false);
        return;
    }
    lastDayPanel_->setVisible(false);
    progressLabel_->setVisible(true);
    if (buyable) {
        // 64999 coins still show text 584; 65000 show 589.
        setLabelTextById(progressLabel_, storedCoins() > fullCoinsCount - 1 ? 589 : 584);
    } else {
        setLabelText(progressLabel_,
                     getStringById(580) + " " + std::to_string(openCoinsCount - c) + " " + getStringById(581));
    }
}

void PiggyBankLayer::tick() {
    // After the period's end the countdown stands at zero.
    if (countdown_) countdown_->setSeconds(std::max(0, secondsLeft()));
}

void PiggyBankLayer::onButtonTouch(engine::Widget* sender, engine::TouchEventType type) {
    if (closing_) return;
    if (!buttonReleased(sender, type)) return;
    switch (sender->getTag()) {
        case 2: {
            engine::Node* parent = getParent();
            // The help is added beside this screen, and its node name keeps a second tap from
            // adding another.
            if (!parent || parent->getChildByName(LayerPiggyBankHelp::kNodeName)) return;
            if (LayerPiggyBankHelp* help = LayerPiggyBankHelp::create())
                parent->addChild(help, 0, LayerPiggyBankHelp::kNodeName);
            return;
        }
        case 1:
            // The coins are read again because the button's state dates from the last refresh().
            // The lock is set before the message goes out, so repeated taps send one purchase.
            if (buyLocked_ || coins() < openCoinsCount) return;
            playSoundEffect("aad_far_if");
            buyLocked_ = true;
            buyButton_->setEnabled(false);
            buyButton_->setTouchEnabled(false);
            sendMessageToJava(kMessagePurchaseBase + kStoreSlot);
            return;
        case 0:
            closing_ = true;
            // Twenty frames last a third of a second at 60 frames a second, the delay given to
            // closeChainPopupAfter().
            timeline_->gotoFrameAndPlay(160, 180, false);
            closeChainPopupAfter(this, 1.0f / 3.0f);
            playSoundEffect("aad_abs_ghost");
            return;
        default:
            return;
    }
}

// --- the purchase

namespace {

// Whether the bank is open must be asked before it is removed. The payment is coins(), so 67000
// stored pay 65000, and it is made before the popup is created, so it does not depend on the
// popup. The stored coins stay until the next reset(); the bought flag keeps stages 1 to 3 from
// showing until then.
std::string deliverBank(engine::Scene& scene, int slot) {
    PiggyBankLayer::setBought();
    // The bank goes without its close, so the popup that takes its place goes on with the chain.
    const bool bankWasOpen = delivery::openScreen(scene, PiggyBankLayer::kNameId) != nullptr;
    delivery::removeScreen(scene, PiggyBankLayer::kNameId);
    // The bank's coins are paid here; the open popup only flies them for show.
    const std::string granted = delivery::grantCoins(PiggyBankLayer::coins());
    LayerPiggyBankOpen* popup = LayerPiggyBankOpen::create(true);
    if (popup && bankWasOpen) popup->goOnWithChainOnClose();
    delivery::showPopup(scene, popup, 0, LayerPiggyBankOpen::kNodeName, slot, "piggy bank open popup");
    std::string text = "the piggy bank, ";
    text += granted;
    return text;
}

}  // namespace

// Ties deliverBank() to store slot 18, the one the buy button sends.
void registerPiggyBankDelivery() {
    PurchaseDelivery entry;
    entry.place = DeliveryPlace::PiggyBank;
    entry.slots = {PiggyBankLayer::kStoreSlot};
    entry.deliver = deliverBank;
    addPurchaseDelivery(entry);
}

void registerPiggyBankChainStep() {
    addPopupChainStep({.order = 12,
                       .due = [] { return PiggyBankLayer::shouldShow(); },
                       .show = [](MainMapScene& map) {
                           if (!showChainLayer(map, [] { return PiggyBankLayer::create(); }, name(PiggyBankLayer::kNameId),
                                               "piggy bank"))
                               return false;
                           // Marked only once the screen was shown; a failure leaves the stage to
                           // be tried again.
                           PiggyBankLayer::markShown();
                           return true;
                       }});
}
