/*
 * Runs a pair-matching card board: it loads the screen and the current level's layout, deals face
 * pairs onto the card slots, and takes taps and button presses until the board is won or closed. A
 * second tap sets locked_ and schedules checkPair, which compares first_ and second_ and either
 * turns the cards back or takes them out of cards_. Most unlocking waits for delayed actions, so
 * locked_, hinting_ and won_ tell the other handlers what is still in progress. The booster
 * follows the same route: useHint picks a pair, showHintPair fills first_ and second_, and endHint
 * calls checkPair without spending a move. refresh() turns the stored booster count and moves_
 * into what is displayed, and also brings in the out-of-moves panel.
 */
#include "game/minigames/layer_magic_pair_board.h"

#include <algorithm>
#include <climits>
#include <string>

#include "engine/actions.h"
#include "engine/director.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "engine/seams.h"
#include "engine/settings_store.h"
#include "engine/sprites.h"
#include "game/inventory/coin_wallet.h"
#include "game/minigames/layer_magic_pair_start.h"
#include "game/minigames/magic_pair_screens.h"
#include "game/services/display_helpers.h"
#include "game/services/label_setters.h"
#include "game/services/text_service.h"

namespace {

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }
std::string name(int id) { return getNameTableString(id); }

constexpr const char* kWhat = "magic pair board";
// Frame ranges on the screen's own timeline: 0 to 50 plays once on opening, and 80 to 100 plays
// when the board closes or has been won.
constexpr int kOpenFrom = 0;
constexpr int kOpenTo = 50;
constexpr int kCloseFrom = 80;
constexpr int kCloseTo = 100;
// Out of 255, so the black layer covers about 78 percent.
constexpr uint8_t kDimAlpha = 200;
// The background covers a visible area up to this size as it stands.
constexpr float kBackgroundWidth = 768.0f;
constexpr float kBackgroundHeight = 1356.0f;
constexpr float kBackgroundFadeSeconds = 0.5f;

}  // namespace

// --- the rules

int LayerMagicPairBoard::movesForLevel(int level) {
    // Levels count from 1 and the table from 0, so level 3 reads entry 2. A level outside 1 to 8
    // gets the moves of level 1.
    if (level < 1 || level > 8) return kMovesPerLevel[0];
    return kMovesPerLevel[level - 1];
}

int LayerMagicPairBoard::movesForLevel() { return movesForLevel(LayerMagicPairStart::level()); }

// Read from the store on each call, so a booster spent in pressBooster shows at the next refresh()
// with no cached copy to update.
int LayerMagicPairBoard::boosterCount() { return store().getIntInRange(kBoosterCountKey, kStartBoosters, 0, INT_MAX); }

std::string LayerMagicPairBoard::levelLayoutName(int level) {
    // The level is clamped before it becomes an id: level 0 and level 1 both give the first
    // layout, and a level above kLevelLayoutCount gives the last one.
    return name(kFirstLevelLayoutId + std::clamp(level, 1, kLevelLayoutCount) - 1);
}

std::vector<int> LayerMagicPairBoard::dealFaces(int slots) {
    // Only whole pairs are dealt: a slot left over stays empty rather than draw from an empty pool.
    const int pairs = std::max(slots, 0) / 2;
    std::vector<int> pool;
    pool.reserve(static_cast<std::size_t>(pairs) * 2);
    for (int f = 0; f < pairs; ++f) {
        pool.push_back(f);
        pool.push_back(f);
    }
    std::vector<int> faces;
    faces.reserve(pool.size());
    while (!pool.empty()) {
        // The remainder keeps the index inside the shrinking pool, and the loop condition
        // guarantees that the size is not zero here.
        const auto at = static_cast<std::size_t>(engine::Random::cRand()) % pool.size();
        const int face = pool[at];
        // One copy leaves per draw, so the loop ends after as many rounds as the pool had entries,
        // and each face appears exactly twice in the result. Which of the two equal copies is
        // erased makes no difference.
        faces.push_back(face);
        // The first of that face leaves the pool.
        pool.erase(std::find(pool.begin(), pool.end(), face));
    }
    return faces;
}

