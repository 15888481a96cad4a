/*
 * Runs the dice board: its stored counters, the rules that change them and the screen that plays
 * the result back. A roll, build or collect stores its outcome first, and the animation then
 * brings the shown... fields up to it. walking_, building_, collecting_ and rewardOpen_ mark a
 * showing in progress and block further presses, so the path that sets one has to clear it at its
 * end. A roll goes from roll() through walk(), perhaps showPlane(), to land(). After a reward,
 * refresh(), updateBuildPanel() and refreshRollState() bring the screen back in line with the
 * store, in that order.
 */
#include "game/dice_events/dice_board_layer.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include <string>
#include <utility>

#include "engine/actions.h"
#include "engine/effects.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "engine/seams.h"
#include "engine/settings_store.h"
#include "game/inventory/coin_wallet.h"
#include "game/inventory/item_inventory.h"
#include "game/map/main_map_scene.h"
#include "game/map/map_popups.h"
#include "game/puzzle/level_store.h"
#include "game/services/display_helpers.h"
#include "game/services/event_clock.h"
#include "game/services/game_clock.h"
#include "game/services/label_setters.h"
#include "game/services/message_popup_layer.h"
#include "game/services/text_formatter.h"
#include "game/services/text_service.h"

// A static copy of the window's end time, so that it can be asked for without a board. It is
// handed to the clock helpers together with its store key.
int32_t DiceBoardLayer::endTime = -1;

namespace {
engine::SettingsStore& store() { return engine::SettingsStore::instance(); }
}  // namespace

// n may be negative, as in decideRoll. The sum is made in 64 bits and clamped before the cast:
// INT_MAX dice plus 3 stay at INT_MAX instead of overflowing, and 0 dice minus 1 stay at 0.
void DiceBoardLayer::addDice(int n) {
    int64_t next = std::clamp<int64_t>(static_cast<int64_t>(diceCount()) + n, 0, INT_MAX);
    store().setInt(kDiceKey, static_cast<int>(next));
}

// Without a stored count this is kStartDice, while the other counters below start at 0.
int DiceBoardLayer::diceCount() { return store().getIntInRange(kDiceKey, kStartDice, 0, INT_MAX); }

int DiceBoardLayer::pieceCount() { return store().getIntInRange(kPiecesKey, 0, 0, INT_MAX); }

// Only collects pieces. The exchange for dice waits for convertPieces(), which init() runs when
// the board opens.
void DiceBoardLayer::addPieces(int n) {
    const int64_t next = std::clamp<int64_t>(static_cast<int64_t>(pieceCount()) + n, 0, INT_MAX);
    store().setInt(kPiecesKey, static_cast<int>(next));
}

int DiceBoardLayer::cashCount() { return store().getIntInRange(kCashKey, 0, 0, INT_MAX); }

int DiceBoardLayer::extraCoins() { return store().getIntInRange(kExtraCoinsKey, 0, 0, INT_MAX); }

// Doubles as the index of the next building: with 2 stored, buildings 0 and 1 stand and
// buildCost[2] is the next price. At kBuildingCount nothing is left to buy, so callers test for
// that before they index.
int DiceBoardLayer::buildingsDone() { return store().getIntInRange(kFinishKey, 0, 0, kBuildingCount); }

// The range ends at kCellCount - 1 because the value is used as an index into cells_.
int DiceBoardLayer::tokenCell() { return store().getIntInRange(kTokenKey, 0, 0, kCellCount - 1); }

int DiceBoardLayer::secondsLeft() { return windowSecondsLeft(endTime, kEndTimeKey, kWindowSeconds); }

// Needs the minimum level and an end time that lies 0 to kWindowSeconds ahead, both included. The
// upper bound rejects an end time that is farther off than one whole window.
bool DiceBoardLayer::isActive() {
    const int64_t d = static_cast<int64_t>(cachedEndTime(endTime, kEndTimeKey)) - secondsNow();
    return LevelStore::currentLevel() >= kMinLevel && d >= 0 && d <= kWindowSeconds;
}

// Clears the token, buildings, extra coins and cash but leaves the pieces alone. Dice are filled
// up only when 2 or fewer remain: a player with 2 gets kStartDice, one with 3 keeps 3.
void DiceBoardLayer::startRound() {
    store().setInt(kTokenKey, 0);
    store().setInt(kFinishKey, 0);
    store().setInt(kExtraCoinsKey, 0);
    store().setInt(kCashKey, 0);
    if (store().getInt(kDiceKey, kStartDice) <= 2) store().setInt(kDiceKey, kStartDice);
}

bool DiceBoardLayer::shouldAutoShow() {
    const bool twelvePieces = store().getInt(kPiecesKey, 0) == kPiecesForDice;
    return eventAutoShowGate(cachedEndTime(endTime, kEndTimeKey), kWindowSeconds, kFreshSeconds, twelvePieces,
                             kShownKey, kShowIntervalSeconds);
}

// Writes the stamp under the key that shouldAutoShow() hands to its gate.
void DiceBoardLayer::markShown() { storeShownNow(kShownKey); }

// --- decisions, stored at the press

namespace {

using L = DiceBoardLayer;

// Takes 64 bits so that callers can add or subtract first and leave the limits to the clamp. What
// is stored lies in 0..INT_MAX, the range that cashCount() reads.
void storeCash(int64_t cash) { store().setInt(L::kCashKey, static_cast<int>(std::clamp<int64_t>(cash, 0, INT_MAX))); }

void storeExtraCoins(int64_t extra) {
    store().setInt(L::kExtraCoinsKey, static_cast<int>(std::clamp<int64_t>(extra, 0, INT_MAX)));
}

// What the cells give when the token rests on them: an item flown to the counter or coins.
struct CellPrize {
    GameItem item;
    int count;
};

// Returns false and leaves out untouched for a cell without a fixed prize. decideRoll() claims by
// this table and showLanding() chooses the flight by it, so both agree on the prize. Cells 0, 3,
// 12 and 14 are absent because their cash, random reward and gift box have code of their own.
bool cellPrize(int cell, CellPrize& out) {
    switch (cell) {
        case 1: out = {kItemLightning, 1}; return true;
        case 9: out = {kItemCoins, 1000}; return true;
        case 11: out = {kItemShuffle, 1}; return true;
        case 17:
        case 23: out = {kItemCoins, 1500}; return true;
        case 21: out = {kItemRocket, 1}; return true;
        default: return false;
    }
}

// kStepCashBase plus 0 to 29, drawn anew for each step of a walk.
int stepCash() { return engine::Random::cRand() % 30 + L::kStepCashBase; }

}  // namespace

// A result of 0 means that no building is left, not that the next one is free.
int DiceBoardLayer::nextBuildCost() {
    const int f = buildingsDone();
    return f < kBuildingCount ? buildCost[f] : 0;
}

// Trades each full set of pieces for 3 dice and keeps the rest. With sets of 12, 30 pieces make 30
// / 12 = 2 sets, so 6 dice, and 30 % 12 = 6 pieces stay.
void DiceBoardLayer::convertPieces() {
    const int pieces = pieceCount();
    if (pieces < kPiecesForDice) return;
    addDice((pieces / kPiecesForDice) * 3);
    store().setInt(kPiecesKey, pieces % kPiecesForDice);
}

