// The jigsaw board as a screen: its layout, buttons, the roll's animation, the 2D/3D swap of the die,
// the new piece's entrance and the milestone popups. The roll's outcome is settled by settleRoll at
// the press; everything here only shows it.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/actions.h"
#include "engine/director.h"
#include "engine/easing.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "engine/notification_center.h"
#include "engine/keyboard.h"
#include "engine/sprite3d.h"
#include "engine/sprites.h"
#include "game/inventory/chest_reward_popup.h"
#include "game/inventory/positioned_reward_popup.h"
#include "game/map/layer_guide.h"
#include "game/map/main_map_scene.h"
#include "game/map/map_popups.h"
#include "game/minigames/layer_jigsaw_board.h"
#include "game/minigames/node_tournament_countdown.h"
#include "game/services/display_helpers.h"
#include "game/services/game_clock.h"
#include "game/services/label_setters.h"
#include "game/services/reward_journal.h"
#include "game/services/text_formatter.h"
#include "game/services/text_service.h"

namespace {

std::string name(int id) { return getNameTableString(id); }

constexpr const char* kWhat = "jigsaw board";
constexpr const char* kTickKey = "jigsaw_tick";
constexpr int kOpenFrom = 0;
constexpr int kOpenTo = 35;
constexpr int kCloseFrom = 92;
constexpr int kCloseTo = 120;
constexpr float kTallLift = 80;
constexpr float kTallPanelDrop = 160;
constexpr float kBoxArtScale = 0.22f;
constexpr int kBoxReachedFrame = 240;
constexpr int kBoxOpenFrame = 105;
constexpr int kDiceIdleFrom = 30;
constexpr int kDiceIdleTo = 310;
// The empty ranges end on the frames where refresh() parks the panels, so the played change and
// the parked state look the same.
constexpr int kDiceEmptyFrom = 350;
constexpr int kDiceEmptyFrame = 370;
constexpr int kTicketEmptyFrom = 0;
constexpr int kTicketEmptyFrame = 20;
constexpr int kTicketHeldFrame = 70;
constexpr int kTicketCaptionRow = 23;
constexpr int kPlayTextRow = 18;
constexpr int kDiceTipRow = 22;
constexpr float kPieceStartRotation = 10;
constexpr float kPieceScale = 1.05f;
constexpr float kWobble = 10;

engine::Vec3 vec(const LayerJigsawBoard::Angles& a) { return {a.x, a.y, a.z}; }

}  // namespace

engine::Node* openJigsawBoard(engine::Node* parent) {
    if (!parent) return nullptr;
    const std::string nodeName = name(kJigsawBoardNameId);
    // The board is added under this same name below, so a second call with the same parent finds
    // the open one instead of stacking another.
    if (engine::Node* open = parent->getChildByName(nodeName)) return open;
    LayerJigsawBoard* board = LayerJigsawBoard::create();
    if (!board) {
        TC_WARN("jigsaw: the board could not be made");
        return nullptr;
    }
    parent->addChild(board, 0, nodeName);
    return board;
}

void registerJigsawBoardLayer() {
    addMapLayer({.layer = kLayerJigsawBoard,
                 .nodeNameId = kJigsawBoardNameId,
                 .create = []() -> engine::Node* { return LayerJigsawBoard::create(); }});
}

bool LayerJigsawBoard::init() {
    if (!Layer::init()) return false;
    return setup();
}

