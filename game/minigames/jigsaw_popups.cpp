/*
 * Builds and closes the reward, convert and help popups, and holds the openers that put them and
 * the shop on a parent. An opener returns the child already there under that name or creates one,
 * whose init fills in texts and button. Reward and convert wait for onEnter, when they have a
 * parent, to take the claim over from the board. A press then flies that claim or calls the board,
 * and closeThen plays the closing frames and runs finishClose after a delay. The shared closing_
 * flag lets only the first press act.
 */
#include "game/minigames/jigsaw_popups.h"

#include <string>
#include <utility>

#include "engine/actions.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "game/inventory/coin_wallet.h"
#include "game/inventory/item_inventory.h"
#include "game/minigames/jigsaw_shop.h"
#include "game/minigames/layer_jigsaw_board.h"
#include "game/services/display_helpers.h"
#include "game/services/label_setters.h"
#include "game/services/text_formatter.h"
#include "game/services/text_service.h"

namespace {

std::string name(int id) { return getNameTableString(id); }

// The coin face serves twice: as the fallback for a face outside the table, and as the face the
// die is set to when a piece roll pays coins.
constexpr int kCoinFace = 1;
constexpr int kCoinAmount = 2000;
// The convert's coins start at the middle of the screen.
const engine::Vec2 kCoinsFrom{360, 640};
// 80 higher than the normal start, the same distance kTallLift raises the panel on a tall screen.
const engine::Vec2 kTallCoinsFrom{360, 720};

// The screen of the name id on parent, or null.
template <class T>
engine::Node* openNamed(engine::Node* parent, const std::string& popupName, const char* what) {
    // The new screen is added under the very name looked up first, so opening it again while it is
    // there returns the same node and makes nothing. A null parent or a failed create gives null.
    if (!parent) return nullptr;
    if (engine::Node* shown = parent->getChildByName(popupName)) return shown;
    T* popup = T::create();
    if (!popup) {
        TC_WARN("jigsaw: the %s could not be made", what);
        return nullptr;
    }
    parent->addChild(popup, 0, popupName);
    return popup;
}

// What the roll on parent's board pays; with no board, what the last face's table says.
JigsawRoll rollShown(engine::Node* parent) {
    if (JigsawBoardView* board = findJigsawBoard(parent)) return board->lastRoll();
    JigsawRoll roll;
    roll.face = LayerJigsawBoard::rewardIndex;
    // rewardIndex is used as an array index next, so a value outside the table, such as -1,
    // becomes face 1 first.
    if (roll.face < 0 || roll.face >= LayerJigsawBoard::kFaceCount) roll.face = kCoinFace;
    roll.item = static_cast<GameItem>(LayerJigsawBoard::rewardItems[roll.face]);
    roll.amount = roll.item == kItemCoins ? kCoinAmount : 1;
    // The table still says piece when the picture is full. With all kPieceCount pieces owned there
    // is none left to give, so the roll reads as 2000 coins.
    if (roll.item == JigsawPopup::kPieceItem && LayerJigsawBoard::ownedPieceCount() >= LayerJigsawBoard::kPieceCount) {
        roll.item = kItemCoins;
        roll.amount = kCoinAmount;
    }
    return roll;
}

// The press's claim, taken over from the board, so it goes (and is credited) with this popup at the
// latest.
engine::Ref<PendingRewardNode> takeClaim(engine::Node* parent) {
    JigsawBoardView* board = findJigsawBoard(parent);
    // With no board on parent the reference is empty, and the button handlers then log and fly
    // nothing.
    return engine::Ref<PendingRewardNode>(board ? board->takeRewardClaim() : nullptr);
}

}  // namespace

// --- shared

bool JigsawPopup::openJigsawLayout(int layoutId, int openTo, uint8_t alpha, const char* cue, const char* what) {
    OwnLayout how;
    how.openTo = openTo;
    how.alpha = alpha;
    how.tallLift = kTallLift;
    how.cue = cue;
    return openOwnLayout(layoutId, kPanelId, how, what);
}

// Returns null when the holder or its text child is absent, so a layout without that node just
// leaves the line unset.
engine::Text* JigsawPopup::setRowText(engine::Node* holder, int nameId, int row, int lines) {
    auto* text = holder ? engine::Layout::child<engine::Text>(holder, name(nameId)) : nullptr;
    if (!text) return nullptr;
    const std::string s = TextFormatter::getCsvString(kTextTable, row);
    // A positive lines is handed to the styled setter; 0, the default, takes the plain one.
    if (lines > 0)
        setLabelTextStyled(text, s, lines);
    else
        setLabelText(text, s);
    return text;
}