// --- the screen

engine::Node* openMagicPairBoard(engine::Node* parent) {
    if (!parent) return nullptr;
    const std::string nodeName = name(kMagicPairBoardNameId);
    // Opening is repeatable: a board already under this parent is found by its node name and
    // returned, so a second call does not stack another one on top.
    if (engine::Node* open = parent->getChildByName(nodeName)) return open;
    LayerMagicPairBoard* board = LayerMagicPairBoard::create();
    if (!board) {
        TC_WARN("magic pair: the board could not be made");
        return nullptr;
    }
    parent->addChild(board, 0, nodeName);
    return board;
}

bool LayerMagicPairBoard::init() {
    if (!Layer::init()) return false;
    return setup();
}

bool LayerMagicPairBoard::setup() {
    const std::string file = name(kLayoutId);
    engine::Node* root = engine::Layout::loadNode(file);
    // The later lookups depend on root, so a layout that fails to load falls through to the single
    // check below with the other pointers null.
    engine::Timeline* timeline = root ? engine::Layout::loadTimeline(file) : nullptr;
    engine::Node* dim = root ? engine::Layout::child(root, name(kDimBackgroundId)) : nullptr;
    engine::Node* top = root ? engine::Layout::child(root, name(kTopBarId)) : nullptr;
    engine::Node* panel = root ? engine::Layout::child(root, name(kMoveOutPanelId)) : nullptr;
    // These nodes are mandatory and are checked before anything is added to the board. The
    // buttons, labels and decoration looked up further down are optional, and their users test for
    // null.
    if (!root || !timeline || !dim || !top || !panel) {
        TC_ERROR("%s: layout \"%s\" cannot be used or lacks a node it needs", kWhat, engine::printable(file).c_str());
        return false;
    }
    root_ = root;
    timeline_ = timeline;

    playSoundEffect("aad_int_variable");
    addChild(root_);
    root_->runAction(timeline_.get());
    timeline_->gotoFrameAndPlay(kOpenFrom, kOpenTo, false);
    const bool tall = isTallScreen();
    if (tall) root_->setPositionY(root_->getPositionY() + kTallLift);

    const engine::Size visible = engine::Director::instance().getVisibleSize();
    dim->addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, kDimAlpha), visible.width, visible.height), -1);
    // The larger of the two ratios is used so that both sides stay covered. A visible area of 800
    // by 1600 gives about 1.04 and 1.18, so the scale becomes 1.18. A smaller area leaves the
    // scale alone.
    if ((background_ = engine::Layout::child(root_, name(kBackgroundId)))) {
        if (visible.width > kBackgroundWidth || visible.height > kBackgroundHeight)
            background_->setScale(std::max(visible.width / kBackgroundWidth, visible.height / kBackgroundHeight));
        background_->setOpacity(0);
        background_->runAction(engine::FadeTo::create(kBackgroundFadeSeconds, 255));
    }

    if ((decoration_ = engine::Layout::child(root_, name(kDecorationId)))) decoration_->setPositionY(kDecorationRunY);
    if (engine::Node* coins = engine::Layout::child(top, name(kCoinCounterId))) {
        CoinWallet* wallet = CoinWallet::create();
        if (wallet) wallet->attach(coins, top);
    }

    closeButton_ = engine::Layout::child<engine::Button>(top, name(kCloseButtonId));
    giveUpButton_ = engine::Layout::child<engine::Button>(panel, name(kGiveUpButtonId));
    moreMovesButton_ = engine::Layout::child<engine::Button>(panel, name(kMoreMovesButtonId));
    boosterButton_ = engine::Layout::child<engine::Button>(root_, name(kBoosterButtonId));
    shopButton_ = engine::Layout::child<engine::Button>(root_, name(kShopButtonId));
    movesLabel_ = engine::Layout::child<engine::Text>(root_, name(kMovesLabelId));
    bindButton(closeButton_, kCloseTag);
    bindButton(giveUpButton_, kGiveUpTag);
    bindButton(moreMovesButton_, kMoreMovesTag);
    bindButton(boosterButton_, kBoosterTag);
    bindButton(shopButton_, kShopTag);
    // Both buttons stay hidden until slideMoveOutIn shows them, when the moves have run out with
    // cards still on the board.
    for (engine::Button* b : {giveUpButton_, moreMovesButton_}) {
        if (b) b->setVisible(false);
    }
    if (giveUpButton_) setLabelTextById(giveUpButton_->getTitleRenderer(), kGiveUpTextId);
    if (moreMovesButton_) setLabelTextById(moreMovesButton_->getTitleRenderer(), kMoreMovesTextId);
    if (auto* title = engine::Layout::child<engine::Text>(top, name(kTitleId))) setLabelTextById(title, kTitleTextId);
    if (boosterButton_) {
        boosterPrice_ = engine::Layout::child(boosterButton_, name(kBoosterPriceId));
        if ((boosterBadge_ = engine::Layout::child(boosterButton_, name(kBadgeId))))
            boosterBadgeLabel_ = engine::Layout::child<engine::Text>(boosterBadge_, "Text");
    }

    // The cards must be dealt and moves_ set before refresh(), because refresh() locks the board
    // and slides the panel in when it sees no moves and a non-empty cards_.
    if (!buildLevel()) return false;
    locked_ = false;
    first_ = nullptr;
    second_ = nullptr;
    moves_ = movesForLevel();
    refresh();
    return true;
}