// Decides a whole roll before anything moves: it spends the die, walks the path and stores the
// token, the cash and the prize. The caller only replays what out describes, so a kill during the
// animation costs neither the position nor the cash. Without a die it returns false and changes
// nothing. claims may be null; otherwise it receives the claim of a prize cell.
bool DiceBoardLayer::decideRoll(DiceBoardRoll& out, std::vector<engine::Ref<PendingRewardNode>>* claims) {
    if (diceCount() < 1) return false;
    // From here on the roll counts: no later step fails or gives the die back.
    addDice(-1);
    DiceBoardRoll roll;
    const int a = engine::Random::cRand();
    const int b = engine::Random::cRand();
    roll.faceA = a % 6 + 1;
    roll.faceB = b % 6 + 1;
    // Places for the two throws: die one at x -64..-40, die two at x 55..79, both at y -15..9. The
    // x ranges do not meet, so the dice are not put on the same spot.
    roll.dieOneX = -(engine::Random::cRand() % 25) - 40;
    roll.dieOneY = engine::Random::cRand() % 25 - 15;
    roll.dieTwoX = engine::Random::cRand() % 25 + 55;
    roll.dieTwoY = engine::Random::cRand() % 25 - 15;
    roll.from = tokenCell();
    int64_t cash = cashCount();
    int at = roll.from;
    // Goes cell by cell and wraps from the last cell to 0. Each step adds one entry to path and
    // one to stepCash, so the lists stay equally long and walk() can read both with one index. at
    // and cash are captured by reference, so a second call goes on where the first ended.
    auto walkSteps = [&](int steps) {
        for (int i = 0; i < steps; ++i) {
            at = (at + 1) % kCellCount;
            roll.path.push_back(at);
            roll.stepCash.push_back(stepCash());
            cash += roll.stepCash.back();
        }
    };
    // The sum of both faces: a % 6 = 2 and b % 6 = 4 are the faces 3 and 5, and 2 + 4 + 2 gives 8
    // steps.
    walkSteps(a % 6 + b % 6 + 2);
    // Only the end of the dice walk is tested, so passing over the plane cell does nothing. The
    // flight's steps are appended to the same path and earn cash like the others.
    if (at == kPlaneCell) {
        roll.plane = true;
        walkSteps(kPlaneSteps);
    }
    roll.landing = at;
    store().setInt(kTokenKey, at);
    // Only a token that rests on cell 0 gets this. One that crosses it has just the cash of its
    // step.
    if (at == 0) cash += kCashCellReward;
    // One of three: 8000 cash, a die or 5000 extra coins. The cash joins the running total, the
    // other two are stored at once. The kind is kept in the roll for showRandomReward() and
    // refreshDiceLabel().
    if (at == 3 || at == 14) {
        roll.randomKind = engine::Random::cRand() % 3;
        if (roll.randomKind == 0) cash += 8000;
        if (roll.randomKind == 1) addDice(1);
        if (roll.randomKind == 2) storeExtraCoins(static_cast<int64_t>(extraCoins()) + 5000);
    }
    // The single write for the steps, cell 0 and the random 8000. cash was read before the walk,
    // so any cash put into the store in between would be overwritten here.
    storeCash(cash);
    CellPrize prize{};
    // at is the cell after a flight, if there was one, and so the cell on which showLanding()
    // shows the prize.
    if (cellPrize(at, prize)) {
        PendingRewardNode* claim = PendingRewardNode::create(prize.item, prize.count);
        if (claims && claim) claims->emplace_back(claim);
    }
    TC_INFO("dice board: rolled %d and %d from cell %d to cell %d%s", roll.faceA, roll.faceB, roll.from, at,
            roll.plane ? " by plane" : "");
    out = std::move(roll);
    return true;
}

// Takes the price from the stored cash, counts the building and draws its reward. It returns false
// and changes nothing when all buildings stand or the cash is short. With a reward struct the
// three claims go to the caller to be shown; with null they are claimed and settled right here,
// since nobody would do it later.
bool DiceBoardLayer::decideBuild(DiceBoardBuildReward* reward) {
    const int f = buildingsDone();
    if (f >= kBuildingCount) return false;
    const int price = buildCost[f];
    if (cashCount() < price) return false;
    storeCash(static_cast<int64_t>(cashCount()) - price);
    store().setInt(kFinishKey, f + 1);
    // The draw 0..5 is cast straight to GameItem, so the first six values of that enum are what
    // this reward can give. Reordering the enum changes the prizes.
    const int booster = engine::Random::cRand() % 6;
    if (reward) {
        reward->booster = booster;
        reward->coins = PendingRewardNode::create(kItemCoins, 2000);
        reward->boosterClaim = PendingRewardNode::create(static_cast<GameItem>(booster), 1);
        reward->die = PendingRewardNode::create(kItemBoardDice, 1);
    } else {
        RewardJournal::settle(RewardJournal::claim(kItemCoins, 2000));
        RewardJournal::settle(RewardJournal::claim(static_cast<GameItem>(booster), 1));
        RewardJournal::settle(RewardJournal::claim(kItemBoardDice, 1));
    }
    TC_INFO("dice board: building %d stands for %d cash", f + 1, price);
    return true;
}

// --- the screen

namespace {

constexpr const char* kWhat = "dice board";
std::string name(int id) { return getNameTableString(id); }

// Name ids of the layout's parts.
constexpr int kContentId = 3;
constexpr int kTopBarId = 2131;
constexpr int kBottomBarId = 2132;
constexpr int kBoardAreaId = 245;
constexpr int kDecorationId = 2129;
constexpr int kCellHolderId = 2139;
// Tried only when the board has no child named by kCellHolderId.
constexpr int kCellHolderAltId = 2140;
constexpr int kTokenId = 2170;
constexpr int kTokenTimelineId = 2171;
constexpr int kDiceHolderId = 1140;
constexpr int kBuildingPrefixId = 2141;
constexpr int kBuildingAreaId = 2133;
constexpr int kBuildingHolderId = 2134;
constexpr int kSpotPrefixId = 13;
// Tried in this order; findChildren() keeps the first that the board has.
constexpr int kSpotHolderIds[] = {2135, 2136, 2137};
constexpr int kBuildPanelNameId = 2172;
constexpr int kBuildPanelLayoutId = 2173;
constexpr int kBuildInfoId = 1128;
constexpr int kBuildLabelId = 2176;
constexpr int kCostLabelId = 267;
constexpr int kBuildButtonId = 707;
constexpr int kHintId = 2180;
constexpr int kConstructionLayoutId = 2183;
constexpr int kCashPopupLayoutId = 2186;
constexpr int kCashEffectLayoutId = 2189;
constexpr int kPlaneLayoutId = 2191;
constexpr int kRandomRewardLayoutId = 2193;
constexpr int kCompleteLayoutId = 2205;
constexpr int kCashBoxId = 2146;
constexpr int kCashId = 2155;
constexpr int kExtraBoxId = 2151;
constexpr int kExtraLabelId = 2154;
constexpr int kTitleId = 248;
constexpr int kDiceBadgeId = 210;
constexpr int kDiceLabelId = 30;
constexpr int kRollRowId = 2157;
constexpr int kRollButtonId = 1145;
constexpr int kRollTimelineId = 2159;
constexpr int kRollTextBoxId = 2160;
constexpr int kNoDiceRowId = 2163;
constexpr int kNoDicePanelId = 1156;
constexpr int kNoDiceTimelineId = 2165;
constexpr int kPlayButtonId = 2167;
constexpr int kPiecesBarId = 1160;
constexpr int kPiecesLabelId = 208;
constexpr int kTopButtonsId = 2147;
constexpr int kHelpBoxId = 2148;
constexpr int kHelpButtonId = 1170;
constexpr int kCloseButtonId = 5;
constexpr int kCountdownBoxId = 199;
// Has to equal DiceBoardHelpLayer::kNodeNameId, because a press of the help button looks for an
// open page under this name.
constexpr int kHelpNameId = 2182;
constexpr int kTipNameId = 2185;
constexpr int kDimId = 1;
constexpr int kPanelId = 287;
constexpr int kCollectButtonId = 344;
constexpr int kPictureTitleId = 346;
constexpr int kTextTitleId = 347;
constexpr int kMessageId = 348;
constexpr int kCollectLabelId = 349;
constexpr int kPrizeHolderId = 508;
constexpr int kPrizeLabelId = 509;
constexpr int kFlyingHolderId = 130;
// In the order of the random kinds 0, 1 and 2: cash, die, extra coins.
constexpr int kMarkerIds[] = {2202, 2203, 2204};

// Texts.
constexpr int kExtraTitleText = 299;
constexpr int kRollText = 300;
constexpr int kNoDiceText = 301;
constexpr int kPlayText = 302;
constexpr int kMessageTitleText = 303;
constexpr int kBuildText = 304;
constexpr int kMessageBodyText = 305;
// The first of three titles. showRandomReward() adds the kind, so 307 and 308 are in use as well.
constexpr int kRandomTitleText = 306;
constexpr int kCompleteTitleText = 312;
constexpr int kCompleteBodyText = 313;
constexpr int kCollectText = 248;

// On a tall screen findChildren() moves the top bar up and the bottom bar down by this much, and
// init() then raises all of root_ by it. In sum the top bar ends 160 higher, the cells 80 higher
// and the bottom bar where it was. The tall values of tallOr() follow from that: the counter goes
// from 1220 to 1380, a cell's point from 474.14 to 554.14.
constexpr float kTallRise = 80.0f;
constexpr float kTallDecorationGrowth = 113.47518f;
constexpr uint8_t kDimAlpha = 200;
// Above the plane, which is added at z 1, and below the message popup at z 10.
constexpr int kPopupZ = 5;
constexpr const char* kRandomRewardName = "ui_monopoly_rand_reward";
constexpr const char* kCompleteName = "ui_dream_dash_level_complete";
constexpr const char* kConstructionName = "nodeBuilding";
constexpr const char* kDiceSkeleton = "los_land/los_linear/dice_white.skel";
constexpr const char* kDiceAtlas = "los_land/los_linear/dice_white.atlas";
constexpr const char* kHintSkeleton = "los_land/los_transitive/dq_doily_beenies.skel";
constexpr const char* kHintAtlas = "los_land/los_transitive/dq_doily_beenies.atlas";
constexpr const char* kMessageLayout = "engine/unde_live.csb";

engine::Vec2 tallOr(float x, float tallY, float y) { return {x, isTallScreen() ? tallY : y}; }
engine::Vec2 counterPoint() { return tallOr(55, 1380, 1220); }

// Where the flight of a cell's prize begins. Cell 23 has no case and uses the default point, as
// would any cell newly added to cellPrize() without a case here.
engine::Vec2 flyOrigin(int cell) {
    switch (cell) {
        case 1: return tallOr(319.23f, 554.14f, 474.14f);
        case 9: return tallOr(275.33f, 797.35f, 717.35f);
        case 11: return tallOr(359.72f, 843.68f, 763.68f);
        case 17: return tallOr(584, 730, 650);
        case 21: return tallOr(501.25f, 610.42f, 530.42f);
        default: return tallOr(406, 548, 468);
    }
}

std::string plusNumber(int n) {
    std::string text = "+";
    text += std::to_string(n);
    return text;
}

// Lets null through, so lookups can be nested without a test at each level. A label lost on the
// way shows up as null in the caller's final check.
engine::Text* textOf(engine::Node* node) { return node ? engine::Layout::child<engine::Text>(node, "Text") : nullptr; }

// A layout with its timeline playing from..to once; null (logged) when it cannot be used.
engine::Node* playLayout(int layoutId, int from, int to, engine::Ref<engine::Timeline>* keep = nullptr) {
    const std::string file = name(layoutId);
    engine::Node* root = engine::Layout::loadNode(file);
    engine::Timeline* timeline = root ? engine::Layout::loadTimeline(file) : nullptr;
    // timeline is also null when the node could not be loaded, so one test covers both failures.
    if (!timeline) {
        TC_WARN("%s: layout \"%s\" cannot be used", kWhat, engine::printable(file).c_str());
        return nullptr;
    }
    root->runAction(timeline);
    timeline->gotoFrameAndPlay(from, to, false);
    // For callers that play other frames later, such as the closing range of the random reward
    // panel.
    if (keep) *keep = timeline;
    return root;
}

}  // namespace