// The layout file, its timeline and four main nodes are required, and they are checked before
// anything is stored or changed. Every other node is optional: its pointer stays null, and the
// methods that use it test for that.
bool LayerJigsawBoard::setup() {
    const std::string file = name(kLayoutId);
    engine::Node* root = engine::Layout::loadNode(file);
    engine::Timeline* timeline = root ? engine::Layout::loadTimeline(file) : nullptr;
    engine::Node* background = root ? engine::Layout::child(root, name(kBackgroundId)) : nullptr;
    engine::Node* panel = root ? engine::Layout::child(root, name(kMainPanelId)) : nullptr;
    engine::Node* top = root ? engine::Layout::child(root, name(kTopBarId)) : nullptr;
    engine::Node* bottom = root ? engine::Layout::child(root, name(kBottomBarId)) : nullptr;
    if (!root || !timeline || !background || !panel || !top || !bottom) {
        TC_ERROR("%s: layout \"%s\" cannot be used or lacks a node it needs", kWhat, engine::printable(file).c_str());
        return false;
    }
    playSoundEffect("aad_int_variable");
    // Runs before the refresh() further down, so the labels and the bar start from the converted
    // counts: 27 tickets open as 7/10 with four more dice.
    convertTicketsToDice();

    root_ = root;
    timeline_ = timeline;
    const bool tall = isTallScreen();
    addChild(root_);
    root_->setPositionY(tall ? kTallLift : 0);
    // The root goes to global order -1 and the die is given 1 below, so the die draws above the
    // board's art wherever it sits in the tree.
    root_->setGlobalZOrder(-1);
    root_->runAction(timeline_.get());
    timeline_->gotoFrameAndPlay(kOpenFrom, kOpenTo, false);
    const engine::Size size = background->getContentSize();
    background->addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, 255), size.width, size.height));

    if (engine::Node* holder = engine::Layout::child(panel, name(kPiecesId))) {
        for (int i = 0; i < kPieceCount; ++i) pieces_[static_cast<std::size_t>(i)] = engine::Layout::child(holder, getNumberedName(kPieceId, i));
    }
    if (engine::Node* track = engine::Layout::child(panel, name(kTrackId))) {
        // The marks share the pieces' name id; they are told apart by being looked up under the
        // track instead of the pieces holder.
        for (int i = 0; i < kPieceCount; ++i) marks_[static_cast<std::size_t>(i)] = engine::Layout::child(track, getNumberedName(kPieceId, i));
        for (int b = 0; b < 3; ++b) {
            const auto k = static_cast<std::size_t>(b);
            engine::Node* box = engine::Layout::child(track, getNumberedName(kBoxId, b));
            if (!box) continue;
            if (engine::Node* art = engine::Layout::child(box, name(kBoxArtId))) {
                art->setScale(kBoxArtScale);
                // The first two boxes share one glow timeline layout and the last has its own.
                // Each box still loads its own instance, so refresh() can park them on different
                // frames.
                if ((boxTimelines_[k] = engine::Layout::loadTimeline(name(b < 2 ? kBoxGlowLayoutId : kLastBoxGlowLayoutId))))
                    art->runAction(boxTimelines_[k].get());
            }
            // Tips are hidden by scale, not by visibility, because showTip brings them in and out
            // by scaling.
            if ((boxTips_[k] = engine::Layout::child(box, name(kBoxTipId)))) boxTips_[k]->setScale(0);
            boxButtons_[k] = engine::Layout::child<engine::Button>(box, name(kBoxButtonId));
            // Boxes 0 to 2 get tags 5 to 7, which onButton turns back into an index. kPlayTag is
            // 8, so a fourth box would collide with it.
            bindButton(boxButtons_[k], kFirstBoxTag + b);
        }
    }
    if (engine::Node* area = engine::Layout::child(panel, name(kDieAreaId))) {
        if ((flatDie_ = engine::Layout::child<engine::ImageView>(area, name(kFlatDieId)))) flatDie_->setVisible(false);
        // The holder hangs under the shaker and the die under the holder. A roll moves all three
        // at once, the shaker wobbling, the holder jumping and the die spinning, without two
        // actions driving the same node.
        if ((shaker_ = engine::Layout::child(area, name(kShakerId)))) holder_ = engine::Layout::child(shaker_, name(kHolderId));
    }
    if (holder_) {
        engine::Sprite3D* die = engine::Sprite3D::create(kDieModel);
        if (die) {
            die->setTexture(kDieTexture);
            die->setScale(kDieScale);
            die->setGlobalZOrder(1);
            // The die starts on the stored face, so a reopened board shows the last roll: face 3
            // rests at 270 degrees about y.
            die->setRotation3D(vec(endRotations[lastFace()]));
            holder_->addChild(die, 0);
            die_ = die;
        }
        holder_->setRotation3D(vec(kHolderStart));
    }

    if (tall) {
        // Together with the root's lift the top bar rises by 160 on a tall screen, while the
        // bottom bar's drop of 80 cancels that lift and leaves it where the layout put it.
        top->setPositionY(top->getPositionY() + kTallLift);
        bottom->setPositionY(bottom->getPositionY() - kTallLift);
    }
    if (engine::Node* closeHolder = engine::Layout::child(top, name(kCloseHolderId)))
        closeButton_ = engine::Layout::child<engine::Button>(closeHolder, name(kCloseButtonId));
    helpButton_ = engine::Layout::child<engine::Button>(top, name(kHelpButtonId));
    if (engine::Node* shopHolder = engine::Layout::child(top, name(kShopHolderId)))
        shopButton_ = engine::Layout::child<engine::Button>(shopHolder, name(kShopButtonId));
    if (engine::Node* ticketPanel = engine::Layout::child(top, name(kTicketPanelId))) {
        // The drop of 160 equals the root's and the top bar's lifts added up, so the panel keeps
        // its layout height while the bar around it rises.
        if (tall) ticketPanel->setPositionY(ticketPanel->getPositionY() - kTallPanelDrop);
        if ((ticketTimeline_ = engine::Layout::loadTimeline(name(kTicketTimelineId)))) {
            ticketPanel->runAction(ticketTimeline_.get());
            ticketTimeline_->gotoFrameAndPause(0);
        }
        if (engine::Node* inner = engine::Layout::child(ticketPanel, name(kTicketInnerId))) {
            if (auto* caption = engine::Layout::child<engine::Text>(inner, name(kTicketCaptionId)))
                setLabelTextStyled(caption, TextFormatter::getCsvString(kTextTable, kTicketCaptionRow), 3);
            if ((playButton_ = engine::Layout::child<engine::Button>(inner, name(kPlayButtonId)))) {
                if (auto* text = engine::Layout::child<engine::Text>(playButton_, "Text"))
                    setLabelText(text, TextFormatter::getCsvString(kTextTable, kPlayTextRow));
            }
            ticketBar_ = engine::Layout::child<engine::LoadingBar>(inner, name(kTicketBarId));
            ticketLabel_ = engine::Layout::child<engine::Text>(inner, name(kTicketLabelId));
        }
    }
    if (engine::Node* diceHolder = engine::Layout::child(top, name(kDiceHolderId))) {
        if (tall) diceHolder->setPositionY(diceHolder->getPositionY() - kTallPanelDrop);
        if ((diceTimeline_ = engine::Layout::loadTimeline(name(kDiceTimelineId)))) {
            diceHolder->runAction(diceTimeline_.get());
            diceTimeline_->gotoFrameAndPause(0);
        }
        if (engine::Node* dice = engine::Layout::child(diceHolder, name(kDicePanelId))) {
            if (engine::Node* badge = engine::Layout::child(dice, name(kDiceBadgeId)))
                diceLabel_ = engine::Layout::child<engine::Text>(badge, name(kDiceLabelId));
            if ((diceTip_ = engine::Layout::child(dice, name(kDiceTipId)))) {
                diceTip_->setScale(0);
                if (auto* text = engine::Layout::child<engine::Text>(diceTip_, name(kDiceTipTextId)))
                    setLabelTextStyled(text, TextFormatter::getCsvString(kTextTable, kDiceTipRow), 2);
            }
            diceInfoButton_ = engine::Layout::child<engine::Button>(dice, name(kDiceInfoButtonId));
            rollButton_ = engine::Layout::child<engine::Button>(dice, name(kRollButtonId));
        }
    }
    bindButton(closeButton_, kCloseTag);
    bindButton(helpButton_, kHelpTag);
    bindButton(shopButton_, kShopTag);
    bindButton(diceInfoButton_, kDiceInfoTag);
    bindButton(rollButton_, kRollTag);
    bindButton(playButton_, kPlayTag);

    if (engine::Node* holder = engine::Layout::child(bottom, name(kCountdownId))) {
        countdown_ = NodeTournamentCountdown::create();
        if (countdown_ && !countdown_->bind(holder, this, kCountdownLayout)) countdown_ = nullptr;
        if (countdown_) countdown_->setSeconds(std::max(0, secondsLeft()));
    }

    // No roll has been made on this board yet, and -1 keeps onShowDice2d from loading a face left
    // over from an earlier one.
    rewardIndex = -1;
    schedule([this](float elapsed) { onTick(elapsed); }, 1.0f, kTickKey);
    refresh();
    auto& center = engine::NotificationCenter::instance();
    // These callbacks capture this, so they must not outlive the board; onExit and the destructor
    // both remove them.
    center.addObserver(this, "show_3d_dice", [this](engine::Object*) { onShowDice3d(); });
    center.addObserver(this, "show_2d_dice", [this](engine::Object*) { onShowDice2d(); });
    // The die count is tested when the delay ends, not now, so the guide does not point at the
    // roll button if the dice have gone by then.
    runAfterDelay(
        this,
        [this] {
            if (diceCount() > 0 && rollButton_) LayerGuide::tryShowJigsawClientGuide(rollButton_);
        },
        kGuideDelay);
    engine::KeyboardListener* keys = engine::KeyboardListener::create();
    keys->onKeyReleased = [this](engine::KeyCode code) { onKeyReleased(code); };
    engine::KeyboardDispatcher::instance().addListener(keys, this);
    return true;
}