void JigsawPopup::showTitleForLanguage(engine::Node* holder) {
    // Both nodes are set on each call, so exactly one shows: language index 0 gives the picture,
    // index 3 for instance gives the text.
    const bool first = currentLanguageIndex() == 0;
    if (engine::Node* image = engine::Layout::child(holder, name(kTitleImageId))) image->setVisible(first);
    if (engine::Node* title = engine::Layout::child(holder, name(kTitleId))) title->setVisible(!first);
}

void JigsawPopup::closeThen(int from, int to, std::function<void()> step) {
    // The flag is raised before anything is scheduled. Without it a second call would queue a
    // second step, and the popup would be closed twice.
    if (closing_) return;
    closing_ = true;
    // Only the animation depends on the timeline. Without one the delay still runs and the step
    // still closes the popup.
    if (timeline_) timeline_->gotoFrameAndPlay(from, to, false);
    runAction(engine::Sequence::create({
        engine::DelayTime::create(kCloseSeconds),
        engine::CallFunc::create(std::move(step)),
    }));
}

// --- reward

bool LayerJigsawReward::init() {
    if (!Layer::init()) return false;
    if (!openJigsawLayout(kLayoutId, kOpenTo, 200, "aad_int_variable", "jigsaw reward popup")) return false;
    setRowText(panel_, kTitleId, kTitleRow);
    setRowText(panel_, kTextId, kTextRow);
    button_ = bindPanelButton(kButtonId, 0, static_cast<Handler>(&LayerJigsawReward::onButton));
    if (button_)
        if (auto* label = engine::Layout::child<engine::Text>(button_, "text"))
            setLabelText(label, TextFormatter::getCsvString(kTextTable, kButtonRow));
    return true;
}

void LayerJigsawReward::onEnter() {
    JigsawPopup::onEnter();
    // onEnter runs again if the node re-enters the scene. A second pass would ask the board for a
    // claim it has already given, overwrite claim_ with null and add a second icon.
    if (shown_) return;
    shown_ = true;
    // What it shows is the board's, which it can only ask once it sits beside the board.
    const JigsawRoll roll = rollShown(getParent());
    item_ = roll.item;
    amount_ = roll.amount;
    // A piece face on a complete picture pays the coin face's reward; the flat die shows that face.
    if (roll.face >= 0 && LayerJigsawBoard::rewardItems[roll.face % LayerJigsawBoard::kFaceCount] == JigsawPopup::kPieceItem &&
        item_ == kItemCoins)
        LayerJigsawBoard::rewardIndex = kCoinFace;
    if (item_ != JigsawPopup::kPieceItem) claim_ = takeClaim(getParent());
    engine::Node* holder = panel_ ? engine::Layout::child(panel_, name(kHolderId)) : nullptr;
    if (holder) {
        // The holder owns the icon once it is added; itemNode_ is a plain pointer, kept so that
        // the flight can start from the icon.
        itemNode_ = ItemInventory::makeRewardEffect(item_, amount_, 0, true, false);
        if (itemNode_) {
            itemNode_->setScale(1.0f);
            holder->addChild(itemNode_);
        } else {
            TC_WARN("jigsaw reward popup: no icon for item %d", static_cast<int>(item_));
        }
    }
}

void LayerJigsawReward::onButton(engine::Widget* sender, engine::TouchEventType type) {
    if (closing_ || !buttonReleased(sender, type)) return;
    engine::Node* parent = getParent();
    if (item_ == JigsawPopup::kPieceItem) {
        // The press made the piece owned; the board only brings it in.
        if (JigsawBoardView* board = findJigsawBoard(parent)) board->showNewPiece();
    } else {
        playSoundEffect("aad_par_edge");
        if (claim_) {
            // The flight starts at the icon, or at the popup itself when no icon could be made.
            // Both ends are converted to the parent's space, because the flight is given the
            // parent and must outlast this popup.
            engine::Node* from = itemNode_ ? itemNode_ : static_cast<engine::Node*>(this);
            const engine::Vec2 start = parent ? parent->convertToNodeSpace(from->worldPosition()) : from->worldPosition();
            const engine::Vec2 end = parent ? parent->convertToNodeSpace(CoinWallet::endPos) : CoinWallet::endPos;
            ItemInventory::flyClaimedToCounter(item_, parent, amount_, start, end, kFlightScale, claim_.get());
            // Cleared only after the flight has been given the claim, as the reference must hold
            // it until then.
            claim_ = nullptr;
        } else {
            TC_INFO("jigsaw reward popup: no claim to fly (the board that claimed it credited it as it went)");
        }
    }
    closeThen(kCloseFrom, kCloseTo, [this] { finishClose(); });
    playSoundEffect("aad_abs_ghost");
}