// Resolves the widgets into members and returns false if a needed one is missing, which makes
// init() fail. That is why later methods use these members without null checks. It must run only
// once per layout, because on a tall screen it also shifts the bars and would shift them again.
bool DiceBoardLayer::findChildren() {
    using engine::Layout;
    engine::Node* content = Layout::child(root_, name(kContentId));
    engine::Node* top = content ? Layout::child(content, name(kTopBarId)) : nullptr;
    engine::Node* bottom = content ? Layout::child(content, name(kBottomBarId)) : nullptr;
    engine::Node* board = content ? Layout::child(content, name(kBoardAreaId)) : nullptr;
    engine::Node* decoration = content ? Layout::child(content, name(kDecorationId)) : nullptr;
    if (!top || !bottom || !board || !decoration) return false;
    holder_ = board->getChildByName(name(kCellHolderId));
    if (!holder_) holder_ = Layout::child(board, name(kCellHolderAltId));
    buildingHolder_ = Layout::child(board, name(kBuildingHolderId));
    // Without an area of their own, the buildings are looked for directly in the holder.
    engine::Node* buildingArea = board->getChildByName(name(kBuildingAreaId));
    if (!buildingArea) buildingArea = buildingHolder_;
    for (int id : kSpotHolderIds)
        if ((spotHolder_ = board->getChildByName(name(id)))) break;
    if (!holder_ || !buildingArea || !buildingHolder_ || !spotHolder_) return false;
    bool found = true;
    for (int i = 0; i < kCellCount; ++i) {
        // The layout counts from 1 and the arrays from 0, so cell 0 is the node numbered 1.
        // Buildings and spots below follow the same rule.
        cells_[static_cast<std::size_t>(i)] = Layout::child(holder_, TextFormatter::numbered("Node_", i + 1));
        found = found && cells_[static_cast<std::size_t>(i)];
    }
    for (int i = 0; i < kBuildingCount; ++i) {
        buildings_[static_cast<std::size_t>(i)] =
            Layout::child(buildingArea, TextFormatter::numbered(name(kBuildingPrefixId).c_str(), i + 1));
        spots_[static_cast<std::size_t>(i)] = Layout::child(spotHolder_, TextFormatter::numbered(name(kSpotPrefixId).c_str(), i + 1));
        found = found && buildings_[static_cast<std::size_t>(i)] && spots_[static_cast<std::size_t>(i)];
    }
    token_ = Layout::child(holder_, name(kTokenId));
    diceHolder_ = Layout::child(board, name(kDiceHolderId));
    engine::Node* cashBox = Layout::child(top, name(kCashBoxId));
    cashLabel_ = cashBox ? textOf(Layout::child(cashBox, name(kCashId))) : nullptr;
    engine::Node* extraBox = Layout::child(top, name(kExtraBoxId));
    extraLabel_ = extraBox ? Layout::child<engine::Text>(extraBox, name(kExtraLabelId)) : nullptr;
    extraTitle_ = extraBox ? Layout::child<engine::Text>(extraBox, name(kTitleId)) : nullptr;
    engine::Node* rollRow = Layout::child(bottom, name(kRollRowId));
    rollButton_ = rollRow ? Layout::child<engine::Button>(rollRow, name(kRollButtonId)) : nullptr;
    engine::Node* badge = rollButton_ ? Layout::child(rollButton_, name(kDiceBadgeId)) : nullptr;
    diceLabel_ = badge ? Layout::child<engine::Text>(badge, name(kDiceLabelId)) : nullptr;
    engine::Node* rollTextBox = rollButton_ ? Layout::child(rollButton_, name(kRollTextBoxId)) : nullptr;
    rollText_ = textOf(rollTextBox);
    engine::Node* noDiceRow = Layout::child(bottom, name(kNoDiceRowId));
    noDicePanel_ = noDiceRow ? Layout::child(noDiceRow, name(kNoDicePanelId)) : nullptr;
    if (noDicePanel_) {
        noDiceLabel_ = Layout::child<engine::Text>(noDicePanel_, name(kTitleId));
        playButton_ = Layout::child<engine::Button>(noDicePanel_, name(kPlayButtonId));
        playText_ = textOf(playButton_);
        piecesBar_ = Layout::child<engine::LoadingBar>(noDicePanel_, name(kPiecesBarId));
        piecesLabel_ = Layout::child<engine::Text>(noDicePanel_, name(kPiecesLabelId));
    }
    engine::Node* topButtons = Layout::child(top, name(kTopButtonsId));
    engine::Node* helpBox = topButtons ? Layout::child(topButtons, name(kHelpBoxId)) : nullptr;
    helpButton_ = helpBox ? Layout::child<engine::Button>(helpBox, name(kHelpButtonId)) : nullptr;
    closeButton_ = topButtons ? Layout::child<engine::Button>(topButtons, name(kCloseButtonId)) : nullptr;
    countdown_ = textOf(Layout::child(bottom, name(kCountdownBoxId)));
    if (isTallScreen()) {
        top->setPositionY(top->getPositionY() + kTallRise);
        bottom->setPositionY(bottom->getPositionY() - kTallRise);
        const engine::Size size = decoration->getContentSize();
        decoration->setContentSize(engine::Size(size.width, size.height + kTallDecorationGrowth));
    }
    // rollButton_ and noDicePanel_ need no mention: diceLabel_ and noDiceLabel_ can only be set
    // when these parents were found.
    return found && token_ && diceHolder_ && cashLabel_ && extraLabel_ && extraTitle_ && diceLabel_ && rollText_ &&
           noDiceLabel_ && playButton_ && playText_ && piecesBar_ && piecesLabel_ && helpButton_ && closeButton_ &&
           countdown_;
}