// Observers are added during init, so a board that is made but never put on the scene gets no
// onExit and must remove them here.
LayerJigsawBoard::~LayerJigsawBoard() { engine::NotificationCenter::instance().removeAllObservers(this); }

void LayerJigsawBoard::onExit() {
    engine::NotificationCenter::instance().removeAllObservers(this);
    unschedule(kTickKey);
    Layer::onExit();
}

// A null button is accepted, which lets setup() bind each optional button without testing it
// first.
void LayerJigsawBoard::bindButton(engine::Button* button, int tag) {
    if (!button) return;
    button->setTag(tag);
    button->setTouchEnabled(true);
    button->addTouchEventListener([this](engine::Widget* w, engine::TouchEventType type) { onButton(w, type); });
}

engine::Button* LayerJigsawBoard::boxButton(int box) const {
    return box >= 0 && box < 3 ? boxButtons_[static_cast<std::size_t>(box)] : nullptr;
}

engine::Node* LayerJigsawBoard::boxTip(int box) const {
    return box >= 0 && box < 3 ? boxTips_[static_cast<std::size_t>(box)] : nullptr;
}

engine::Timeline* LayerJigsawBoard::boxTimeline(int box) const {
    return box >= 0 && box < 3 ? boxTimelines_[static_cast<std::size_t>(box)].get() : nullptr;
}

