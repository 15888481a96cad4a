/*
 * Builds the ticket games' popups and carries out what their buttons decide. An opener returns the
 * popup already shown under its name or creates one, whose init loads the layout, fills in the
 * texts and binds the buttons by tag. A press is dropped while a popup is closing, so one decision
 * is carried out once. Results travel through the parent node and the settings store: quit swaps
 * the board for the start layer, and restart rewrites the stored level before the start layer is
 * redrawn.
 */
#include "game/minigames/layer_magic_pair_popups.h"

#include <string>

#include "engine/actions.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "engine/settings_store.h"
#include "game/minigames/layer_magic_pair_start.h"
#include "game/minigames/layer_monkey_run_buy_complete.h"
#include "game/minigames/magic_pair_screens.h"
#include "game/services/display_helpers.h"
#include "game/services/label_setters.h"
#include "game/services/text_formatter.h"
#include "game/services/text_service.h"

namespace {

std::string name(int id) { return getNameTableString(id); }

constexpr uint8_t kDimAlpha = 200;

// The popup of type T on parent under name: the one of that name open there (whatever it is, so two
// never stack), or a new one added at z 0; null without a parent or when it cannot be made.
template <class T>
engine::Node* openNamed(engine::Node* parent, const std::string& popupName) {
    if (!parent) return nullptr;
    if (engine::Node* shown = parent->getChildByName(popupName)) return shown;
    T* popup = T::create();
    if (!popup) {
        TC_WARN("ticket games: the popup \"%s\" could not be made", popupName.c_str());
        return nullptr;
    }
    parent->addChild(popup, 0, popupName);
    return popup;
}

}  // namespace

// --- shared

bool TicketGamePopup::openTicketGameLayout(int layoutId, int openTo, const char* cue, const char* what) {
    OwnLayout how;
    how.openTo = openTo;
    how.alpha = kDimAlpha;
    how.tallLift = kTallLift;
    how.cue = cue;
    return openOwnLayout(layoutId, kPanelId, how, what);
}

void TicketGamePopup::setButtonText(engine::Button* button, int textId) {
    if (!button) return;
    if (auto* text = engine::Layout::child<engine::Text>(button, "Text")) setLabelTextById(text, textId);
}

// --- win

bool LayerMagicPairWin::init() {
    if (!Layer::init()) return false;
    if (!openTicketGameLayout(kLayoutId, kOpenTo, "aad_dif_wet", "magic pair win popup")) return false;
    // Set from the start, closing_ keeps isAnimating true for the whole life of the popup, so the
    // scripted player waits it out.
    closing_ = true;  // nothing to press; it goes by itself
    runAfterDelay(this, [this] { removeFromParent(); }, kShowSeconds);
    return true;
}

// --- quit

bool LayerMagicPairQuit::init() {
    if (!Layer::init()) return false;
    if (!openTicketGameLayout(kLayoutId, kOpenTo, "aad_int_variable", "magic pair quit popup")) return false;
    if (auto* title = engine::Layout::child<engine::Text>(panel_, name(kTitleId))) setLabelTextById(title, kTitleTextId);
    if (auto* body = engine::Layout::child<engine::Text>(panel_, name(kBodyId)))
        setLabelTextByIdStyled(body, kBodyTextId, kBodyTextStyle);
    const auto handler = static_cast<Handler>(&LayerMagicPairQuit::onButton);
    closeButton_ = bindPanelButton(kCloseButtonId, 0, handler);
    cancelButton_ = bindPanelButton(kCancelButtonId, 0, handler);
    quitButton_ = bindPanelButton(kQuitButtonId, 1, handler);
    setButtonText(quitButton_, kQuitTextId);
    setButtonText(cancelButton_, kCancelTextId);
    return true;
}

void LayerMagicPairQuit::onButton(engine::Widget* sender, engine::TouchEventType type) {
    if (closing_ || !buttonReleased(sender, type)) return;
    playSoundEffect("aad_abs_ghost");
    if (sender->getTag() == 0) {
        closePopup();
        return;
    }
    // Set before the board is removed, so a second release during the closing animation falls out
    // at the guard and cannot open the start layer twice.
    closing_ = true;
    if (timeline_) timeline_->gotoFrameAndPlay(kCloseFrom, kCloseTo, false);
    // The board is looked up beside this popup, as both hang on the same parent; when it is not
    // there, the quit still goes on to the start layer.
    if (engine::Node* parent = getParent()) {
        if (engine::Node* board = parent->getChildByName(name(kMagicPairBoardNameId))) board->removeFromParent();
    }
    // The tickets stay spent; the level must be paid again.
    LayerMagicPairStart::clearPaidLevel();
    // The parent is asked for inside the call, while the popup still hangs on it. RemoveSelf has
    // to stay last, since getParent would have nothing to return after it.
    runAction(engine::Sequence::create({
        engine::DelayTime::create(kCloseSeconds),
        engine::CallFunc::create([this] {
            TC_INFO("magic pair: level %d quit; back to the start layer", LayerMagicPairStart::level());
            openMagicPairStart(getParent());
        }),
        engine::RemoveSelf::create(),
    }));
}

// --- restart

bool LayerMagicPairRestart::init() {
    if (!Layer::init()) return false;
    if (!openTicketGameLayout(kLayoutId, kOpenTo, "aad_int_variable", "magic pair restart popup")) return false;
    if (auto* title = engine::Layout::child<engine::Text>(panel_, name(kTitleId)))
        setLabelTextByIdStyled(title, kTitleTextId, kTitleTextStyle);
    if (auto* caption = engine::Layout::child<engine::Text>(panel_, name(kCaptionId)))
        setLabelTextById(caption, kCaptionTextId);
    const auto handler = static_cast<Handler>(&LayerMagicPairRestart::onButton);
    closeButton_ = bindPanelButton(kCloseButtonId, 0, handler);
    confirmButton_ = bindPanelButton(kConfirmButtonId, 1, handler);
    setButtonText(confirmButton_, kButtonTextId);
    return true;
}