// The tag is what onButtonTouch() switches on, which lets all buttons share one handler. The
// listener captures a bare this, so a button bound here should stay inside this layer's tree.
void DiceBoardLayer::bindButton(engine::Button* button, int tag) {
    button->setTag(tag);
    button->setTouchEnabled(true);
    button->addTouchEventListener([this](engine::Widget* w, engine::TouchEventType t) { onButtonTouch(w, t); });
}

bool DiceBoardLayer::init() {
    if (!Layer::init()) return false;
    playSoundEffect("aad_stu_plural");
    const std::string file = name(kLayoutId);
    root_ = engine::Layout::loadNode(file);
    engine::Timeline* timeline = root_ ? engine::Layout::loadTimeline(file) : nullptr;
    if (!timeline || !findChildren()) {
        TC_ERROR("%s: layout \"%s\" cannot be used or lacks a child it needs", kWhat, engine::printable(file).c_str());
        return false;
    }
    const std::string rollFile = name(kRollTimelineId);
    const std::string noDiceFile = name(kNoDiceTimelineId);
    const std::string tokenFile = name(kTokenTimelineId);
    rollTimeline_ = engine::Layout::loadTimeline(rollFile);
    noDiceTimeline_ = engine::Layout::loadTimeline(noDiceFile);
    tokenTimeline_ = engine::Layout::loadTimeline(tokenFile);
    // All three are required, since refresh(), the roll and the panel animations play them
    // unchecked.
    if (!rollTimeline_ || !noDiceTimeline_ || !tokenTimeline_) {
        TC_ERROR("%s: a timeline of its parts cannot be used", kWhat);
        return false;
    }
    timeline_ = timeline;
    addChild(root_);
    if (isTallScreen()) root_->setPositionY(root_->getPositionY() + kTallRise);
    root_->runAction(timeline_.get());
    timeline_->gotoFrameAndPause(0);
    rollButton_->runAction(rollTimeline_.get());
    noDicePanel_->runAction(noDiceTimeline_.get());
    token_->runAction(tokenTimeline_.get());
    // Drawn above the cells it jumps over.
    token_->setLocalZOrder(1);

    // Has to come before the piece and dice counts are shown below, so that full sets already
    // appear as dice.
    convertPieces();
    // The delay puts this after the rest of init(), which still has to fill the shown values that
    // refreshRollState() reads.
    scheduleOnce(
        [this](float) {
            timeline_->gotoFrameAndPlay(0, 75, false);
            refreshRollState();
        },
        0.1f, "open");

    bindButton(helpButton_, kTagHelp);
    bindButton(closeButton_, kTagClose);
    bindButton(rollButton_, kTagRoll);
    bindButton(playButton_, kTagPlay);
    const int pieces = pieceCount();
    piecesLabel_->setString(TextFormatter::numbered("", pieces % kPiecesForDice) + "/12");
    // With sets of 12, 7 pieces give 700 / 12 = 58 percent, as the integer division rounds down.
    // The product is made in 64 bits so that a large count cannot overflow.
    piecesBar_->setPercent(static_cast<float>((static_cast<int64_t>(pieces) * 100) / kPiecesForDice));

    for (std::size_t i = 0; i < dice_.size(); ++i) {
        // The two dice are made once and used again by each roll, hidden in between.
        engine::SkeletonAnimation* die = engine::SkeletonAnimation::create(kDiceSkeleton, kDiceAtlas);
        if (!die) {
            TC_ERROR("%s: the dice cannot be made", kWhat);
            return false;
        }
        die->setAnchorPoint({0.5f, 0.5f});
        die->setScale(0.58f);
        die->setVisible(false);
        diceHolder_->addChild(die, 10);
        dice_[i] = die;
    }
    for (int id : popupLayoutIds) engine::Layout::preload(name(id));
    // Goes first, because it copies the stored counts into the shown ones from which
    // updateBuildPanel() works.
    refresh();
    updateBuildPanel(kBoardStatusEnter);
    // refreshRollState() decides by visibility. Left visible, the roll button would count as
    // already there and get no entrance.
    rollButton_->setVisible(false);
    noDicePanel_->setVisible(false);
    noDiceTimeline_->gotoFrameAndPause(0);
    rollTimeline_->gotoFrameAndPause(0);
    // A finished round stays finished until its prize is paid, so a board that was left without a
    // collect offers its panel again.
    if (boardComplete()) showBoardComplete();
    updateCountdown();
    schedule([this](float) { updateCountdown(); }, 1.0f, "countdown");
    return true;
}

// The scheduled callbacks capture this, so none may fire once the members are gone.
DiceBoardLayer::~DiceBoardLayer() { unscheduleAllCallbacks(); }

// --- drawing

void DiceBoardLayer::refresh() {
    // During a walk, a build or a collect the shown values trail the stored ones on purpose.
    // Copying the store now would put the token on its goal before its steps were seen.
    if (!walking_ && !building_ && !collecting_) {
        shownCell_ = tokenCell();
        shownCash_ = cashCount();
        shownExtra_ = extraCoins();
        shownBuildings_ = buildingsDone();
    }
    setLabelTextById(extraTitle_, kExtraTitleText);
    setLabelTextById(rollText_, kRollText);
    setLabelTextByIdStyled(noDiceLabel_, kNoDiceText, 3);
    setLabelTextById(playText_, kPlayText);
    refreshDiceLabel();
    extraLabel_->setString(plusNumber(shownExtra_));
    cashLabel_->setString(std::to_string(shownCash_));
    for (int i = 0; i < kBuildingCount; ++i) {
        // With 2 buildings shown, houses 0 and 1 are visible, and the spots from 2 on are still
        // free.
        buildings_[static_cast<std::size_t>(i)]->setVisible(i < shownBuildings_);
        spots_[static_cast<std::size_t>(i)]->setVisible(i >= shownBuildings_);
    }
    placeToken(shownCell_);
    tokenTimeline_->gotoFrameAndPlay(0, 80, true);
}

// Stopping the actions ends a jump in progress but also the token's timeline, which runs as an
// action itself. It is started again here, as otherwise gotoFrameAndPlay() would have nothing to
// drive.
void DiceBoardLayer::placeToken(int cell) {
    token_->stopAllActions();
    token_->runAction(tokenTimeline_.get());
    token_->setPosition(cells_[static_cast<std::size_t>(cell)]->getPosition());
}

// A roll from 3 dice that wins one back leaves 3 in the store, yet the label reads 2 until it is
// refreshed with walking_ cleared.
void DiceBoardLayer::refreshDiceLabel() {
    // A die that a random reward gave is counted from its flight.
    const int dice = std::max(0, diceCount() - (walking_ && roll_.randomKind == 1 ? 1 : 0));
    diceLabel_->setString(std::to_string(dice));
    diceLabel_->setScale(dice > 9 ? 0.7f : 0.8f);
}

// Adds n to the stored and to the shown cash separately. During a walk the shown amount is behind,
// and setting it to the stored one would give away the steps still to come.
void DiceBoardLayer::addCash(int n) {
    storeCash(static_cast<int64_t>(cashCount()) + n);
    shownCash_ = static_cast<int>(std::clamp<int64_t>(static_cast<int64_t>(shownCash_) + n, 0, INT_MAX));
    cashLabel_->setString(std::to_string(shownCash_));
}

void DiceBoardLayer::addExtraCoins(int n) {
    storeExtraCoins(static_cast<int64_t>(extraCoins()) + n);
    shownExtra_ = extraCoins();
    extraLabel_->setString(plusNumber(shownExtra_));
}

bool DiceBoardLayer::rollButtonShown() const { return rollButton_->isVisible(); }
bool DiceBoardLayer::noDicePanelShown() const { return noDicePanel_->isVisible(); }
bool DiceBoardLayer::buildPanelShown() const { return buildPanel_ && buildPanel_->isVisible(); }