engine::Node* LayerJigsawBoard::piece(int i) const {
    return i >= 0 && i < kPieceCount ? pieces_[static_cast<std::size_t>(i)] : nullptr;
}

engine::Node* LayerJigsawBoard::mark(int i) const {
    return i >= 0 && i < kPieceCount ? marks_[static_cast<std::size_t>(i)] : nullptr;
}

// Redraws everything from the stored state, so it can run at any time and twice in a row does no
// harm. It takes no account of a running animation: a piece that is owned is shown at once, and
// roll() has to hide the new one again afterwards.
void LayerJigsawBoard::refresh() {
    for (int i = 0; i < kPieceCount; ++i)
        if (engine::Node* p = piece(i)) p->setVisible(isPieceOwned(i));
    const int dice = diceCount();
    if (diceLabel_) setLabelText(diceLabel_, std::to_string(dice));
    if (dice < 1) {
        if (diceTimeline_) diceTimeline_->gotoFrameAndPause(kDiceEmptyFrame);
        if (ticketTimeline_) ticketTimeline_->gotoFrameAndPause(kTicketEmptyFrame);
    } else {
        if (diceTimeline_) diceTimeline_->gotoFrameAndPlay(kDiceIdleFrom, kDiceIdleTo, true);
        if (ticketTimeline_) ticketTimeline_->gotoFrameAndPause(kTicketHeldFrame);
    }
    const int n = ownedPieceCount();
    // The limits repeat the piece counts of the milestones table and have to change together with
    // it.
    const bool reached[3] = {n >= 5, n >= 11, n >= kPieceCount};
    for (int b = 0; b < 3; ++b)
        if (engine::Timeline* t = boxTimeline(b)) t->gotoFrameAndPause(reached[b] ? kBoxReachedFrame : kBoxOpenFrame);
    // The marks count pieces and do not name them: owning only pieces 3 and 9 lights marks 0 and
    // 1.
    for (int k = 0; k < kPieceCount; ++k)
        if (engine::Node* m = mark(k)) m->setVisible(n > k);
    const int tickets = ticketCount();
    // The cast comes before the division, since whole numbers would give 0 for anything under ten;
    // 7 tickets make 70 percent.
    if (ticketBar_) ticketBar_->setPercent(static_cast<float>(tickets) / kTicketsPerConversion * 100.0f);
    if (ticketLabel_) {
        std::string text = std::to_string(tickets);
        text += "/10";
        setLabelText(ticketLabel_, text);
    }
}