void LayerMagicPairBoard::bindButton(engine::Button* button, int tag) {
    if (!button) return;
    // The tag is what onButton switches on, so one handler serves all the buttons. A button
    // missing from the layout is skipped.
    button->setTag(tag);
    button->setTouchEnabled(true);
    button->addTouchEventListener([this](engine::Widget* w, engine::TouchEventType type) { onButton(w, type); });
}

bool LayerMagicPairBoard::buildLevel() {
    const int level = LayerMagicPairStart::level();
    const std::string file = levelLayoutName(level);
    levelNode_ = engine::Layout::loadNode(file);
    if (!levelNode_) {
        TC_ERROR("%s: the layout of level %d (\"%s\") cannot be read", kWhat, level, engine::printable(file).c_str());
        return false;
    }
    addChild(levelNode_);
    // The level node is a child of the board and not of root_, so it does not inherit the lift
    // given to root_ in setup() and needs the same one here.
    if (isTallScreen()) levelNode_->setPositionY(levelNode_->getPositionY() + kTallLift);
    deal();
    return true;
}

void LayerMagicPairBoard::deal() {
    // A copy: binding adds nothing to the level node, but the list must not move under the walk.
    const std::vector<engine::Node*> slots = levelNode_->getChildren();
    // Faces are matched to slots by index. With an odd number of slots the list is one shorter,
    // and the last slot is hidden in the loop.
    const std::vector<int> faces = dealFaces(static_cast<int>(slots.size()));
    if (faces.size() < slots.size())
        TC_WARN("%s: level layout with %zu card slots; the last stays empty", kWhat, slots.size());
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (i >= faces.size()) {
            slots[i]->setVisible(false);
            continue;
        }
        ItemMagicPairCard* card = ItemMagicPairCard::create();
        if (!card || !card->bind(slots[i], this)) {
            // A slot that cannot hold a card would leave its partner unmatched: the level cannot be won.
            TC_ERROR("%s: card slot %zu cannot hold a card", kWhat, i);
            continue;
        }
        // cards_ holds the cards still in play, and its running empty is what counts as a win.
        // Only a card that was bound to its slot gets in.
        cards_.emplace_back(card);
        card->setFace(faces[i]);
        card->refresh();
        // The card is dealt first and turned to its back after kDealSeconds.
        runAfterDelay(card, [card] { card->showBack(); }, kDealSeconds);
    }
}