void LayerJigsawReward::finishClose() {
    // removeFromParent may drop the last reference while this function is still running, so keep
    // holds the popup until the end of the scope.
    engine::Ref<engine::Node> keep(this);
    engine::Node* parent = getParent();
    // The order matters: the 3D die is shown first, and with no dice left the flat one is then
    // chosen over it. The count is read here, after the press has spent its die.
    LayerJigsawBoard::showDice3d();
    if (LayerJigsawBoard::diceCount() == 0) {
        LayerJigsawBoard::showDice2d();
        // After the last die the shop opens by itself, once.
        if (parent && !parent->getChildByName(name(kJigsawShopNameId))) openJigsawShop(parent);
    }
    removeFromParent();
}

// --- convert

bool LayerJigsawConvert::init() {
    if (!Layer::init()) return false;
    if (!openJigsawLayout(kLayoutId, kOpenTo, 200, "aad_int_variable", "jigsaw convert popup")) return false;
    setRowText(panel_, kTextId, kTextRow, kTextLines);
    setRowText(panel_, kTitleId, kTitleRow);
    showTitleForLanguage(panel_);
    button_ = bindPanelButton(kButtonId, 0, static_cast<Handler>(&LayerJigsawConvert::onButton));
    if (button_)
        if (auto* label = engine::Layout::child<engine::Text>(button_, "Text"))
            setLabelText(label, TextFormatter::getCsvString(kTextTable, kButtonRow));
    return true;
}

void LayerJigsawConvert::onEnter() {
    JigsawPopup::onEnter();
    if (shown_) return;
    shown_ = true;
    claim_ = takeClaim(getParent());
}

void LayerJigsawConvert::onButton(engine::Widget* sender, engine::TouchEventType type) {
    if (closing_ || !buttonReleased(sender, type)) return;
    // Closing starts before the flight here. That works because finishClose waits kCloseSeconds,
    // so the popup is still on its parent when the lines below read parent and claim_.
    closeThen(kCloseFrom, kCloseTo, [this] { finishClose(); });
    playSoundEffect("aad_abs_ghost");
    engine::Node* parent = getParent();
    if (claim_) {
        const engine::Vec2 from = isTallScreen() ? kTallCoinsFrom : kCoinsFrom;
        const engine::Vec2 end = parent ? parent->convertToNodeSpace(CoinWallet::endPos) : CoinWallet::endPos;
        CoinWallet::flyClaimedCoins(parent, from, end, claim_.get());
        claim_ = nullptr;
    } else {
        TC_INFO("jigsaw convert popup: no claim to fly (the board that claimed it credited it as it went)");
    }
}

void LayerJigsawConvert::finishClose() {
    // The 3D die comes back once the popup is gone.
    engine::Ref<engine::Node> keep(this);
    removeFromParent();
    LayerJigsawBoard::showDice3d();
}

// --- help

bool LayerJigsawHelp::init() {
    if (!Layer::init()) return false;
    if (!openJigsawLayout(kLayoutId, kOpenTo, 250, "aad_tea_import", "jigsaw help page")) return false;
    // One style per line, matched by index: i = 2 sets node 433 to row 17 with style 1.
    static constexpr int kLineStyles[kLineCount] = {3, 3, 1};
    for (int i = 0; i < kLineCount; ++i) setRowText(panel_, kFirstLineId + i, kFirstLineRow + i, kLineStyles[i]);
    setRowText(panel_, kTitleId, kTitleRow);
    showTitleForLanguage(panel_);
    button_ = bindPanelButton(kButtonId, 0, static_cast<Handler>(&LayerJigsawHelp::onButton));
    return true;
}

void LayerJigsawHelp::onButton(engine::Widget* sender, engine::TouchEventType type) {
    if (closing_ || !buttonReleased(sender, type)) return;
    closeThen(kCloseFrom, kCloseTo, [this] { finishClose(); });
    playSoundEffect("aad_abs_ghost");
}

// The help page holds no claim, so closing it only restores the 3D die and removes the page.
void LayerJigsawHelp::finishClose() {
    engine::Ref<engine::Node> keep(this);
    LayerJigsawBoard::showDice3d();
    removeFromParent();
}

// --- openers

engine::Node* openJigsawReward(engine::Node* parent) {
    return openNamed<LayerJigsawReward>(parent, kJigsawRewardName, "reward popup");
}
engine::Node* openJigsawConvert(engine::Node* parent) {
    return openNamed<LayerJigsawConvert>(parent, kJigsawConvertName, "convert popup");
}
engine::Node* openJigsawHelp(engine::Node* parent) {
    return openNamed<LayerJigsawHelp>(parent, kJigsawHelpName, "help page");
}
// The shop goes under its name-table name instead of a literal, the same name the reward's
// finishClose looks for before opening it.
engine::Node* openJigsawShop(engine::Node* parent) {
    return openNamed<LayerJigsawShop>(parent, name(kJigsawShopNameId), "shop");
}