void LayerJigsawBoard::onButton(engine::Widget* sender, engine::TouchEventType type) {
    if (!buttonReleased(sender, type)) return;
    // The closing animation still runs for a while with the buttons in place, so taps in that time
    // are dropped.
    if (closing_) return;
    engine::Node* parent = getParent();
    const int tag = sender->getTag();
    switch (tag) {
        case kCloseTag:
            // A roll settles nothing more, but its result step still opens a popup on this board.
            if (!rolling_) close();
            return;
        case kHelpTag:
            playSoundEffect("aad_far_if");
            showDice2d();
            if (!openJigsawHelp(parent)) {
                // Nothing came up over the board: its die comes back.
                TC_WARN("%s: no help page", kWhat);
                showDice3d();
            }
            return;
        case kShopTag:
            playSoundEffect("aad_far_if");
            // The 3D die is swapped for the flat one before the page opens, and swapped back here
            // only if no page came up.
            showDice2d();
            if (!openJigsawShop(parent)) {
                TC_WARN("%s: no shop", kWhat);
                showDice3d();
            }
            return;
        case kDiceInfoTag:
            playSoundEffect("aad_far_if");
            showTip(diceTip_);
            return;
        case kRollTag:
            roll();
            return;
        case kPlayTag:
            playSoundEffect("aad_far_if");
            showDice2d();
            MainMapScene::showLayer(kLayerLevelStart);
            return;
        default:
            // Tag 6 means box 1. A box missing from the layout gives a null tip, which showTip
            // ignores.
            if (tag >= kFirstBoxTag && tag < kFirstBoxTag + 3) {
                playSoundEffect("aad_far_if");
                showTip(boxTip(tag - kFirstBoxTag));
            }
            return;
    }
}

// A tap while the tip is up restarts it from nothing: the old sequence is stopped, so its closing
// step cannot shrink the tip early. One showing takes 0.2 + 2.0 + 0.2 = 2.4 seconds.
void LayerJigsawBoard::showTip(engine::Node* tip) {
    if (!tip) return;
    tip->setScale(0);
    tip->stopAllActions();
    tip->runAction(engine::Sequence::create({
        engine::ScaleTo::create(kTipSeconds, 1),
        engine::DelayTime::create(kTipShowSeconds),
        engine::ScaleTo::create(kTipSeconds, 0),
    }));
}