bool LayerMagicPairBoard::isLive(const ItemMagicPairCard* card) const {
    // Compares addresses only and does not look inside the card, so it can be asked about a card
    // that has already left the list.
    return std::any_of(cards_.begin(), cards_.end(), [card](const auto& c) { return c.get() == card; });
}

void LayerMagicPairBoard::removeLive(const ItemMagicPairCard* card) {
    // Takes the card off the list at once, while its node goes on flying. The caller must hold its
    // own reference if it still needs the card afterwards.
    cards_.erase(std::remove_if(cards_.begin(), cards_.end(), [card](const auto& c) { return c.get() == card; }),
                 cards_.end());
}

bool LayerMagicPairBoard::isAnimating() const {
    // A lock normally means that a check, a turn or a flight is under way. When the moves have run
    // out the board is locked too, but it is only waiting for the player, so moveOutShown_
    // excludes that case.
    if (hinting_ || won_ || (locked_ && !moveOutShown_)) return true;
    // A card still waiting for its entrance stands before its last entrance frame.
    return std::any_of(cards_.begin(), cards_.end(), [](const auto& c) {
        const engine::Timeline* t = c->timeline();
        return t && (t->isPlaying() || t->getCurrentFrame() < ItemMagicPairCard::kEnterTo);
    });
}

void LayerMagicPairBoard::onCardTapped(ItemMagicPairCard* card) {
    if (locked_) return;
    // A matched card still flying off is not on the board any more.
    if (!card || !isLive(card)) return;
    playSoundEffect("aad_car_linker");
    if (!first_) {
        first_ = card;
        card->reveal();
        return;
    }
    // Tapping the first card again neither turns it back nor counts as a pair.
    if (card == first_.get() || second_) return;
    second_ = card;
    card->reveal();
    // The lock is set now and not in checkPair, so a third tap during kCheckSeconds is dropped
    // instead of replacing second_.
    locked_ = true;
    runAfterDelay(this, [this] { checkPair(true); }, kCheckSeconds);
}

void LayerMagicPairBoard::checkPair(bool spendMove) {
    if (!first_ || !second_) return;
    // A move is one compared pair, whether it matches or not. The hint passes false and costs no
    // move.
    if (spendMove) --moves_;
    // Local references keep both cards alive after removeLive drops them from cards_ and after
    // first_ and second_ are cleared.
    const engine::Ref<ItemMagicPairCard> a = first_;
    const engine::Ref<ItemMagicPairCard> b = second_;
    if (a->face() != b->face()) {
        a->hide();
        b->hide();
        // The lock stays on until the delay has passed. refresh() runs before the unlock test: if
        // this miss took moves_ from 1 to 0, refresh() brings in the panel and locked_ stays set.
        b->runAction(engine::Sequence::create({
            engine::DelayTime::create(kMismatchSeconds),
            engine::CallFunc::create([this] {
                refresh();
                first_ = nullptr;
                second_ = nullptr;
                if (moves_ > 0) locked_ = false;
            }),
        }));
        return;
    }
    playSoundEffect("aad_wsd_summerresort");
    // The card lying further right flies off to the right.
    const bool secondLeft = b->slot()->getPositionX() < a->slot()->getPositionX();
    // With the first card at x 100 and the second at 300, secondLeft is false, so the first gets
    // -1 and the second 1. Cards in the same column also send the first to the left.
    a->flyOff(secondLeft ? 1 : -1);
    b->flyOff(secondLeft ? -1 : 1);
    removeLive(a.get());
    removeLive(b.get());
    // Tested right after the removal, so won_ already blocks the buttons while the last pair is
    // still flying.
    if (cards_.empty()) {
        // The outcome is stored now; the win popup and the start layer's finish only show it.
        won_ = true;
        LayerMagicPairStart::storeLevelWon();
        TC_INFO("magic pair: level won with %d moves left", std::max(moves_, 0));
    }
    a->runAction(engine::Sequence::create({engine::DelayTime::create(kMatchSeconds), engine::RemoveSelf::create()}));
    // Only the second card's sequence calls afterMatch, so it runs once per pair. The callback
    // comes before RemoveSelf, while the card carrying the sequence is still in place.
    b->runAction(engine::Sequence::create({
        engine::DelayTime::create(kMatchSeconds),
        engine::CallFunc::create([this] { afterMatch(); }),
        engine::RemoveSelf::create(),
    }));
    // Must follow the two removals. If the last pair is matched with the last move, moves_ is 0
    // but cards_ is empty, so the panel stays away and the win goes ahead.
    refresh();
    first_ = nullptr;
    second_ = nullptr;
}