void DiceBoardLayer::animateRollButton(int status) {
    // Drops the step that an earlier call left waiting. The delayed hide of a leave could
    // otherwise fire after a new entrance and take the button away.
    unschedule("roll_button");
    switch (status) {
        case kBoardStatusEnter:
            rollButton_->setVisible(true);
            // The roll's press shrank its label away.
            rollText_->stopAllActions();
            rollText_->setScale(1.0f);
            rollText_->setVisible(true);
            rollTimeline_->gotoFrameAndPlay(0, 25, false);
            // 0.41667 seconds are 25 frames at 60 a second, so the idle loop starts as the
            // entrance 0..25 ends.
            scheduleOnce([this](float) { rollTimeline_->gotoFrameAndPlay(155, 430, true); }, 0.41667f, "roll_button");
            break;
        case kBoardStatusLeave:
            rollTimeline_->gotoFrameAndPlay(75, 100, false);
            scheduleOnce([this](float) { rollButton_->setVisible(false); }, 0.41667f, "roll_button");
            break;
        case kBoardStatusHold: rollTimeline_->gotoFrameAndPause(25); break;
        default: rollTimeline_->gotoFrameAndPlay(155, 430, true); break;
    }
}

void DiceBoardLayer::animateNoDicePanel(int status) {
    // The callback has a name of its own, so panel and roll button can be animated at the same
    // time without cancelling each other.
    unschedule("no_dice_panel");
    switch (status) {
        case kBoardStatusEnter:
            noDicePanel_->setVisible(true);
            noDiceTimeline_->gotoFrameAndPlay(0, 20, false);
            break;
        case kBoardStatusLeave:
            noDiceTimeline_->gotoFrameAndPlay(50, 70, false);
            scheduleOnce([this](float) { noDicePanel_->setVisible(false); }, 0.3333f, "no_dice_panel");
            break;
        case kBoardStatusHold: noDiceTimeline_->gotoFrameAndPause(20); break;
        default: noDiceTimeline_->gotoFrameAndPlay(20, 20, true); break;
    }
}

// Chooses what the bottom row offers. A complete board offers nothing new, no dice bring the
// no-dice panel, and enough cash for the next building sends the roll button away so that the
// build button is the next move. Otherwise the roll button comes in. It works from the shown cash
// and buildings, so it belongs after they have been updated.
void DiceBoardLayer::refreshRollState() {
    if (shownBuildings_ >= kBuildingCount) {
        // The board-complete panel covers the board; there is nothing left to buy or roll for.
        if (rollButtonShown()) animateRollButton(kBoardStatusLeave);
        return;
    }
    if (diceCount() < 1) {
        if (!noDicePanelShown()) animateNoDicePanel(kBoardStatusEnter);
        if (rollButtonShown()) animateRollButton(kBoardStatusLeave);
        return;
    }
    if (noDicePanelShown()) animateNoDicePanel(kBoardStatusLeave);
    // The first return leaves shownBuildings_ below kBuildingCount, which makes it a valid index
    // here.
    const bool canBuild = shownCash_ >= buildCost[shownBuildings_];
    if (rollButtonShown() && canBuild) {
        animateRollButton(kBoardStatusLeave);
    } else if (!rollButtonShown() && !canBuild) {
        animateRollButton(kBoardStatusEnter);
    }
}

// Moves the one build panel to the next free spot, sets price and hint for the shown cash and then
// plays the status. The panel is made at the first call that needs it. If that fails, buildPanel_
// stays null and the next call tries again, which is why other methods test it first.
void DiceBoardLayer::updateBuildPanel(int status) {
    const int f = shownBuildings_;
    // This does not touch the build panel, which hangs in buildingHolder_ and not in a spot.
    for (int i = 0; i < kBuildingCount; ++i)
        if (i != f) spots_[static_cast<std::size_t>(i)]->removeAllChildren();
    if (f >= kBuildingCount) {
        // A complete board offers no building.
        if (buildPanel_) buildPanel_->setVisible(false);
        return;
    }
    const std::string panelName = name(kBuildPanelNameId);
    if (!buildPanel_) {
        engine::Ref<engine::Timeline> timeline;
        engine::Node* panel = playLayout(kBuildPanelLayoutId, 0, 0, &timeline);
        engine::Node* info = panel ? engine::Layout::child(panel, name(kBuildInfoId)) : nullptr;
        engine::Text* label = info ? engine::Layout::child<engine::Text>(info, name(kBuildLabelId)) : nullptr;
        engine::Text* cost = info ? engine::Layout::child<engine::Text>(info, name(kCostLabelId)) : nullptr;
        engine::Button* button = panel ? engine::Layout::child<engine::Button>(panel, name(kBuildButtonId)) : nullptr;
        // The members are set only when all parts were found, so a buildPanel_ that is not null
        // promises a usable timeline, cost label and button.
        if (!label || !cost || !button) {
            TC_WARN("%s: the build panel cannot be made", kWhat);
            return;
        }
        buildingHolder_->addChild(panel, 1, panelName);
        buildPanel_ = panel;
        buildTimeline_ = timeline;
        costLabel_ = cost;
        buildButton_ = button;
        setLabelTextById(label, kBuildText);
        bindButton(buildButton_, kTagBuild);
    }
    buildPanel_->setPosition(spots_[static_cast<std::size_t>(f)]->getPosition() + engine::Vec2(0, 20));
    const int price = buildCost[f];
    costLabel_->setString(std::to_string(price));
    const std::string hintName = name(kHintId);
    // The same comparison as in build(): while the price is red, a press of the build button does
    // nothing.
    if (shownCash_ < price) {
        buildPanel_->removeChildByName(hintName);
        costLabel_->setTextColor(engine::Color4B(255, 0, 0, 255));
    } else {
        costLabel_->setTextColor(engine::Color4B(194, 114, 218, 255));
        // The name keeps repeated calls from stacking one hint on another.
        if (!buildPanel_->getChildByName(hintName)) {
            if (engine::SkeletonAnimation* hint = engine::SkeletonAnimation::create(kHintSkeleton, kHintAtlas)) {
                hint->setAnimation(0, "animation", true);
                hint->setPosition({0, 139});
                buildPanel_->addChild(hint, 0, hintName);
            }
        }
    }
    // Looked up again because the lines above may have added or removed it, or failed to make it.
    // Null means that there is no hint to switch.
    engine::Node* hint = buildPanel_->getChildByName(hintName);
    switch (status) {
        case kBoardStatusEnter:
            buildPanel_->setVisible(true);
            buildTimeline_->gotoFrameAndPlay(0, 15, false);
            if (hint) hint->setVisible(true);
            break;
        case kBoardStatusLeave:
            buildTimeline_->gotoFrameAndPlay(15, 30, false);
            if (hint) hint->setVisible(false);
            break;
        case kBoardStatusHold:
            buildTimeline_->gotoFrameAndPause(15);
            if (hint) hint->setVisible(true);
            break;
        default: break;
    }
}

// Shows 0 outside the window: an end time 5 seconds ago gives d = -5, and the label gets the text
// for 0. The cast to int is reached only by values within the window.
void DiceBoardLayer::updateCountdown() {
    const int64_t d = static_cast<int64_t>(cachedEndTime(endTime, kEndTimeKey)) - secondsNow();
    countdown_->setString(formatCountdown(d >= 0 && d <= kWindowSeconds ? static_cast<int>(d) : 0));
}

// --- presses

void DiceBoardLayer::onButtonTouch(engine::Widget* sender, engine::TouchEventType type) {
    if (!sender) return;
    if (type == engine::TouchEventType::Began) {
        sender->setColor(engine::Color3B::grey(180));
        return;
    }
    if (type != engine::TouchEventType::Ended && type != engine::TouchEventType::Cancelled) return;
    sender->setColor(engine::Color3B::white());
    // Both kinds of release give the button its colour back, but only Ended acts. closing_ stops
    // presses while the exit plays.
    if (type != engine::TouchEventType::Ended || closing_) return;
    playSoundEffect("aad_far_if");
    switch (sender->getTag()) {
        case kTagHelp:
            // With a page already there the press does nothing more. openHelp is a hook, and when
            // it is unset or returns false the press is only logged.
            if (!getChildByName(name(kHelpNameId)) && !(openHelp && openHelp(*this)))
                TC_INFO("%s: the help is not built yet", kWhat);
            break;
        case kTagClose: close(); break;
        case kTagRoll: roll(); break;
        case kTagPlay: MainMapScene::showLayer(kLayerLevelStart); break;
        case kTagBuild: build(); break;
        case kTagCollect: collect(); break;
        default: break;
    }
}