// The result is settled and saved first, and the animation only leads up to it. The order is: drop
// old claims, settle, adopt the new claims, redraw, hide the new piece, then start the die, holder
// and shaker. The shaker's sequence ends in showResult, which opens the board for the next press.
void LayerJigsawBoard::roll() {
    // The button is disabled while a roll runs; without a die there is nothing to roll.
    if (rolling_ || showingPiece_ || diceCount() < 1) return;
    // Claims of an earlier roll that no popup took are credited now rather than kept behind this one.
    rewardClaim_ = nullptr;
    for (auto& c : milestoneClaims_) c = nullptr;
    outcome_ = settleRoll();
    // Entry 0 means that nothing was claimed, as with a new piece, so rewardClaim_ stays null.
    if (outcome_.rewardEntry) rewardClaim_ = PendingRewardNode::adopt(outcome_.rewardEntry);
    for (std::size_t k = 0; k < milestoneClaims_.size(); ++k)
        if (outcome_.milestoneEntries[k]) milestoneClaims_[k] = PendingRewardNode::adopt(outcome_.milestoneEntries[k]);
    rolling_ = true;
    // The die count drops at the press, not when the die lands.
    refresh();
    // The newly owned piece shows when its animation brings it in.
    if (engine::Node* p = piece(outcome_.roll.piece)) p->setVisible(false);
    // That was the last die. refresh() has already jumped to the empty frames, so the change is
    // now played from its start and ends on them.
    if (diceCount() < 1) {
        if (diceTimeline_) diceTimeline_->gotoFrameAndPlay(kDiceEmptyFrom, kDiceEmptyFrame, false);
        if (ticketTimeline_) ticketTimeline_->gotoFrameAndPlay(kTicketEmptyFrom, kTicketEmptyFrame, false);
    }
    playSoundEffect("aad_app_ear");
    if (rollButton_) rollButton_->setEnabled(false);
    // The face is a valid index because a die was held at the top: settleRoll leaves it at -1 only
    // when there is none.
    const Angles& rest = endRotations[outcome_.roll.face];
    if (die_) {
        die_->stopAllActions();
        // The same pose within one turn, so that every roll, not only the first, turns six times.
        const engine::Vec3 now = die_->getRotation3D();
        // The roll ends on full turns plus the rest pose, so face 3 leaves y at 1440 + 270 = 1710.
        // Here that becomes 270 again, the same pose to the eye.
        die_->setRotation3D({std::fmod(now.x, 360.0f), std::fmod(now.y, 360.0f), std::fmod(now.z, 360.0f)});
        die_->runAction(engine::EaseSineOut::create(engine::RotateTo::create(
            kRollSeconds, engine::Vec3(kRollTurns.x + rest.x, kRollTurns.y + rest.y, kRollTurns.z + rest.z))));
    }
    // The two jumps last 1.0 + 0.4 seconds, which is kRollSeconds, so the holder lands as the die
    // stops. Stopping the old actions keeps two jumps from overlapping.
    if (holder_) {
        holder_->stopAllActions();
        holder_->runAction(engine::Sequence::create({
            engine::JumpTo::create(kBigJumpSeconds, {0, 0}, kBigJumpHeight, 1),
            engine::JumpTo::create(kSmallJumpSeconds, {0, 0}, kSmallJumpHeight, 1),
        }));
    }
    // Without a shaker the board itself runs the sequence, because its last step must happen:
    // showResult is what clears rolling_ and enables the button, and until then neither a roll nor
    // the close button works.
    engine::Node* shaker = shaker_ ? shaker_ : this;
    // The wobble turns by -10, +20 and -10 degrees, which adds up to 0, so repeated rolls do not
    // leave the shaker tilted. The result comes about 1.85 seconds after the press.
    shaker->runAction(engine::Sequence::create({
        engine::DelayTime::create(kRollSeconds),
        engine::RotateBy::create(kWobbleOutSeconds, engine::Vec3(0, -kWobble, 0)),
        engine::RotateBy::create(kWobbleBackSeconds, engine::Vec3(0, 2 * kWobble, 0)),
        engine::RotateBy::create(kWobbleOutSeconds, engine::Vec3(0, -kWobble, 0)),
        engine::CallFunc::create([this] { showResult(); }),
    }));
}