void LayerMagicPairBoard::afterMatch() {
    // With no moves left the lock stays, and buying more moves is what lifts it.
    if (moves_ > 0) locked_ = false;
    if (cards_.empty()) showWin();
}

void LayerMagicPairBoard::showWin() {
    if (decoration_) decoration_->setPositionY(kDecorationWonY);
    engine::Node* parent = getParent();
    if (parent && !openMagicPairWin(parent)) TC_WARN("%s: no win popup", kWhat);
    // The steps are timed one after another: the popup has kWinWaitSeconds, then the closing
    // frames play, then the start layer opens. RemoveSelf has to be last because the step before
    // it still asks for the parent.
    runAction(engine::Sequence::create({
        engine::DelayTime::create(kWinWaitSeconds),
        engine::CallFunc::create([this] {
            if (timeline_) timeline_->gotoFrameAndPlay(kCloseFrom, kCloseTo, false);
        }),
        engine::DelayTime::create(kCloseSeconds),
        engine::CallFunc::create([this] {
            // The start layer runs the level's finish; the board hands over to it and posts nothing.
            if (engine::Node* p = getParent()) openMagicPairStart(p);
        }),
        engine::RemoveSelf::create(),
    }));
}

void LayerMagicPairBoard::refresh() {
    const int boosters = boosterCount();
    if (boosterBadge_) boosterBadge_->setVisible(boosters > 0);
    if (boosterBadgeLabel_) setLabelText(boosterBadgeLabel_, std::to_string(boosters));
    // The badge and the price exclude each other: with one booster or more the count is shown, and
    // with none the coin price of a hint.
    if (boosterPrice_) boosterPrice_->setVisible(boosters < 1);
    // The only place that decides the moves have run out. It can be called repeatedly in that
    // state, since slideMoveOutIn returns at once when the panel is already up.
    if (moves_ < 1) {
        moves_ = 0;
        if (!cards_.empty()) {
            locked_ = true;
            slideMoveOutIn();
        }
    }
    if (movesLabel_) setLabelText(movesLabel_, std::to_string(moves_));
}

void LayerMagicPairBoard::slideMoveOutIn() {
    // Without this guard a further refresh() would throw the buttons back to their starting
    // position and slide them in again.
    if (moveOutShown_) return;
    moveOutShown_ = true;
    const float from = isTallScreen() ? kTallPanelAwayY : kPanelAwayY;
    const struct {
        engine::Button* button;
        float x;
        float y;
    } slides[] = {{giveUpButton_, kGiveUpX, kGiveUpShownY}, {moreMovesButton_, kMoreMovesX, kMoreMovesShownY}};
    for (const auto& m : slides) {
        if (!m.button) continue;
        // An earlier slide out may still be running, and its movement would compete with the new
        // one. The button is then placed at the away height, so the slide starts from the same
        // spot each time.
        m.button->stopAllActions();
        m.button->setPosition({m.x, from});
        m.button->setVisible(true);
        m.button->setEnabled(true);
        m.button->runAction(engine::MoveTo::create(kPanelSlideSeconds, {m.x, m.y}));
    }
}