void DiceBoardLayer::close() {
    // What a press decided is already stored; its showing is not cut short.
    if (walking_ || building_ || collecting_ || rewardOpen_) return;
    // Set after the guard, so a refused close leaves the buttons working.
    closing_ = true;
    timeline_->gotoFrameAndPlay(200, 247, false);
    if (noDicePanelShown()) animateNoDicePanel(kBoardStatusLeave);
    if (rollButtonShown()) animateRollButton(kBoardStatusLeave);
    closeChainPopupAfter(this, kCloseSeconds);
}

// Shows nothing until decideRoll() has stored the outcome, and stops if no die is left. The
// boardComplete() test keeps dice from being spent on a finished round whose prize still waits.
void DiceBoardLayer::roll() {
    if (walking_ || building_ || collecting_ || rewardOpen_ || boardComplete()) return;
    claims_.clear();
    if (!decideRoll(roll_, &claims_)) return;
    // Has to be set before refreshDiceLabel(), which holds back a die just won only while this is
    // true.
    walking_ = true;
    step_ = 0;
    // The steps of the dice alone; those of the flight wait for showPlane(). With the faces 3 and
    // 5 and an end on the plane cell, path has 8 + kPlaneSteps entries and stepsLeft_ starts at 8.
    stepsLeft_ = static_cast<int>(roll_.path.size()) - (roll_.plane ? kPlaneSteps : 0);
    for (auto& claim : claims_) addChild(claim.get());
    refreshDiceLabel();
    playSoundEffect("aad_bre_procedure");
    updateBuildPanel(kBoardStatusLeave);

    rollTimeline_->gotoFrameAndPause(25);
    // land() enables the button again.
    rollButton_->setEnabled(false);
    rollButton_->setColor(engine::Color3B::grey(160));
    rollButton_->runAction(engine::Sequence::create({
        engine::ScaleTo::create(0.1f, 0.8f),
        engine::CallFunc::create([this] { rollButton_->setColor(engine::Color3B::white()); }),
        engine::ScaleTo::create(0.1f, 1.0f),
        engine::CallFunc::create([this] {
            diceLabel_->setScale(1.5f);
            diceLabel_->runAction(engine::Sequence::create({engine::ScaleTo::create(0.18f, 1.9f),
                                                             engine::DelayTime::create(0.02f),
                                                             engine::ScaleTo::create(0.18f, 1.5f)}));
            if (rollButtonShown()) {
                rollText_->setScale(1.0f);
                rollText_->runAction(engine::Sequence::create(
                    {engine::ScaleTo::create(0.18f, 1.22f), engine::ScaleTo::create(0.2f, 0.1f), engine::Hide::create()}));
            }
            addParticleEffect(rollButton_, "array/bbe_boo_reasonable.plist", {244.36f, 16.07f}, {0.5f, 0.5f}, 1.0f);
            addParticleEffect(rollButton_, "array/bbe_cor_understand.plist", {244.36f, 16.07f}, {0.5f, 0.5f}, 1.0f);
        }),
        engine::DelayTime::create(0.5f),
        engine::CallFunc::create([this] { rollTimeline_->gotoFrameAndPlay(155, 430, true); }),
    }));

    engine::SkeletonAnimation* one = dice_[0];
    engine::SkeletonAnimation* two = dice_[1];
    one->setPosition({static_cast<float>(roll_.dieOneX), static_cast<float>(roll_.dieOneY)});
    two->setPosition({static_cast<float>(roll_.dieTwoX), static_cast<float>(roll_.dieTwoY)});
    // The fade-out of the previous roll may still be running on the dice and would hide them
    // during the new throw.
    for (engine::SkeletonAnimation* die : dice_) {
        die->stopAllActions();
        die->setVisible(false);
    }
    one->setAnimation(0, TextFormatter::numbered("dice_throw", roll_.faceA), false);
    one->setOpacity(0);
    one->runAction(engine::Sequence::create({engine::Show::create(), engine::FadeIn::create(0.01f),
                                             engine::DelayTime::create(2.3f), engine::FadeOut::create(0.5f),
                                             engine::Hide::create()}));
    const int faceB = roll_.faceB;
    two->setOpacity(0);
    // This sequence drives the game and not just the picture: its walk() call, 0.04 + 0.01 + 1.3 =
    // 1.35 seconds in, sets the token going. Stopped before that, the board would keep walking_
    // set and the roll button disabled.
    two->runAction(engine::Sequence::create({
        engine::DelayTime::create(0.04f),
        engine::Show::create(),
        engine::FadeIn::create(0.01f),
        engine::CallFunc::create([two, faceB] { two->setAnimation(0, TextFormatter::numbered("dice_throw", faceB), false); }),
        engine::DelayTime::create(1.3f),
        engine::CallFunc::create([this] { walk(); }),
        engine::DelayTime::create(1.0f),
        engine::FadeOut::create(0.5f),
        engine::Hide::create(),
    }));
}

// Takes one step and is called again from the end of the jump until the current leg has no steps
// left. Then it goes to the flight, which starts a second leg, or to land(). step_ runs on over
// both legs, while stepsLeft_ counts only the present one.
void DiceBoardLayer::walk() {
    if (stepsLeft_ >= 1 && step_ < roll_.path.size()) {
        // Each jump starts exactly from the cell that is shown, with the token's idle timeline
        // held at frame 0 until land() starts it again.
        token_->setPosition(cells_[static_cast<std::size_t>(shownCell_)]->getPosition());
        tokenTimeline_->gotoFrameAndPause(0);
        playSoundEffect("aad_uml_opaque");
        // Read before step_ moves on and captured by value, because the callback runs when step_
        // already points to the next entry.
        const int next = roll_.path[step_];
        const int cash = roll_.stepCash[step_];
        --stepsLeft_;
        ++step_;
        token_->runAction(engine::Sequence::create({
            engine::JumpTo::create(kStepSeconds, cells_[static_cast<std::size_t>(next)]->getPosition(), 25, 1),
            engine::CallFunc::create([this, next, cash] {
                shownCell_ = next;
                // Only the shown cash grows. decideRoll() has stored the total, so addCash() here
                // would pay the step twice.
                shownCash_ = static_cast<int>(std::min<int64_t>(static_cast<int64_t>(shownCash_) + cash, INT_MAX));
                cashLabel_->setString(std::to_string(shownCash_));
                if (engine::Node* popup = playLayout(kCashPopupLayoutId, 0, 60)) {
                    if (engine::Text* label = textOf(popup)) label->setString(plusNumber(cash));
                    popup->setPosition(cells_[static_cast<std::size_t>(next)]->getPosition() + engine::Vec2(0, 25));
                    holder_->addChild(popup);
                    runAfterDelay(popup, [popup] { popup->removeFromParent(); }, 1.0f);
                }
                walk();
            }),
        }));
        return;
    }
    // The test of step_ lets the flight happen once: after the second leg step_ equals the path's
    // length, and the walk goes on to land().
    if (shownCell_ == kPlaneCell && roll_.plane && step_ < roll_.path.size()) {
        showPlane();
        return;
    }
    land();
}

// The plane is mere decoration. If its layout cannot be used, the timed callback still starts the
// second leg and the roll comes to its end.
void DiceBoardLayer::showPlane() {
    engine::Node* plane = playLayout(kPlaneLayoutId, 0, 131);
    if (plane) {
        plane->setPosition(tallOr(360, 720, 640));
        addChild(plane, 1);
    }
    playSoundEffect("aad_gra_no");
    scheduleOnce([](float) { playSoundEffect("aad_sib_september"); }, 1.5667f, "plane_sound");
    scheduleOnce(
        [this, plane](float) {
            stepsLeft_ = kPlaneSteps;
            if (plane) plane->removeFromParent();
            walk();
        },
        kPlaneWalkSeconds, "plane_walk");
}