void LayerJigsawBoard::showResult() {
    // Cleared before any popup is tried, so the board can be closed or rolled again even when none
    // opens.
    rolling_ = false;
    // Enabled even with no dice left, since roll() tests the count itself.
    if (rollButton_) rollButton_->setEnabled(true);
    // A complete picture pays the coin face's coins: the popup shows that face.
    if (outcome_.roll.piece < 0 && outcome_.roll.item == kItemCoins) rewardIndex = kCoinFace;
    // Posted after rewardIndex has its final value, because onShowDice2d chooses the flat picture
    // from it.
    showDice2d();
    engine::Node* parent = getParent();
    if (outcome_.roll.convert) {
        if (!openJigsawConvert(parent)) {
            TC_WARN("%s: no convert popup", kWhat);
            showDice3d();
        }
        return;
    }
    if (!openJigsawReward(parent)) {
        // Nothing to show it: the board goes on, and its claims stay with it.
        TC_WARN("%s: no reward popup", kWhat);
        showDice3d();
    }
}

// Hands the claim over once; a later call gets null until another roll pays something.
PendingRewardNode* LayerJigsawBoard::takeRewardClaim() {
    PendingRewardNode* claim = rewardClaim_.get();
    if (!claim) return nullptr;
    // The popup keeps it alive from now on.
    claim->retain();
    // The retain and autorelease pair keeps the claim alive past the reset of rewardClaim_, which
    // could otherwise drop the last reference. The caller has to retain it before the autorelease
    // pool drains.
    claim->autorelease();
    rewardClaim_ = nullptr;
    return claim;
}

void LayerJigsawBoard::showNewPiece() {
    engine::Node* p = piece(outcome_.roll.piece);
    // On a complete picture the roll's piece is -1, so piece() gives null and nothing is animated.
    // The flag stops a second call from restarting an entrance that is under way.
    if (!p || showingPiece_) return;
    showingPiece_ = true;
    p->stopAllActions();
    p->setVisible(true);
    p->setScale(0);
    p->setRotation(kPieceStartRotation);
    // Growth and turning run side by side: the turn waits 0.4 seconds, swings for 0.2 and settles
    // for 0.1, so it is upright at 0.7, shortly before the growth ends at 0.8.
    p->runAction(engine::Spawn::create({
        engine::ScaleTo::create(kPieceGrowSeconds, kPieceScale),
        engine::Sequence::create({
            engine::DelayTime::create(kPieceWaitSeconds),
            engine::RotateTo::create(kPieceTurnSeconds, -kPieceStartRotation),
            engine::RotateTo::create(kPieceBackSeconds, 0),
        }),
    }));
    // The delay equals the growth time, so the milestone follows only once the piece has reached
    // full size.
    runAfterDelay(this, [this] { showMilestone(); }, kPieceGrowSeconds);
}