void LayerMagicPairBoard::slideMoveOutAway() {
    // Cleared first, so that the next time the moves run out slideMoveOutIn is free to run again.
    moveOutShown_ = false;
    const float to = isTallScreen() ? kTallPanelAwayY : kPanelAwayY;
    const struct {
        engine::Button* button;
        float x;
    } slides[] = {{giveUpButton_, kGiveUpAwayX}, {moreMovesButton_, kMoreMovesX}};
    for (const auto& m : slides) {
        if (!m.button) continue;
        // Out of the game until the moves run out again: the panel's buttons act once a showing.
        m.button->setEnabled(false);
        m.button->stopAllActions();
        m.button->runAction(engine::MoveTo::create(kPanelSlideSeconds, {m.x, to}));
    }
}

void LayerMagicPairBoard::onButton(engine::Widget* sender, engine::TouchEventType type) {
    // Only a completed press gets through; the other touch phases end here.
    if (!buttonReleased(sender, type)) return;
    // A won board is on its way out and a hint is being shown: presses do nothing.
    if (won_ || closing_ || hinting_) return;
    engine::Node* parent = getParent();
    switch (sender->getTag()) {
        // Closing and giving up both ask through the quit popup, and the board itself stays as it
        // is here.
        case kCloseTag:
        case kGiveUpTag:
            playSoundEffect("aad_far_if");
            if (parent && !openMagicPairQuit(parent)) TC_WARN("%s: no quit popup", kWhat);
            return;
        case kMoreMovesTag:
            buyMoreMoves();
            return;
        case kBoosterTag:
            pressBooster();
            return;
        case kShopTag:
            if (parent && !openMagicPairShop(parent)) TC_WARN("%s: no shop", kWhat);
            return;
        default:
            close();
            return;
    }
}

void LayerMagicPairBoard::buyMoreMoves() {
    // The purchase counts only while the panel is up. Afterwards slideMoveOutAway clears the flag,
    // so a second press is not charged.
    if (!moveOutShown_) return;
    // Too few coins leads to the shop, with the panel left up and nothing spent, so the player can
    // come back and press again.
    if (CoinWallet::balance() < kMoreMovesPrice) {
        if (engine::Node* parent = getParent(); parent && !openMagicPairShop(parent)) TC_WARN("%s: no shop", kWhat);
        return;
    }
    playSoundEffect("aad_ran_room");
    CoinWallet::add(-kMoreMovesPrice);
    locked_ = false;
    // moves_ was set to 0 by refresh() when the panel came in, so the player now has exactly
    // kMoreMoves. This has to come before the refresh() below, which would otherwise lock the
    // board again.
    moves_ += kMoreMoves;
    refresh();
    slideMoveOutAway();
}

void LayerMagicPairBoard::pressBooster() {
    // These conditions repeat those at the top of useHint and are tested before payment, so no
    // booster or coins are taken for a hint that would then be refused.
    if (cards_.size() < 2) return;
    // A check waits or the board is locked: the hint would turn cards under it.
    if (locked_ || second_) return;
    if (boosterButton_) {
        // The button is off for kBoosterLockSeconds, even when the press ends in the shop.
        boosterButton_->setEnabled(false);
        engine::Button* button = boosterButton_;
        boosterButton_->runAction(engine::Sequence::create({
            engine::DelayTime::create(kBoosterLockSeconds),
            engine::CallFunc::create([button] { button->setEnabled(true); }),
        }));
    }
    playSoundEffect("aad_far_if");
    const int boosters = boosterCount();
    // A stored booster is used before coins. With 3 in the store, 2 are written back and the
    // wallet is untouched; with 0, kHintPrice is taken if the balance covers it.
    if (boosters < 1) {
        if (CoinWallet::balance() < kHintPrice) {
            if (engine::Node* parent = getParent(); parent && !openMagicPairShop(parent)) TC_WARN("%s: no shop", kWhat);
            return;
        }
        CoinWallet::add(-kHintPrice);
    } else {
        store().setInt(kBoosterCountKey, boosters - 1);
    }
    useHint();
}