// The tag is not read: close and confirm do the same. The store is written before the refresh
// because the start layer reads the level and the finish flag from it; with the flag at 0,
// wonLevel gives 0 and no finish is replayed.
void LayerMagicPairRestart::onButton(engine::Widget* sender, engine::TouchEventType type) {
    if (closing_ || !buttonReleased(sender, type)) return;
    closePopup();
    playSoundEffect("aad_abs_ghost");
    // The last match stored level 1 already; this keeps a file of an older build sane as well.
    engine::SettingsStore& store = engine::SettingsStore::instance();
    store.setInt(LayerMagicPairStart::kLevelKey, 1);
    store.setInt(LayerMagicPairStart::kLevelFinishKey, 0);
    refreshMagicPairStart(getParent());
}

// --- help

bool LayerMagicPairHelp::initWith(int layoutId, const char* what) {
    if (!Layer::init()) return false;
    if (!openTicketGameLayout(layoutId, kOpenTo, "aad_int_variable", what)) return false;
    if (auto* title = engine::Layout::child<engine::Text>(panel_, name(kTitleId))) setLabelTextById(title, kTitleTextId);
    for (int i = 1; i <= kLineCount; ++i) {
        auto* line = engine::Layout::child<engine::Text>(panel_, TextFormatter::numbered(name(kLineId).c_str(), i));
        if (!line) continue;
        // Text ids count up from the first: i = 3 gives 504 + 3 - 1 = 506. A layout that lacks a
        // line skips it without shifting the texts of the others.
        const int textId = kFirstLineTextId + i - 1;
        if (i == 1)
            setLabelTextByIdStyled(line, textId, kFirstLineStyle);
        else
            setLabelTextById(line, textId);
    }
    closeButton_ = bindPanelButton(kCloseButtonId, 0, static_cast<Handler>(&LayerMagicPairHelp::onButton));
    return true;
}

void LayerMagicPairHelp::onButton(engine::Widget* sender, engine::TouchEventType type) {
    if (closing_ || !buttonReleased(sender, type) || sender->getTag() != 0) return;
    closePopup(kCloseFrom, kCloseTo);
    playSoundEffect("aad_abs_ghost");
}

// --- shops

TicketPackShop::~TicketPackShop() {
    // Another shop may have taken the pointer by the time this one is destroyed; clearing it
    // unconditionally would lose that shop for the delivery.
    if (instance == this) instance = nullptr;
}

bool TicketPackShop::initShop(int layoutId, int captionTextId, int game, const char* what) {
    if (!Layer::init()) return false;
    if (!openTicketGameLayout(layoutId, kOpenTo, "aad_int_variable", what)) return false;
    ticketPackGame_ = game;
    caption_ = engine::Layout::child<engine::Text>(panel_, name(kCaptionId));
    if (caption_) setLabelTextById(caption_, captionTextId);
    closeButton_ = bindPanelButton(kCloseButtonId, 0, &EventPopup::buyTicketPackByTag);
    // Packs count from 1 in the layout and the tags but from 0 in the array: pack 3 is "Node3",
    // tag 3 and packButtons_[2]. The buttons share one name, so each is searched for inside its
    // own holder; a missing holder leaves null in the slot.
    for (int pack = 1; pack <= kPackCount; ++pack) {
        engine::Node* holder = engine::Layout::child(panel_, TextFormatter::numbered("Node", pack));
        auto* button = holder ? engine::Layout::child<engine::Button>(holder, name(kPackButtonId)) : nullptr;
        bindButton(button, pack, &EventPopup::buyTicketPackByTag);
        packButtons_[static_cast<std::size_t>(pack - 1)] = button;
    }
    // Published last, so a shop whose layout did not open is never offered to the delivery.
    instance = this;
    return true;
}

bool LayerMagicPairShop::init() {
    return initShop(kLayoutId, kCaptionTextId, LayerMonkeyRunBuyComplete::kMagicPair, "magic pair ticket shop");
}

bool LayerMonkeyRunShop::init() {
    return initShop(kLayoutId, kCaptionTextId, LayerMonkeyRunBuyComplete::kRunGame, "run game ticket shop");
}

// --- openers

engine::Node* openMagicPairWin(engine::Node* parent) { return openNamed<LayerMagicPairWin>(parent, kMagicPairWinName); }
engine::Node* openMagicPairQuit(engine::Node* parent) {
    return openNamed<LayerMagicPairQuit>(parent, kMagicPairQuitName);
}
engine::Node* openMagicPairRestart(engine::Node* parent) {
    return openNamed<LayerMagicPairRestart>(parent, kMagicPairRestartName);
}
engine::Node* openMagicPairHelp(engine::Node* parent) {
    return openNamed<LayerMagicPairHelp>(parent, kMagicPairHelpName);
}
engine::Node* openMagicPairShop(engine::Node* parent) {
    return openNamed<LayerMagicPairShop>(parent, kMagicPairShopName);
}
// Uses the same popup name as the magic pair's help. openNamed compares names only, so on one
// parent whichever help page is open is returned and the other is not made.
engine::Node* openMonkeyRunHelp(engine::Node* parent) {
    return openNamed<LayerMonkeyRunHelp>(parent, kMagicPairHelpName);
}
// The shared name keeps the two shops from being open together on one parent, which suits the
// single instance pointer.
engine::Node* openMonkeyRunShop(engine::Node* parent) {
    return openNamed<LayerMonkeyRunShop>(parent, kMagicPairShopName);
}