// Runs after each piece entrance, whether or not a milestone was reached, because it also clears
// showingPiece_, which blocks roll() until then.
void LayerJigsawBoard::showMilestone() {
    showingPiece_ = false;
    playSoundEffect("aad_uni_motorbike");
    refresh();
    const Milestone* m = outcome_.milestone;
    engine::Node* parent = getParent();
    if (!m || !parent) return;
    // Cleared so that the same milestone cannot open twice. The local m stays valid, as it points
    // into the static milestones table.
    outcome_.milestone = nullptr;
    RewardPopup* popup = nullptr;
    // The popup type follows the item count: 5 pieces pay two items and use the chest popup, while
    // 11 and 16 pay three and use the positioned one.
    if (m->itemCount == 2) {
        ChestRewardPopup* two = ChestRewardPopup::create();
        for (int k = 0; two && k < 2; ++k) {
            const auto i = static_cast<std::size_t>(k);
            two->addClaimedMessage(m->items[i].item, m->items[i].count, milestoneClaims_[i].get());
        }
        popup = two;
    } else {
        PositionedRewardPopup* three = PositionedRewardPopup::create();
        const engine::Vec2 home(PositionedRewardPopup::kDefaultTarget, PositionedRewardPopup::kDefaultTarget);
        for (int k = 0; three && k < 3; ++k) {
            const auto i = static_cast<std::size_t>(k);
            three->addClaimedMessage(m->items[i].item, m->items[i].count, home, milestoneClaims_[i].get());
        }
        popup = three;
    }
    if (!popup) {
        TC_WARN("%s: no milestone popup; its items are credited as the board goes", kWhat);
        return;
    }
    // The board lets go of its claims only once a popup has been given them. On the early return
    // above they stay here until the next roll or the board's end.
    for (auto& c : milestoneClaims_) c = nullptr;
    parent->addChild(popup);
}

void LayerJigsawBoard::onShowDice2d() {
    if (die_) die_->setVisible(false);
    if (!flatDie_) return;
    flatDie_->setVisible(true);
    // Before the first roll the index is -1, and the flat die keeps the picture it already has.
    if (rewardIndex >= 0 && rewardIndex < kFaceCount)
        flatDie_->loadTexture(flatFaces[rewardIndex], engine::TextureSource::Frame);
}

void LayerJigsawBoard::onShowDice3d() {
    // The guide is offered as the 3D die returns, and only while a die is held, so it never points
    // at a roll that cannot be made.
    if (diceCount() > 0 && rollButton_) LayerGuide::tryShowJigsawRollGuide(rollButton_);
    if (die_) die_->setVisible(true);
    if (flatDie_) flatDie_->setVisible(false);
}

void LayerJigsawBoard::onTick(float) {
    // Past the end the countdown reads 0 rather than the text of -1.
    if (countdown_) countdown_->setSeconds(std::max(0, secondsLeft()));
}

void LayerJigsawBoard::setHolderRotation(const Angles& a) {
    if (holder_) holder_->setRotation3D(vec(a));
}

// Each release changes the shared angles and then applies them to this board's holder. Adding 359
// keeps the remainder from going negative: 0 turned down gives 359, 230 gives 589 % 360 = 229, and
// 359 turned up gives 0.
void LayerJigsawBoard::onKeyReleased(engine::KeyCode code) {
    // One degree a key, kept within 0..359: a decrease adds 359.
    auto turn = [](float& angle, bool up) { angle = static_cast<float>((static_cast<int>(angle) + (up ? 1 : 359)) % 360); };
    using K = engine::KeyCode;
    switch (code) {
        case K::A: turn(keyRotation.x, false); break;
        case K::Q: turn(keyRotation.x, true); break;
        case K::S: turn(keyRotation.y, false); break;
        case K::W: turn(keyRotation.y, true); break;
        case K::D: turn(keyRotation.z, false); break;
        case K::E: turn(keyRotation.z, true); break;
        default: break;
    }
    setHolderRotation(keyRotation);
}

void LayerJigsawBoard::close() {
    if (closing_) return;
    // Set before anything else so that a second call returns at once and onButton ignores further
    // taps.
    closing_ = true;
    // The 28 frames from 92 to 120 take 0.4667 seconds at 60 frames a second, which matches
    // kCloseSeconds, so the two values should change together.
    if (timeline_) timeline_->gotoFrameAndPlay(kCloseFrom, kCloseTo, false);
    playSoundEffect("aad_abs_ghost");
    // The player leaves the board: the map's chain may go on.
    closeChainPopupAfter(this, kCloseSeconds);
}