void LayerMagicPairBoard::useHint() {
    if (cards_.size() < 2 || locked_ || second_) return;
    bool turned = false;
    // A card the player had already turned goes back first, and first_ is dropped with it. turned
    // lengthens the wait below, giving that card time to turn before the pair is shown.
    for (const auto& c : cards_) {
        if (!c->isRevealed()) continue;
        c->hide();
        turned = true;
    }
    first_ = nullptr;
    locked_ = true;
    hinting_ = true;
    // Brings the badge and price up to date with the booster that pressBooster has just spent.
    refresh();
    // The pair is drawn now, once: a random face-down card and the other card of its face.
    std::vector<ItemMagicPairCard*> down;
    for (const auto& c : cards_) {
        if (!c->isRevealed()) down.push_back(c.get());
    }
    engine::Ref<ItemMagicPairCard> a;
    engine::Ref<ItemMagicPairCard> b;
    if (!down.empty()) {
        a = down[static_cast<std::size_t>(engine::Random::cRand()) % down.size()];
        // The first card is drawn at random and its partner is searched for among the face-down
        // cards. If there is none, b stays empty and showHintPair does nothing.
        for (ItemMagicPairCard* c : down) {
            if (c != a.get() && c->face() == a->face()) {
                b = c;
                break;
            }
        }
    }
    // The sequence runs on the booster button if there is one, otherwise on the board. Stopping
    // that node's actions halfway would leave hinting_ set, because only endHint clears it.
    engine::Node* runner = boosterButton_ ? static_cast<engine::Node*>(boosterButton_) : this;
    runner->runAction(engine::Sequence::create({
        engine::DelayTime::create(kHintStartSeconds + (turned ? kHintTurnSeconds : 0.0f)),
        engine::CallFunc::create([this, a, b] { showHintPair(a, b); }),
        engine::DelayTime::create(kHintTurnSeconds),
        engine::CallFunc::create([this] { endHint(); }),
    }));
}

void LayerMagicPairBoard::showHintPair(const engine::Ref<ItemMagicPairCard>& a,
                                       const engine::Ref<ItemMagicPairCard>& b) {
    // Time has passed since the draw, so both cards are checked again. Returning here leaves
    // first_ and second_ empty, which is how endHint learns that there is no pair.
    if (!a || !b || !isLive(a.get()) || !isLive(b.get())) return;
    a->reveal();
    first_ = a;
    b->reveal();
    second_ = b;
}

void LayerMagicPairBoard::endHint() {
    hinting_ = false;
    // locked_ is still set from useHint. On this path it is released by afterMatch once the pair
    // has flown off.
    if (first_ && second_) {
        checkPair(false);
        return;
    }
    // No pair to show (a board without one): the board goes on as before.
    TC_WARN("%s: the hint found no pair", kWhat);
    first_ = nullptr;
    second_ = nullptr;
    if (moves_ > 0) locked_ = false;
}

void LayerMagicPairBoard::close() {
    // Lets the closing frames and the removal start only once, however often this is called.
    if (closing_) return;
    closing_ = true;
    if (timeline_) timeline_->gotoFrameAndPlay(kCloseFrom, kCloseTo, false);
    // The wait leaves the closing frames time to play before the board leaves its parent.
    runAction(engine::Sequence::create({engine::DelayTime::create(kCloseSeconds), engine::RemoveSelf::create()}));
    playSoundEffect("aad_abs_ghost");
}