void DiceBoardLayer::land() {
    walking_ = false;
    rollButton_->setEnabled(true);
    tokenTimeline_->gotoFrameAndPlay(0, 80, true);
    const int cell = roll_.landing;
    showLanding(cell);
    // The end of showRandomReward() refreshes the build panel and the roll row itself. Doing it
    // here as well would bring them in before the prize has been shown.
    if (cell == 3 || cell == 14) return;
    if (cell == 12) {
        if (openGiftBox && openGiftBox(*this)) {
            // Holds back roll, build and close while the box is open; afterReward() clears it.
            rewardOpen_ = true;
        } else {
            TC_INFO("%s: the gift box is not built yet", kWhat);
        }
    }
    updateBuildPanel(kBoardStatusEnter);
    refreshRollState();
}

void DiceBoardLayer::showLanding(int cell) {
    if (cell == 0) {
        // The stored cash already contains kCashCellReward, so copying it is enough and nothing is
        // added.
        shownCash_ = cashCount();
        cashLabel_->setString(std::to_string(shownCash_));
        if (engine::Node* effect = playLayout(kCashEffectLayoutId, 0, 75)) {
            cells_[0]->addChild(effect);
            runAfterDelay(effect, [effect] { effect->removeFromParent(); }, 1.25f);
        }
    }
    if (cell == 3 || cell == 14) {
        rewardOpen_ = true;
        showRandomReward();
    }
    CellPrize prize{};
    if (cellPrize(cell, prize)) {
        // Holds at most the one claim that decideRoll() made. If it is empty, nothing flies.
        for (auto& claim : claims_) {
            if (prize.item == kItemCoins) {
                CoinWallet::flyClaimedCoins(this, flyOrigin(cell), counterPoint(), claim.get());
            } else {
                playSoundEffect("aad_par_edge");
                ItemInventory::flyClaimedToCounter(prize.item, this, prize.count, flyOrigin(cell), counterPoint(), 1.0f,
                                                   claim.get());
            }
        }
    }
    // The flights have been given their claim; emptying the list keeps a later landing from flying
    // it again.
    claims_.clear();
}

void DiceBoardLayer::showRandomReward() {
    const int kind = roll_.randomKind;
    engine::Ref<engine::Timeline> timeline;
    engine::Node* panel = playLayout(kRandomRewardLayoutId, 0, 40, &timeline);
    engine::Node* dim = panel ? engine::Layout::child(panel, name(kDimId)) : nullptr;
    engine::Node* inner = panel ? engine::Layout::child(panel, name(kPanelId)) : nullptr;
    engine::Text* title = inner ? engine::Layout::child<engine::Text>(inner, name(kTitleId)) : nullptr;
    engine::Node* flying = inner ? engine::Layout::child(inner, name(kFlyingHolderId)) : nullptr;
    engine::Text* value = inner ? engine::Layout::child<engine::Text>(inner, "valueLabel") : nullptr;
    bool found = dim && title && flying && value;
    // Checks the parts of all three kinds and leaves only the marker and image of the drawn kind
    // visible. The first missing part ends the loop.
    for (int k = 0; found && k < 3; ++k) {
        engine::Node* marker = engine::Layout::child(inner, name(kMarkerIds[k]));
        engine::Node* image = engine::Layout::child(flying, TextFormatter::numbered("Image", k + 1));
        found = marker && image;
        if (!found) break;
        marker->setVisible(k == kind);
        image->setVisible(k == kind);
        if (k == 2 && kind == 2)
            if (engine::Text* t = textOf(marker)) t->setString("+5000");
    }
    // What it gives is stored; the panel shows it.
    auto settle = [this] {
        // Shared by the normal end and the failed layout. Without it on either way, rewardOpen_
        // would stay set and block roll, build and close. The flag falls first, and then the shown
        // values are copied and the panels follow them.
        rewardOpen_ = false;
        refresh();
        updateBuildPanel(kBoardStatusEnter);
        refreshRollState();
    };
    if (!found) {
        TC_WARN("%s: the random reward panel cannot be made", kWhat);
        settle();
        return;
    }
    if (isTallScreen()) panel->setPositionY(kTallRise);
    addChild(panel, kPopupZ, kRandomRewardName);
    random_ = panel;
    const engine::Size size = dim->getContentSize();
    dim->addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, kDimAlpha), size.width, size.height));
    playSoundEffect("aad_sea_son");
    setLabelTextById(title, kRandomTitleText + kind);
    // These repeat the amounts of decideRoll() as text, as does the marker's "+5000" above. A
    // change there has to be made here too.
    value->setString(kind == 0 ? "8000" : kind == 1 ? "+1" : "+5000");
    flying->setVisible(false);
    // The target is relative to the panel, which rises by 80 on a tall screen. The top bar rises
    // by 160 in all, so its targets gain 80, while the bottom bar stays where it was and the dice
    // target drops from -500 to -580.
    const engine::Vec2 target = kind == 0 ? tallOr(-67, 555, 475) : kind == 1 ? tallOr(213.42f, -580, -500)
                                                                                 : tallOr(186, 670.04f, 590.04f);
    engine::Timeline* t = timeline.get();
    flying->runAction(engine::Sequence::create({
        engine::DelayTime::create(1.0f),
        engine::Show::create(),
        engine::CallFunc::create([] { playSoundEffect("aad_gac_mobile"); }),
        engine::Spawn::create({engine::MoveTo::create(0.8f, target), engine::ScaleTo::create(0.8f, 0.5f)}),
        engine::Hide::create(),
        engine::CallFunc::create([this, kind] {
            playSoundEffect("aad_sig_toilet");
            // Of the three kinds only cash can make the next building affordable, so only it
            // updates the build panel and the roll row before the panel closes.
            if (kind == 0) {
                shownCash_ = cashCount();
                cashLabel_->setString(std::to_string(shownCash_));
                updateBuildPanel(kBoardStatusEnter);
                refreshRollState();
            }
            refreshDiceLabel();
            shownExtra_ = extraCoins();
            extraLabel_->setString(plusNumber(shownExtra_));
        }),
        engine::DelayTime::create(0.5f),
        engine::CallFunc::create([t] { t->gotoFrameAndPlay(182, 204, false); }),
        engine::DelayTime::create(0.36667f),
        engine::CallFunc::create([this, panel, settle] {
            // Runs 0.36667 seconds after the closing frames 182..204 began, which is 22 frames at
            // 60 a second. Removing the panel comes last, because this callback belongs to an
            // action running inside it.
            random_ = nullptr;
            settle();
            panel->removeFromParent();
        }),
    }));
}

// The shown cash is tested here and the stored cash in decideBuild(), so a player cannot buy with
// an amount that is not on the screen yet. After the purchase three timers, all counted from the
// press, play it: the construction, the house and the reward, the last two each kBuildStandSeconds
// after the one before.
void DiceBoardLayer::build() {
    if (walking_ || building_ || collecting_ || rewardOpen_) return;
    const int f = shownBuildings_;
    if (f >= kBuildingCount || shownCash_ < buildCost[f]) return;
    buildReward_ = DiceBoardBuildReward{};
    if (!decideBuild(&buildReward_)) return;
    building_ = true;
    for (auto* claim : {buildReward_.coins.get(), buildReward_.boosterClaim.get(), buildReward_.die.get()})
        if (claim) addChild(claim);
    updateBuildPanel(kBoardStatusLeave);
    if (buildPanel_) buildPanel_->removeChildByName(name(kHintId));
    // decideBuild() has already taken the price from the stored cash.
    shownCash_ = cashCount();
    cashLabel_->setString(std::to_string(shownCash_));
    engine::Node* spot = spots_[static_cast<std::size_t>(f)];
    scheduleOnce(
        [this, spot](float) {
            playSoundEffect("aad_nob_invent");
            spot->setVisible(false);
            if (engine::Node* effect = playLayout(kConstructionLayoutId, 0, 210)) {
                effect->setPosition(spot->getPosition());
                buildingHolder_->addChild(effect, 0, kConstructionName);
            }
        },
        kBuildShowSeconds, "build_show");
    scheduleOnce(
        [this, f](float) {
            buildingHolder_->removeChildByName(kConstructionName);
            engine::Node* house = buildings_[static_cast<std::size_t>(f)];
            house->setVisible(true);
            house->setScale(0.0f);
            house->setOpacity(0);
            house->runAction(engine::FadeIn::create(0.5f));
            // Stretches and settles the house in 0.3 + 0.2 + 0.1 + 0.1 = 0.7 seconds, while the
            // separate fade is done after 0.5.
            house->runAction(engine::Sequence::create({engine::ScaleTo::create(0.3f, 1.0f, 1.5f),
                                                        engine::ScaleTo::create(0.2f, 1.1f, 0.8f),
                                                        engine::ScaleTo::create(0.1f, 1.0f, 1.05f),
                                                        engine::ScaleTo::create(0.1f, 1.0f, 1.0f)}));
            // The stored count rose at the press; the shown one follows only now that the house is
            // visible.
            shownBuildings_ = f + 1;
            playSoundEffect("aad_bb_rail");
        },
        kBuildShowSeconds + kBuildStandSeconds, "build_stand");
    scheduleOnce(
        [this](float) {
            // Cleared before afterReward(), whose refresh() copies the stored counts only when no
            // showing is running.
            building_ = false;
            DiceBoardBuildReward reward = std::move(buildReward_);
            buildReward_ = DiceBoardBuildReward{};
            if (openBuildReward && openBuildReward(*this, reward)) {
                rewardOpen_ = true;
                return;
            }
            TC_INFO("%s: the three-item reward is not built yet; it is credited at once", kWhat);
            // No popup has taken the reward, so the three claims are settled here and the board is
            // released at once.
            for (auto* claim : {reward.coins.get(), reward.boosterClaim.get(), reward.die.get()})
                if (claim) claim->settle();
            afterReward();
        },
        kBuildShowSeconds + 2 * kBuildStandSeconds, "build_reward");
}

void DiceBoardLayer::afterReward() {
    rewardOpen_ = false;
    // Comes before refresh(): if the panel cannot be made, the prize is paid and a new round
    // begins, and the lines below then draw that new round instead of the finished one.
    if (buildingsDone() > kBuildingCount - 1) showBoardComplete();
    refresh();
    updateBuildPanel(kBoardStatusEnter);
    noDiceTimeline_->gotoFrameAndPause(0);
    rollTimeline_->gotoFrameAndPause(0);
    refreshRollState();
}

void DiceBoardLayer::showBoardComplete() {
    // Set exactly while a panel is up, so a repeated call neither adds a second one nor plays the
    // sound again.
    if (complete_) return;
    playSoundEffect("aad_mem_relax");
    engine::Ref<engine::Timeline> timeline;
    engine::Node* panel = playLayout(kCompleteLayoutId, 0, 40, &timeline);
    using engine::Layout;
    engine::Node* dim = panel ? Layout::child(panel, name(kDimId)) : nullptr;
    engine::Node* inner = panel ? Layout::child(panel, name(kPanelId)) : nullptr;
    engine::Button* collect = inner ? Layout::child<engine::Button>(inner, name(kCollectButtonId)) : nullptr;
    engine::Node* picture = inner ? Layout::child(inner, name(kPictureTitleId)) : nullptr;
    engine::Text* title = inner ? Layout::child<engine::Text>(inner, name(kTextTitleId)) : nullptr;
    engine::Text* body = inner ? Layout::child<engine::Text>(inner, name(kMessageId)) : nullptr;
    engine::Text* label = collect ? Layout::child<engine::Text>(collect, name(kCollectLabelId)) : nullptr;
    engine::Node* prizeHolder = inner ? Layout::child(inner, name(kPrizeHolderId)) : nullptr;
    engine::Text* prize = prizeHolder ? Layout::child<engine::Text>(prizeHolder, name(kPrizeLabelId)) : nullptr;
    if (!dim || !collect || !picture || !title || !body || !label || !prize) {
        // Without the panel the prize is still the player's: it is paid as a collect would.
        TC_ERROR("%s: the board-complete panel cannot be made; its prize is paid at once", kWhat);
        RewardJournal::settle(RewardJournal::claim(kItemCoins, extraCoins() + kBoardPrize));
        startRound();
        return;
    }
    if (isTallScreen()) panel->setPositionY(kTallRise);
    addChild(panel, kPopupZ, kCompleteName);
    const engine::Size size = dim->getContentSize();
    dim->addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, kDimAlpha), size.width, size.height));
    bindButton(collect, kTagCollect);
    setLabelTextById(title, kCompleteTitleText);
    setLabelTextByIdStyled(body, kCompleteBodyText, 2);
    setLabelTextById(label, kCollectText);
    // Language index 0 has its title as a picture, the others as text, as on the help page.
    const bool first = currentLanguageIndex() == 0;
    picture->setVisible(first);
    title->setVisible(!first);
    addParticleEffect(prizeHolder, "array/bbe_bed_guard.plist", {160, -70}, {0.5f, 0.5f}, 1.0f);
    // The same sum that collect() pays; both have to change together.
    prize->setString(std::to_string(static_cast<int64_t>(extraCoins()) + kBoardPrize));
    complete_ = panel;
    completeTimeline_ = timeline;
    collectButton_ = collect;
    prizeLabel_ = prize;
    if (rollButtonShown()) animateRollButton(kBoardStatusLeave);
}

void DiceBoardLayer::collect() {
    // Together these keep the prize to one payment. collecting_ stops a second press while the
    // panel closes, and startRound() resets the building count on which boardComplete() depends.
    if (collecting_ || !complete_ || !boardComplete()) return;
    collecting_ = true;
    const int64_t prize = static_cast<int64_t>(extraCoins()) + kBoardPrize;
    // Has to be claimed before startRound(), which sets the extra coins to 0; a sum read after it
    // would be kBoardPrize alone. The sum is cut to INT_MAX because the claim takes an int.
    PendingRewardNode* claim = PendingRewardNode::create(kItemCoins, static_cast<int>(std::min<int64_t>(prize, INT_MAX)));
    startRound();
    TC_INFO("%s: the board pays %lld coins and starts again", kWhat, static_cast<long long>(prize));
    // The parent is preferred, so that the flight is not tied to this layer's own tree.
    engine::Node* scene = getParent() ? getParent() : this;
    CoinWallet::flyClaimedCoins(scene, tallOr(360, 720, 640), counterPoint(), claim);
    collectButton_->setEnabled(false);
    completeTimeline_->gotoFrameAndPlay(262, 284, false);
    scheduleOnce(
        [this](float) {
            if (MessagePopupLayer* message =
                    MessagePopupLayer::create(kMessageLayout, kMessageTitleText, kMessageBodyText, kPlayText, 2)) {
                addChild(message, 10);
            } else {
                TC_WARN("%s: the message popup cannot be made", kWhat);
            }
            // Cleared before refresh(), which would otherwise keep showing the counts of the
            // finished round.
            collecting_ = false;
            if (complete_) complete_->removeFromParent();
            // Left set, this would make showBoardComplete() return at once when the next round is
            // finished.
            complete_ = nullptr;
            collectButton_ = nullptr;
            prizeLabel_ = nullptr;
            refresh();
            updateBuildPanel(kBoardStatusEnter);
            // Hidden first so that refreshRollState() plays the entrance for the new round.
            rollButton_->setVisible(false);
            noDiceTimeline_->gotoFrameAndPause(0);
            rollTimeline_->gotoFrameAndPause(0);
            refreshRollState();
            // The old timer goes before the new one of the same name is set, so that one countdown
            // runs.
            unschedule("countdown");
            updateCountdown();
            schedule([this](float) { updateCountdown(); }, 1.0f, "countdown");
            removeChildByName(name(kTipNameId));
        },
        0.3333f, "collect");
}

// --- the entries

void registerDiceBoardLayer() {
    // After a level only (the chain's own gate for this step); one board is ever open.
    addPopupChainStep({.order = DiceBoardLayer::kChainStep,
                       .due = [] { return DiceBoardLayer::shouldAutoShow(); },
                       .show = [](MainMapScene& map) {
                           const bool shown = showChainLayer(
                               map, []() -> engine::Node* { return DiceBoardLayer::create(); }, DiceBoardLayer::kNodeName,
                               "dice board");
                           // Stamped only when the board was really shown. A failed attempt leaves
                           // the old stamp, so it does not count as a showing.
                           if (shown) DiceBoardLayer::markShown();
                           return shown;
                       }});
}
