// The dream-dash board screen: the track, the token, the dealt items, the money bar and the roll.
// A roll is decided and stored in its press (dice, token cell, every step's money, the landing's
// reward through the journal, the stage and the board's end); the walk and the flights only show it.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/actions.h"
#include "engine/effects.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "engine/notification_center.h"
#include "engine/settings_store.h"
#include "game/dice_events/dream_dash_board.h"
#include "game/dice_events/dream_dash_help_layer.h"
#include "game/dice_events/dream_dash_sale_layer.h"
#include "game/inventory/coin_wallet.h"
#include "game/inventory/item_inventory.h"
#include "game/map/main_map_scene.h"
#include "game/map/map_popups.h"
#include "game/services/display_helpers.h"
#include "game/services/game_clock.h"
#include "game/services/label_setters.h"
#include "game/services/reward_journal.h"
#include "game/services/text_formatter.h"
#include "game/services/text_service.h"
#include "game/services/utility_helpers.h"

namespace {

using B = DreamDashBoard;
constexpr const char* kWhat = "dream-dash board";

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }
// The layout's children are looked up by strings from the name table, so the ids below must match
// the names used in the layout.
std::string name(int id) { return getNameTableString(id); }

// Name ids of the layout's parts.
constexpr int kPanelId = 287;
constexpr int kHeaderId = 288;
constexpr int kTitleId = 289;
constexpr int kPrizeId = 290;
constexpr int kGoldRowId = 291;
constexpr int kGoldLabelId = 292;
constexpr int kCountdownRowId = 293;
constexpr int kCountdownId = 294;
constexpr int kCloseRowId = 295;
constexpr int kCloseId = 296;
constexpr int kOfferId = 297;
constexpr int kOfferLabelId = 298;
constexpr int kRollId = 299;
constexpr int kDiceIconId = 300;
constexpr int kDiceRowId = 301;
constexpr int kDiceLabelId = 302;
constexpr int kBubbleId = 303;
constexpr int kBubbleLabelId = 304;
constexpr int kNoDiceId = 305;
constexpr int kPlayId = 306;
constexpr int kNoDiceLabelId = 307;
constexpr int kPlayLabelId = 308;
constexpr int kPieceBarId = 309;
constexpr int kPieceLabelId = 310;
constexpr int kHelpId = 311;
constexpr int kMoneyPanelId = 312;
constexpr int kMoneyBarId = 313;
constexpr int kGlowId = 314;
constexpr int kTokenId = 315;
constexpr int kMoneyLabelId = 317;
constexpr int kItemsId = 316;
constexpr int kPicturesId = 318;
constexpr int kMapsId = 319;
constexpr int kNumberLabelId = 320;
constexpr int kHintPanelId = 321;
constexpr int kHintInnerId = 322;
constexpr int kHintLabelId = 323;
constexpr int kTipId = 326;
constexpr int kTipButton1Id = 327;
constexpr int kTipButton2Id = 328;
constexpr int kBannerId = 335;
constexpr int kShineHolderId = 373;
constexpr int kGiftHiddenId = 37;

// Texts.
constexpr int kTitleText = 566;
constexpr int kOfferText = 550;
constexpr int kNoDiceText = 301;
constexpr int kPlayText = 302;
constexpr int kHintText = 551;
constexpr int kBubbleText = 300;

// The board's timeline.
constexpr int kShowTo = 70;
// These frames play once, on the first press of the roll button, while kGuideKey is still unset.
constexpr int kGuideFrom = 100;
constexpr int kGuideTo = 160;
constexpr int kCloseFrom = 335;
constexpr int kCloseTo = 360;

// On a tall screen init moves the whole layer up by this much. Parts that should keep their screen
// height are moved down by the same amount, such as the roll button, the no-dice panel and the
// offer button; the close row and the help button get the rise a second time.
constexpr float kTallRise = 80.0f;
constexpr engine::Vec2 kRollPos{253.7f, -605.0f};
constexpr engine::Vec2 kNoDicePos{195.05f, -497.35f};
// Subtracted from the table positions below before a node gets them, since the nodes' parents
// count from another zero point. Token cell 0 at (241.42, 918.25) becomes (-118.58, 278.25).
constexpr engine::Vec2 kOrigin{360.0f, 640.0f};
constexpr engine::Vec2 kItemLift{0.0f, 10.0f};
constexpr float kItemScale = 0.5f;

// Indexed by token cell, 0 to 29, in walking order. Item positions use cell ids 1 to 30 instead:
// token cell 1 is id 1, and token cell 0 is id 30, whose entry is the last one in kItemPos.
constexpr engine::Vec2 kArrowPos[B::kCellCount] = {
    {241.42f, 918.25f}, {295.45f, 881.34f}, {348.81f, 923.14f}, {400.06f, 884.23f}, {453.42f, 843.32f},
    {503.89f, 803.74f}, {555.03f, 763.49f}, {606.61f, 725.69f}, {555.02f, 679.22f}, {606.38f, 636.53f},
    {659.08f, 598.51f}, {608.27f, 551.82f}, {557.79f, 507.35f}, {506.87f, 463.55f}, {454.17f, 421.3f},
    {401.47f, 459.32f}, {349.66f, 415.52f}, {299.19f, 372.38f}, {245.38f, 413.74f}, {194.02f, 453.54f},
    {144.88f, 494.45f}, {191.46f, 541.8f},  {143.21f, 577.15f}, {90.29f, 618.28f},  {138.98f, 662.97f},
    {88.51f, 699.21f},  {140.32f, 745.68f}, {90.96f, 790.15f},  {139.88f, 832.84f}, {190.13f, 876.2f}};
// By cell id - 1 (cell 0 has id 30).
constexpr engine::Vec2 kItemPos[B::kCellCount] = {
    {294.26f, 812.14f}, {347.55f, 854.48f}, {400.03f, 815.84f}, {452.6f, 776.48f},  {502.82f, 736.12f},
    {554.04f, 695.01f}, {607.37f, 654.15f}, {553.79f, 610.78f}, {605.37f, 568.42f}, {658.19f, 527.05f},
    {607.85f, 483.19f}, {557.76f, 438.33f}, {506.42f, 392.72f}, {453.59f, 349.61f}, {401.01f, 388.23f},
    {349.42f, 344.12f}, {298.33f, 301.5f},  {245.5f, 344.35f},  {193.67f, 384.47f}, {143.08f, 426.33f},
    {190.93f, 469.44f}, {141.34f, 510.3f},  {89.76f, 549.92f},  {140.6f, 594.03f},  {87.02f, 632.65f},
    {139.1f, 676.5f},   {90.26f, 719.86f},  {141.34f, 764.21f}, {191.18f, 806.57f}, {241.02f, 848.43f}};

// The number of items dealt on each board. It must equal the count of ids in the same row of
// kDealtCells; the shorter rows there are filled up with 0, which is no cell id.
constexpr int kDealt[B::kBoardCount] = {10, 10, 11, 11, 12};
constexpr int kDealtCells[B::kBoardCount][12] = {
    {2, 6, 9, 12, 14, 19, 22, 25, 27, 29},        {2, 6, 9, 12, 14, 19, 22, 24, 27, 29},
    {2, 4, 6, 9, 12, 14, 17, 19, 22, 26, 29},     {2, 4, 6, 9, 12, 14, 17, 19, 22, 25, 29},
    {2, 4, 6, 9, 12, 14, 17, 19, 22, 25, 27, 29}};
// These five are in the list for each deal; the rest of the list is filled from kCandidates.
constexpr int kFixedItems[5] = {25, 27, 14, 24, 22};
// Repeated entries raise an item's chance. The index is clamped to 1 to 11 in setUpItems, so entry
// 0 is not drawn.
constexpr int kCandidates[12] = {0, 0, 2, 3, 4, 5, 1, 6, 21, 23, 27, 27};
// Goes to the first ten slots by slot number as long as the first throw has not been made, in
// place of the shuffled list.
constexpr int kFirstLayout[10] = {2, 25, 22, 4, 14, 26, 0, 3, 27, 24};
// Cell ids for the timed gift. None of them occurs in kDealtCells, so the gift gets a cell of its
// own. The draws use a literal 14, which must follow this array's length.
constexpr int kGiftCells[14] = {3, 5, 7, 8, 10, 11, 13, 15, 16, 18, 20, 21, 23, 28};

// The count an item's icon shows.
int iconCount(int item) {
    // More than a picture's label: decideLanding credits these same numbers for coins and money
    // bags, so changing one changes what the player is paid.
    switch (item) {
        case kItemCoins: return 4000;
        case B::kItemCoins2000: return 2000;
        case B::kItemGoldStars: return B::kGoldStarsPerItem;
        case B::kItemBagSmall: return 200;
        case B::kItemBagLarge: return 400;
        default: return 1;
    }
}

// Items that a landing pays as a single piece through the journal and that fly to the counter.
// decideLanding and showLanding both use this test, so the claim made in the press finds its
// matching flight.
bool isBooster(int item) { return (item >= 0 && item <= 6) || item == kItemJackpotFreeDrops; }

}  // namespace

// One set of hooks shared by all boards. A hook may be empty, so the code here tests it before the
// call; where a hook returns a bool, false means that the popup did not come up.
DreamDashBoardPopups& DreamDashBoard::popups() {
    static DreamDashBoardPopups hooks;
    return hooks;
}

// Takes a token cell, 0 to 29; other values are clamped to the nearest end.
engine::Vec2 DreamDashBoard::tokenPosition(int cell) { return kArrowPos[std::clamp(cell, 0, kCellCount - 1)]; }

// Takes a cell id, 1 to 30, not a token cell. Passing a token cell would be one off at cell 0,
// which is clamped to id 1 instead of reading id 30.
engine::Vec2 DreamDashBoard::itemPosition(int cellId) { return kItemPos[std::clamp(cellId, 1, kCellCount) - 1]; }

int DreamDashBoard::dealtCount(int board) { return kDealt[std::clamp(board, 0, kBoardCount - 1)]; }

int DreamDashBoard::dealtCell(int board, int slot) {
    const int b = std::clamp(board, 0, kBoardCount - 1);
    // 0 stands for no cell, which is also what the empty slots in itemCell_ hold.
    return slot >= 0 && slot < kDealt[b] ? kDealtCells[b][slot] : 0;
}

// --- creation

bool DreamDashBoard::findChildren() {
    using engine::Layout;
    panel_ = Layout::child(root_, name(kPanelId));
    closeRow_ = Layout::child(root_, name(kCloseRowId));
    // The remaining lookups start from the panel and the close row, so nothing more can be found
    // without them.
    if (!panel_ || !closeRow_) return false;
    closeButton_ = Layout::child<engine::Button>(closeRow_, name(kCloseId));
    engine::Node* header = Layout::child(panel_, name(kHeaderId));
    if (header) {
        title_ = Layout::child<engine::Text>(header, name(kTitleId));
        prizeLabel_ = Layout::child<engine::Text>(header, name(kPrizeId));
        engine::Node* gold = Layout::child(header, name(kGoldRowId));
        goldStarLabel_ = gold ? Layout::child<engine::Text>(gold, name(kGoldLabelId)) : nullptr;
    }
    engine::Node* countdownRow = Layout::child(panel_, name(kCountdownRowId));
    countdown_ = countdownRow ? Layout::child<engine::Text>(countdownRow, name(kCountdownId)) : nullptr;
    offerButton_ = Layout::child<engine::Button>(panel_, name(kOfferId));
    offerLabel_ = offerButton_ ? Layout::child<engine::Text>(offerButton_, name(kOfferLabelId)) : nullptr;
    rollButton_ = Layout::child<engine::Button>(panel_, name(kRollId));
    if (rollButton_) {
        diceIcon_ = Layout::child(rollButton_, name(kDiceIconId));
        engine::Node* row = Layout::child(rollButton_, name(kDiceRowId));
        diceLabel_ = row ? Layout::child<engine::Text>(row, name(kDiceLabelId)) : nullptr;
        hintBubble_ = Layout::child(rollButton_, name(kBubbleId));
        hintBubbleLabel_ = hintBubble_ ? Layout::child<engine::Text>(hintBubble_, name(kBubbleLabelId)) : nullptr;
    }
    noDicePanel_ = Layout::child(panel_, name(kNoDiceId));
    if (noDicePanel_) {
        playButton_ = Layout::child<engine::Button>(noDicePanel_, name(kPlayId));
        playLabel_ = playButton_ ? Layout::child<engine::Text>(playButton_, name(kPlayLabelId)) : nullptr;
        noDiceLabel_ = Layout::child<engine::Text>(noDicePanel_, name(kNoDiceLabelId));
        pieceBar_ = Layout::child<engine::LoadingBar>(noDicePanel_, name(kPieceBarId));
        pieceLabel_ = Layout::child<engine::Text>(noDicePanel_, name(kPieceLabelId));
    }
    helpButton_ = Layout::child<engine::Button>(panel_, name(kHelpId));
    moneyPanel_ = Layout::child(panel_, name(kMoneyPanelId));
    // Collects the result for the parts found in loops; the single members are tested together in
    // the return below.
    bool found = moneyPanel_ != nullptr;
    if (moneyPanel_) {
        moneyBar_ = Layout::child<engine::LoadingBar>(moneyPanel_, name(kMoneyBarId));
        moneyGlow_ = Layout::child(moneyPanel_, name(kGlowId));
        for (int s = 1; s <= 3; ++s) {
            engine::Node* mark = Layout::child(moneyPanel_, TextFormatter::numbered("gold_item_", s));
            engine::Text* label = mark ? Layout::child<engine::Text>(mark, name(kNumberLabelId)) : nullptr;
            stageLabels_[static_cast<std::size_t>(s - 1)] = label;
            found = found && label;
        }
    }
    token_ = Layout::child(panel_, name(kTokenId));
    found = found && token_;
    // The money pictures are children of the token in the layout. They have to be looked up here,
    // before init moves them to the panel.
    for (int i = 1; token_ && i <= kMoneyImages; ++i) {
        engine::Node* image = Layout::child(token_, TextFormatter::numbered("img_money_", i));
        found = found && image && Layout::child<engine::Text>(image, name(kMoneyLabelId));
        moneyImages_[static_cast<std::size_t>(i - 1)] = image;
    }
    itemContainer_ = Layout::child(panel_, name(kItemsId));
    engine::Node* pictures = Layout::child(panel_, name(kPicturesId));
    engine::Node* maps = Layout::child(panel_, name(kMapsId));
    found = found && pictures && maps;
    for (int b = 1; b <= kBoardCount && found; ++b) {
        const auto i = static_cast<std::size_t>(b - 1);
        pictures_[i] = Layout::child(pictures, TextFormatter::numbered("bg_", b));
        maps_[i] = Layout::child(maps, TextFormatter::numbered("map_", b));
        boardNodes_[i] = Layout::child(panel_, TextFormatter::numbered("node_bg_", b));
        found = found && pictures_[i] && maps_[i] && boardNodes_[i];
        // One marker for each number of stages reached, 0 to 3; showBoard uses the stage as the
        // index.
        for (int t = 1; found && t <= 4; ++t) {
            markers_[i][static_cast<std::size_t>(t - 1)] = Layout::child(boardNodes_[i], TextFormatter::numbered("tree_", t));
            found = found && markers_[i][static_cast<std::size_t>(t - 1)];
        }
    }
    hintPanel_ = Layout::child(panel_, name(kHintPanelId));
    engine::Node* inner = hintPanel_ ? Layout::child(hintPanel_, name(kHintInnerId)) : nullptr;
    hintLabel_ = inner ? Layout::child<engine::Text>(inner, name(kHintLabelId)) : nullptr;
    tipPanel_ = Layout::child(panel_, name(kTipId));
    banner_ = Layout::child(panel_, name(kBannerId));
    shineHolder_ = Layout::child(panel_, name(kShineHolderId));
    // A label is looked up under its parent, so testing the label covers the parent as well:
    // playLabel_ stands for playButton_ and noDicePanel_, and hintBubbleLabel_ for hintBubble_ and
    // rollButton_. After a true result the rest of the class uses these members without null
    // checks.
    return found && closeButton_ && title_ && prizeLabel_ && goldStarLabel_ && countdown_ && offerLabel_ && diceIcon_ &&
           diceLabel_ && hintBubbleLabel_ && playLabel_ && noDiceLabel_ && pieceBar_ && pieceLabel_ && helpButton_ &&
           moneyBar_ && moneyGlow_ && itemContainer_ && hintLabel_ && tipPanel_ && banner_ && shineHolder_;
}

// All buttons share one listener, and onButtonTouch tells them apart by tag. The button must not
// be null, and the listener holds this, so the button must not outlive the board.
void DreamDashBoard::bind(engine::Button* button, int tag) {
    button->setTag(tag);
    button->setTouchEnabled(true);
    button->addTouchEventListener([this](engine::Widget* w, engine::TouchEventType t) { onButtonTouch(w, t); });
}

bool DreamDashBoard::init() {
    if (!Layer::init()) return false;
    markShown();
    const std::string file = name(kLayoutId);
    engine::Node* root = engine::Layout::loadNode(file);
    engine::Timeline* timeline = root ? engine::Layout::loadTimeline(file) : nullptr;
    if (!timeline) {
        TC_ERROR("%s: layout \"%s\" cannot be used", kWhat, engine::printable(file).c_str());
        return false;
    }
    // findChildren searches through root_, so the member is set before that call.
    root_ = root;
    if (!findChildren()) {
        TC_ERROR("%s: \"%s\" lacks a child it needs", kWhat, engine::printable(file).c_str());
        return false;
    }
    addChild(root_);
    convertPieces();
    // Kept and started before resetRuntime and showBoard, which both move the timeline to a frame.
    timeline_ = timeline;
    root_->runAction(timeline_.get());

    bind(closeButton_, kTagClose);
    bind(offerButton_, kTagOffer);
    bind(rollButton_, kTagRoll);
    bind(playButton_, kTagPlay);
    bind(helpButton_, kTagHelp);
    // The tip's buttons are optional. They share one tag, so a press on either reaches the
    // onPopupButton hook in the same way.
    for (int tip : {kTipButton1Id, kTipButton2Id}) {
        if (auto* b = engine::Layout::child<engine::Button>(tipPanel_, name(tip))) bind(b, kTagTip);
    }
    // The pictures move from the token to the panel because flyStepMoney gives them panel
    // positions; left under the token they would hop along with it.
    for (engine::Node* image : moneyImages_) {
        reparentNode(image, panel_);
        image->setLocalZOrder(20);
        image->setVisible(false);
        image->setScale(0.01f);
    }
    const bool tallScreen = isTallScreen();
    if (tallScreen) {
        // The layer itself rises by 80 further down, so the close row and the help button end 160
        // higher on the screen, and the offer button stays where it was.
        closeRow_->setPositionY(closeRow_->getPositionY() + kTallRise);
        offerButton_->setPositionY(offerButton_->getPositionY() - kTallRise);
        helpButton_->setPositionY(helpButton_->getPositionY() + kTallRise);
    }
    // The turns add up to zero (5 - 10 + 10 - 5), so the button does not drift as the wiggle
    // repeats.
    offerButton_->runAction(engine::RepeatForever::create(engine::Sequence::create({
        engine::DelayTime::create(5.0f),
        engine::RotateBy::create(0.1f, 5.0f),
        engine::RotateBy::create(0.2f, -10.0f),
        engine::RotateBy::create(0.2f, 10.0f),
        engine::RotateBy::create(0.1f, -5.0f),
    })));
    // Both callbacks hold this; the destructor takes them off again.
    auto& center = engine::NotificationCenter::instance();
    center.addObserver(this, "add_dice_num", [this](engine::Object*) { refreshDiceCount(); });
    center.addObserver(this, "dream_dash_first_gift", [this](engine::Object*) { showFreeDiceGift(); });
    addSkeletons();
    setPositionY(tallScreen ? kTallRise : 0.0f);
    setVisible(false);
    for (int id : popups().layoutIds) engine::Layout::preload(getNameTableString(id));
    // Must come before showBoard, which draws from the arrow cell and the stage that are read from
    // the store here.
    resetRuntime();
    showBoard();
    return true;
}

DreamDashBoard::~DreamDashBoard() {
    // The observers and the scheduled callbacks hold this, so none of them may be left once the
    // board is gone.
    engine::NotificationCenter::instance().removeAllObservers(this);
    unscheduleAllCallbacks();
}

void DreamDashBoard::addSkeletons() {
    // A skeleton that cannot be made stays null and the board works without it, so later code
    // tests the dice and the hand before use.
    for (engine::SkeletonAnimation*& die : dice_) {
        die = engine::SkeletonAnimation::create("los_land/los_linear/dice_white.skel", "los_land/los_linear/dice_white.atlas", 0.7f);
        if (!die) continue;
        die->setVisible(false);
        panel_->addChild(die, 10);
    }
    hand_ = engine::SkeletonAnimation::create("los_land/los_transitive/dq_doily_beenies.skel",
                                              "los_land/los_transitive/dq_doily_beenies.atlas", 1.1f);
    if (hand_) {
        hand_->setAnimation(0, "animation", true);
        hand_->setPosition(420, isTallScreen() ? 96.67f : 150.0f);
        hand_->setRotation(-90);
        hand_->setVisible(false);
        addChild(hand_, 100);
    }
    // The airplane hangs on the banner itself when the layout has no holder for it.
    engine::Node* holder = engine::Layout::child(banner_, "airplaneHolder");
    airplane_ = engine::SkeletonAnimation::create("los_land/los_wood/airplane.skel", "los_land/los_wood/airplane.atlas");
    if (airplane_) (holder ? holder : banner_)->addChild(airplane_, 100);
}

void DreamDashBoard::throwDice(int face1, int face2, int sum) {
    // The dice stay visible longer for a longer walk: a sum of 7 holds them for 1.5 + 0.2 * 5 =
    // 2.5 seconds. The inner maximum gives a sum of 2 the same 1.7 seconds as a sum of 3.
    const float hold = 1.5f + 0.2f * static_cast<float>(std::max(sum - 2, 1));
    // Places and faces have two entries, so dice_ must not hold more than two.
    const engine::Vec2 places[2] = {{-75, -25}, {50, -35}};
    const int faces[2] = {face1, face2};
    for (std::size_t i = 0; i < dice_.size(); ++i) {
        engine::SkeletonAnimation* die = dice_[i];
        if (!die) continue;
        die->stopAllActions();
        die->setPosition(places[i]);
        const std::string animation = TextFormatter::numbered("dice_throw", faces[i]);
        // The first die starts its animation right away, the second from its action sequence 0.04
        // seconds later, so the two do not move in step.
        if (i == 0) die->setAnimation(0, animation, false);
        die->runAction(engine::Sequence::create({
            engine::DelayTime::create(i == 0 ? 0.0f : 0.04f),
            engine::Show::create(),
            engine::CallFunc::create([die, animation, i] {
                if (i == 1) die->setAnimation(0, animation, false);
            }),
            engine::FadeIn::create(0.01f),
            engine::DelayTime::create(hold),
            engine::FadeOut::create(0.8f),
            engine::Hide::create(),
        }));
    }
}

// The dice icon on the roll button hops and wobbles; the roll starts with a wobble.
void DreamDashBoard::animateDiceIcon(int variant) {
    // The icon goes back to a fixed pose first, because the hop and the turns are relative:
    // starting from the middle of a stopped run would leave the icon shifted or tilted for good.
    diceIcon_->stopAllActions();
    diceIcon_->setScale(0.88f);
    diceIcon_->setPosition(128, 50);
    diceIcon_->setRotation(0);
    auto hop = [] {
        return engine::Sequence::create({engine::Spawn::create({engine::MoveBy::create(1.2f, {0, 15}), engine::ScaleTo::create(1.2f, 0.95f)}),
                                         engine::Spawn::create({engine::MoveBy::create(1.2f, {0, -15}), engine::ScaleTo::create(1.2f, 0.88f)})});
    };
    auto wobble = [] {
        return engine::Sequence::create({engine::RotateBy::create(0.1f, -15), engine::RotateBy::create(0.2f, 30),
                                         engine::RotateBy::create(0.18f, -28), engine::RotateBy::create(0.16f, 26),
                                         engine::RotateBy::create(0.13f, -23), engine::RotateBy::create(0.06f, 10)});
    };
    auto again = [this] { return engine::CallFunc::create([this] { animateDiceIcon(2); }); };
    // The variants chain into each other. 1 opens the board and goes on to 2; 3 starts a roll and
    // goes on to 4 and then 2; 2 is the default case and repeats itself until another call stops
    // it.
    switch (variant) {
        case 1: diceIcon_->runAction(engine::Sequence::create({engine::DelayTime::create(0.6f), hop(), wobble(), again()})); break;
        case 3: diceIcon_->runAction(engine::Sequence::create({wobble(), engine::CallFunc::create([this] { animateDiceIcon(4); })})); break;
        case 4: diceIcon_->runAction(engine::Sequence::create({hop(), wobble(), again()})); break;
        default: diceIcon_->runAction(engine::Sequence::create({hop(), hop(), wobble(), again()})); break;
    }
}

void DreamDashBoard::resetRuntime() {
    // Clears what belongs to a roll in progress and reads the token cell and the stage back from
    // the store. A walk cut short by closing the board therefore shows at its end cell when the
    // board opens again.
    timeline_->gotoFrameAndPause(0);
    stepsLeft_ = 0;
    pendingMoney_ = 0;
    prize_ = 0;
    busy_ = false;
    firstThrow_ = false;
    giftReady_ = false;
    arrowCell_ = tokenCell();
    shownCell_ = arrowCell_;
    stage_ = stagesReached();
}

// --- showing

void DreamDashBoard::showBoard() {
    setLabelTextById(title_, kTitleText);
    setLabelTextById(offerLabel_, kOfferText);
    setLabelTextById(noDiceLabel_, kNoDiceText);
    setLabelTextById(playLabel_, kPlayText);
    setLabelTextByIdStyled(hintLabel_, kHintText, 2);
    setLabelTextById(hintBubbleLabel_, kBubbleText);
    setVisible(true);
    rollButton_->setEnabled(true);
    tipPanel_->setVisible(false);
    banner_->setVisible(false);
    playSoundEffect("aad_ser_off");
    timeline_->gotoFrameAndPlay(0, kShowTo, false);

    // Runs before the drawing below because it sets board_, which chooses the marks, pictures,
    // money bar and prize.
    setUpItems();
    for (engine::Node* image : moneyImages_) image->setVisible(false);
    for (std::size_t b = 0; b < kBoardCount; ++b) {
        pictures_[b]->setVisible(false);
        maps_[b]->setVisible(false);
        boardNodes_[b]->setVisible(false);
        for (engine::Node* marker : markers_[b]) marker->setVisible(false);
    }
    for (int s = 1; s <= 3; ++s) {
        // The marks stand at one, two and three times the board's step amount, the same limits
        // decideStage tests.
        setLabelText(stageLabels_[static_cast<std::size_t>(s - 1)], std::to_string(s * moneyData[board_]));
    }
    const auto b = static_cast<std::size_t>(board_);
    pictures_[b]->setVisible(true);
    boardNodes_[b]->setVisible(true);
    markers_[b][static_cast<std::size_t>(std::clamp(stage_, 0, 3))]->setVisible(true);
    // placeToken stops the token's actions, so the bobbing has to start after it.
    placeToken(arrowCell_);
    bob();
    // The money on display is kept apart from the stored money. They are equal here; during a roll
    // the stored amount is ahead and onMoneyArrived catches up.
    shownMoney_ = collectedMoney();
    drawMoneyBar(shownMoney_);

    // Cancels the layer's own rise, so both panels keep their screen height on a tall screen.
    const float dy = isTallScreen() ? -kTallRise : 0.0f;
    rollButton_->setPosition(kRollPos.x, kRollPos.y + dy);
    noDicePanel_->setPosition(kNoDicePos.x, kNoDicePos.y + dy);
    // The roll button and the no-dice panel share the place, so one is shown and the other hidden.
    const bool dice = diceCount() >= 1;
    rollButton_->setVisible(dice);
    noDicePanel_->setVisible(!dice);
    refreshCounters();
    goldStars_ = goldStars(board_);
    pulseGoldStars();
    setLabelText(prizeLabel_, std::to_string(moneyTotalData[board_]));

    markShownIfNever();
    updateCountdown();
    // The check keeps a second showBoard call from adding another one-second timer.
    if (!isScheduled("countdown")) schedule([this](float) { updateCountdown(); }, 1.0f, "countdown");
    showRollHint();
    animateDiceIcon(1);

    // A free-dice gift waits until it is claimed: one earned now or earlier shows here.
    earnReturnGift();
    if (pendingFreeDice() > 0) runAfterDelay(this, [this] { showFreeDiceGift(); }, 0.6f);
    const int now = secondsNow();
    // The airplane needs more than kPurchaseGiftSeconds since the last purchase gift and at least
    // 1800 seconds since its last flight. The flight time is stored before the delay, so closing
    // the board within those 0.6 seconds still uses up the flight.
    if (now - store().getInt(kLastBuyGiftKey, 0) > kPurchaseGiftSeconds &&
        now - store().getInt("intervalFlyTime", 0) > 1799) {
        store().setInt("intervalFlyTime", now);
        runAfterDelay(this, [this] { if (popups().flyAirplane) popups().flyAirplane(*this); }, 0.6f);
    }
    // The holder keeps its effect, so the effect is added while the holder is empty and not
    // doubled later.
    if (shineHolder_->getChildrenCount() == 0) {
        playLayoutEffectOnce(shineHolder_, name(kShineLayoutId), 100, {0, 0});
    }
}

// The dealt items plus one slot for the timed gift. On board 0 the items use slots 0 to 9 and the
// gift uses slot 10, which makes 11.
int DreamDashBoard::slotCount() const { return dealtCount(board_) + 1; }

void DreamDashBoard::setUpItems() {
    cycle_ = cycle();
    board_ = currentBoard();
    const int n = dealtCount(board_);
    // Items are dealt once and stored; while the flag stays set, opening the board again reads the
    // same items back.
    if (!store().getBool(kDealtKey, false)) {
        store().setBool(kDealtKey, true);
        // Of the n items, five are fixed and n - 5 come from the candidates: 5 on board 0 and 7 on
        // board 4. The order array then says which list entry goes to which slot.
        int picks[12] = {};
        fillUniqueRandom(picks, n - 5, 12);
        int order[13] = {};
        fillUniqueRandom(order, n, n + 1);
        int list[12] = {};
        for (int i = 0; i < 5; ++i) list[i] = kFixedItems[i];
        for (int i = 5; i < n; ++i) list[i] = kCandidates[std::clamp(picks[i - 5], 1, 11)];
        // Until the first throw the slots 0 to 9 take the fixed layout; a slot from 10 on would
        // still come from the list.
        const bool firstLife = !store().getBool(kFirstThrowKey, false);
        for (int k = 0; k < n; ++k) {
            store().setInt(TextFormatter::numbered(kToolCellPrefix, k), kDealtCells[board_][k]);
            const int item = firstLife && k < 10 ? kFirstLayout[k] : list[std::clamp(order[k], 1, n) - 1];
            store().setInt(TextFormatter::numbered(kToolPrefix, k), item);
        }
    }
    // Item -1 and cell 0 mark an empty slot, and decideLanding skips both.
    itemType_.fill(-1);
    itemCell_.fill(0);
    for (engine::Node*& icon : icons_) {
        // The gift's icon stays in the container because placeTimedGift reuses it together with
        // its label; removing it here would leave giftIcon_ pointing to a node outside the board.
        if (icon && icon != giftIcon_) icon->removeFromParent();
        icon = nullptr;
    }
    for (int k = 0; k < n; ++k) {
        const auto i = static_cast<std::size_t>(k);
        itemCell_[i] = toolCell(k);
        itemType_[i] = store().getIntInRange(TextFormatter::numbered(kToolPrefix, k), k, 0, kItemTimedGift);
        engine::Node* icon = ItemInventory::makeIcon(itemType_[i], iconCount(itemType_[i]), 0, false);
        // The slot keeps its item and cell even when there is no picture, so a landing there still
        // pays, and showLanding then starts the flight from the token.
        if (!icon || itemCell_[i] < 1) continue;
        icon->setPosition(itemPosition(itemCell_[i]) + kItemLift - kOrigin);
        icon->setScale(kItemScale);
        itemContainer_->addChild(icon);
        icons_[i] = icon;
    }
    // Brings back a gift that was placed earlier and not taken. A full clock is left out, as that
    // is the state in which decideLanding chooses a cell for a new gift.
    if (store().getBool(kTimedGiftShownKey, false) && !store().getBool(kTimedGiftTakenKey, false) &&
        giftSecondsLeft() != kGiftSeconds) {
        placeTimedGift();
    }
}

void DreamDashBoard::placeTimedGift() {
    // The slot right behind the dealt items, so the search from the highest slot down in
    // decideLanding meets the gift first.
    const int slot = dealtCount(board_);
    const auto i = static_cast<std::size_t>(slot);
    // A cell is drawn here only when none is in use. After decideLanding has stored one, the flag
    // is set and this keeps that cell.
    if (!store().getBool(kTimedGiftShownKey, false)) {
        store().setInt(kTimedGiftCellKey, kGiftCells[static_cast<unsigned>(randomInt()) % 14]);
    }
    itemCell_[i] = store().getIntInRange(kTimedGiftCellKey, kGiftCells[0], 1, kCellCount);
    itemType_[i] = kItemTimedGift;
    // Made once and reused for later gifts on this board. When the layout cannot be loaded the
    // function stops before it schedules gift_ready, so the gift cannot be taken.
    if (!giftIcon_) {
        const std::string file = name(kTimedGiftLayoutId);
        giftIcon_ = engine::Layout::loadNode(file);
        if (!giftIcon_) {
            TC_WARN("%s: the timed gift's icon \"%s\" cannot be made", kWhat, engine::printable(file).c_str());
            return;
        }
        giftLabel_ = engine::Layout::child<engine::Text>(giftIcon_, "Text");
        if (engine::Node* hidden = engine::Layout::child(giftIcon_, name(kGiftHiddenId))) hidden->setVisible(false);
        itemContainer_->addChild(giftIcon_);
    }
    icons_[i] = giftIcon_;
    const int left = giftSecondsLeft();
    if (giftLabel_) setLabelText(giftLabel_, formatClockShort(std::max(0, left)));
    giftIcon_->setPosition(itemPosition(itemCell_[i]) + kItemLift - kOrigin);
    giftIcon_->setScale(kItemScale);
    // Hidden for one second; the callback then shows it and sets giftReady_. Until that flag is
    // set a landing on the cell takes nothing.
    giftIcon_->setVisible(false);
    // Drops a callback still waiting from an earlier call, so one timer at most makes the gift
    // ready.
    unschedule("gift_ready");
    scheduleOnce(
        [this](float) {
            giftReady_ = true;
            if (giftIcon_) giftIcon_->setVisible(true);
            updateCountdown();
        },
        1.0f, "gift_ready");
}

void DreamDashBoard::refreshCounters() {
    const int pieces = pieceCount();
    pieceBar_->setPercent(static_cast<float>(pieces) * 100.0f / kPiecesForDice);
    std::string pieceText = std::to_string(pieces);
    // The 12 is written out in the text, apart from kPiecesForDice used for the bar; the two have
    // to agree.
    pieceText += "/12";
    setLabelText(pieceLabel_, pieceText);
    setLabelText(diceLabel_, std::to_string(diceCount()));
}

void DreamDashBoard::drawMoneyBar(int money) {
    // A full bar is three steps of money, so reaching the first mark fills a third. The cap is
    // needed because the last roll can pass the third mark.
    moneyBar_->setPercent(std::min(100.0f, static_cast<float>(money) * 100.0f / (3.0f * moneyData[board_])));
}

// Changes the number without drawing it; the label follows at the next pulseGoldStars.
void DreamDashBoard::setShownGoldStars(int stars) { goldStars_ = std::max(0, stars); }

void DreamDashBoard::pulseGoldStars() {
    // Shown in thousands with one decimal, cut off and not rounded: 12380 gives 12 and 3, so
    // "+12,3k".
    std::string text = "+";
    text += std::to_string(goldStars_ / 1000);
    text += ",";
    text += std::to_string(goldStars_ / 100 % 10);
    text += "k";
    setLabelText(goldStarLabel_, text);
    goldStarLabel_->setScale(1.0f);
    goldStarLabel_->runAction(engine::Sequence::create({engine::ScaleTo::create(0.15f, 1.4f),
                                                        engine::DelayTime::create(0.105f),
                                                        engine::ScaleTo::create(0.15f, 1.0f)}));
}

void DreamDashBoard::placeToken(int cell) {
    shownCell_ = cell;
    // Also ends the bobbing, so a caller that wants the token to move again calls bob afterwards.
    token_->stopAllActions();
    token_->setPosition(tokenPosition(cell) - kOrigin);
}

void DreamDashBoard::bob() {
    // Moves up and down by the same 10, relative to where the token stands. Starting it twice
    // without stopping the first would add the two movements.
    token_->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::MoveBy::create(0.66f, {0, 10}), engine::MoveBy::create(0.66f, {0, -10})})));
}

void DreamDashBoard::updateCountdown() {
    const int left = secondsLeft();
    setLabelText(countdown_, formatCountdown(left > 0 ? left : 0));
    // The gift's clock matters while a gift is ready. Once it falls below zero the gift is hidden
    // and giftReady_ cleared, so landing on its cell no longer gives anything.
    if (!giftReady_) return;
    int t = giftSecondsLeft();
    if (t < 0) {
        giftReady_ = false;
        if (giftIcon_) giftIcon_->setVisible(false);
        t = 0;
    }
    if (giftLabel_) setLabelText(giftLabel_, formatClockShort(t));
}

void DreamDashBoard::showRollHint() {
    // Everything the hint may have changed is set back first, so the early return leaves the board
    // without a hint and with its close row visible.
    hintPanel_->setVisible(false);
    if (hand_) hand_->setVisible(false);
    closeRow_->setVisible(true);
    hintBubble_->setVisible(false);
    // The bubble appears until the roll button has been pressed three times, and not while the
    // no-dice panel is in its place.
    if (store().getIntInRange(kRollGuideTimesKey, 0, 0, 1000) > 2 || !rollButton_->isVisible()) return;
    hintBubble_->setScale(0.01f);
    runAfterDelay(this, [this] {
        // Before the first press the hand and the hint panel come up too, and the close row is
        // hidden. The press handler brings the close row back.
        if (!store().getBool(kGuideKey, false)) {
            hintPanel_->setVisible(true);
            if (hand_) hand_->setVisible(true);
            closeRow_->setVisible(false);
        }
        hintBubble_->setVisible(true);
        hintBubble_->runAction(engine::ScaleTo::create(0.2f, 1.0f));
    }, 0.9167f);
}

void DreamDashBoard::refreshDiceCount() {
    setLabelText(diceLabel_, std::to_string(diceCount()));
    // Dice can arrive while the no-dice panel is up, for example through the add_dice_num notice;
    // the roll button then slides back in.
    if (!rollButton_->isVisible() && diceCount() >= 1) swapRollPanel(true);
}

void DreamDashBoard::swapRollPanel(bool rollBack) {
    const float dy = isTallScreen() ? -kTallRise : 0.0f;
    // Slides still running on either panel are stopped, as they would pull it away from the
    // position set below.
    rollButton_->stopAllActions();
    noDicePanel_->stopAllActions();
    if (rollBack) {
        noDicePanel_->setVisible(false);
        rollButton_->setVisible(true);
        // Starts 300 below its resting height, rises 50 above it and settles on it: -905, -555,
        // -605 before the tall-screen shift.
        rollButton_->setPosition(kRollPos.x, -905.0f + dy);
        rollButton_->runAction(engine::Sequence::create({engine::DelayTime::create(0.1f),
                                                         engine::MoveTo::create(0.2f, {kRollPos.x, -555.0f + dy}),
                                                         engine::MoveTo::create(0.25f, {kRollPos.x, kRollPos.y + dy})}));
        return;
    }
    // The panel comes in at once; the button only plays its way out.
    rollButton_->setVisible(false);
    noDicePanel_->setVisible(true);
    noDicePanel_->setPosition(kNoDicePos.x, -797.35f + dy);
    noDicePanel_->runAction(engine::Sequence::create({engine::DelayTime::create(0.2f),
                                                      engine::MoveTo::create(0.2f, {kNoDicePos.x, -437.35f + dy}),
                                                      engine::MoveTo::create(0.15f, {kNoDicePos.x, kNoDicePos.y + dy})}));
}

void DreamDashBoard::showFreeDiceGift() {
    // The gift stays stored when no popup can show it, so it is offered again at the next board
    // opening or notice.
    if (pendingFreeDice() <= 0) return;
    if (!popups().showFreeDiceGift || !popups().showFreeDiceGift(*this)) {
        TC_INFO("%s: a gift of %d free dice waits for its popup", kWhat, pendingFreeDice());
    }
}

engine::Text* DreamDashBoard::stageMarkLabel(int s) const {
    return s >= 1 && s <= 3 ? stageLabels_[static_cast<std::size_t>(s - 1)] : nullptr;
}

engine::Node* DreamDashBoard::itemIcon(int slot) const {
    // A slot out of range gives null here, -1 from itemType and 0 from itemCell, the same values
    // an empty slot has.
    return slot >= 0 && slot < kMaxSlots ? icons_[static_cast<std::size_t>(slot)] : nullptr;
}

int DreamDashBoard::itemType(int slot) const {
    return slot >= 0 && slot < kMaxSlots ? itemType_[static_cast<std::size_t>(slot)] : -1;
}

int DreamDashBoard::itemCell(int slot) const {
    return slot >= 0 && slot < kMaxSlots ? itemCell_[static_cast<std::size_t>(slot)] : 0;
}

// --- the roll

bool DreamDashBoard::roll() {
    // One roll at a time: busy_ stays set until the last money flight has arrived, and a closing
    // board takes no new roll.
    if (busy_ || closing_) return false;
    // Puts the button back before the count is tested, so swapRollPanel starts from the same state
    // whichever panel was up.
    rollButton_->setVisible(true);
    noDicePanel_->setVisible(false);
    if (diceCount() < 1) {
        swapRollPanel(false);
        return false;
    }
    Roll r;
    // The die is paid before anything is drawn, so stopping the app during the walk does not give
    // it back.
    setDiceCount(diceCount() - 1);
    // The very first throw uses fixed faces, and the stored flag makes later ones random. Setting
    // the flag also ends the fixed first layout for deals made afterwards.
    if (!store().getBool(kFirstThrowKey, false)) {
        store().setBool(kFirstThrowKey, true);
        r.first = true;
        r.die1 = kFirstDie1;
        r.die2 = kFirstDie2;
    } else {
        // The cast to unsigned keeps the remainder at 0 to 5 even for a negative random number, so
        // a face is 1 to 6.
        r.die1 = static_cast<int>(static_cast<unsigned>(randomInt()) % 6) + 1;
        r.die2 = static_cast<int>(static_cast<unsigned>(randomInt()) % 6) + 1;
    }
    const int sum = r.die1 + r.die2;
    r.startCell = tokenCell();
    int cell = r.startCell;
    int money = 0;
    for (int s = 0; s < sum; ++s) {
        // The id of the cell being entered is the old cell plus one. Two steps from cell 28 give
        // id 29 at cell 29, then id 30 at cell 0.
        r.landingId = cell + 1;
        cell = cell >= kCellCount - 1 ? 0 : cell + 1;
        // Each step earns 11 to 19, so a sum of 7 brings 77 to 133.
        const int amount = static_cast<int>(static_cast<unsigned>(randomInt()) % 9) + 11;
        r.stepMoney.push_back(amount);
        money += amount;
    }
    r.endCell = cell;
    store().setInt(kTokenKey, cell);
    store().setInt(kMoneyKey, collectedMoney() + money);
    // The landing comes before the stage because a money bag adds to the stored money, which
    // decideStage then compares with the next mark.
    decideLanding(r);
    decideStage(r);
    TC_INFO("dream dash: roll %d+%d from cell %d to %d, item %d, stage %d", r.die1, r.die2, r.startCell, r.endCell,
            r.item, r.stage);
    // Copied once both decisions are made; the walk, the landing and the end of the roll read this
    // copy.
    roll_ = r;

    // What follows only shows what is stored.
    firstThrow_ = r.first;
    animateDiceIcon(3);
    throwDice(r.die1, r.die2, sum);
    // Follows the dice throw, since it hides the roll button when that was the last die.
    if (diceCount() == 0) swapRollPanel(false);
    refreshCounters();
    stepsLeft_ = sum;
    // The number of flights the display has to wait for: one per step and one more for a bag. Each
    // of them must end in onMoneyArrived, or busy_ stays set and the board takes no more presses.
    pendingMoney_ = sum + (r.bagMoney > 0 ? 1 : 0);
    arrowCell_ = r.startCell;
    busy_ = true;
    scheduleOnce([this](float) { walk(); }, kWalkDelaySeconds, "walk");
    return true;
}

void DreamDashBoard::decideLanding(Roll& r) {
    // The higher slot wins, so the timed gift wins over a dealt item on its cell.
    for (int k = slotCount() - 1; k >= 0; --k) {
        const auto i = static_cast<std::size_t>(k);
        // Cell 0 and item -1 mean an empty slot. Landing ids start at 1, so an unused slot cannot
        // match.
        if (itemCell_[i] != 0 && itemCell_[i] == r.landingId && itemType_[i] >= 0) {
            r.slot = k;
            r.item = itemType_[i];
            break;
        }
    }
    // The timed gift's clock is read on every walk's end; here it ends in the press.
    if (!store().getBool(kTimedGiftShownKey, false) && giftSecondsLeft() == kGiftSeconds) {
        store().setInt(kTimedGiftCellKey, kGiftCells[static_cast<unsigned>(randomInt()) % 14]);
        store().setBool(kTimedGiftShownKey, true);
        store().setBool(kTimedGiftTakenKey, false);
        r.placeGift = true;
    }
    // No item on the cell: the roll pays its step money alone.
    if (r.slot < 0) return;
    const int item = r.item;
    if (isBooster(item) || item == kItemDreamDashDice) {
        // The claim is opened in the press and handed to the flight later in showLanding, so the
        // reward does not depend on the animation.
        landingClaim_ = PendingRewardNode::create(static_cast<GameItem>(item), 1);
    } else if (item == kItemCoins || item == kItemCoins2000) {
        landingClaim_ = PendingRewardNode::create(kItemCoins, iconCount(item));
    } else if (item == kItemGoldStars) {
        store().setInt(TextFormatter::numbered(kGoldStarsPrefix, board_), goldStars(board_) + kGoldStarsPerItem);
    } else if (item == kItemBagSmall || item == kItemBagLarge) {
        // A bag pays into the board's collected money, not into the coin wallet; bagMoney above 0
        // is also what adds the extra flight to pendingMoney_.
        r.bagMoney = iconCount(item);
        store().setInt(kMoneyKey, collectedMoney() + r.bagMoney);
    } else if (item == kItemMysteryGift) {
        if (popups().mysteryGiftLanded) popups().mysteryGiftLanded(*this);
    } else if (item == kItemTimedGift) {
        // Taking the gift needs giftReady_, which is cleared at once so it cannot be taken twice.
        // Landing on a gift that is not ready leaves it in place.
        if (giftReady_) {
            r.giftTaken = true;
            giftReady_ = false;
            store().setBool(kTimedGiftTakenKey, true);
            if (popups().timedGiftLanded) popups().timedGiftLanded(*this);
        }
    }
    // The board owns the claim until showLanding passes it on and clears the member. For items
    // without a claim the member is null from the last roll.
    if (landingClaim_) addChild(landingClaim_);
}

void DreamDashBoard::decideStage(Roll& r) {
    const int money = collectedMoney();
    // Tests the next mark alone, so a roll advances one stage at most. With one stage reached, the
    // stored money has to come to twice the board's step amount.
    if (money < (stage_ + 1) * moneyData[board_]) return;
    stage_ += 1;
    r.stage = stage_;
    if (stage_ >= 3) {
        // The third stage ends the board, so the count starts again at 0 for the next one.
        // roll_.stage keeps the 3 that endRollDisplay looks for.
        stage_ = 0;
        store().setInt(kStagesKey, 0);
        completedBoard_ = board_;
        // The board's total plus its gold stars, one coin for each star. It is worked out from the
        // finished board before advanceBoard moves on.
        prize_ = moneyTotalData[board_] + goldStars(board_);
        prizeClaim_ = PendingRewardNode::create(kItemCoins, prize_);
        if (prizeClaim_) addChild(prizeClaim_);
        advanceBoard();
        TC_INFO("dream dash: board %d complete, %d coins", completedBoard_, prize_);
    } else {
        store().setInt(kStagesKey, stage_);
        if (popups().stageReached) popups().stageReached(*this, stage_);
    }
    // With no gift ready, the gift's end time and flags are cleared so that a later roll can place
    // a new one. A gift that is ready keeps its cell and its clock.
    if (!giftReady_) {
        store().setDouble(kGiftEndKey, 0.0);
        store().setBool(kTimedGiftShownKey, false);
        store().setBool(kTimedGiftTakenKey, false);
    }
}

void DreamDashBoard::walk() {
    // Each call starts one hop, and the hop's end calls walk again; the call that finds no steps
    // left finishes the walk.
    if (stepsLeft_ < 1) {
        endWalk();
        return;
    }
    stepsLeft_ -= 1;
    arrowCell_ = arrowCell_ >= kCellCount - 1 ? 0 : arrowCell_ + 1;
    // Steps count down while stepMoney counts up. With 7 steps, the first hop has 6 left and reads
    // entry 0, the last has 0 left and reads entry 6.
    const int step = static_cast<int>(roll_.stepMoney.size()) - stepsLeft_ - 1;
    const int amount = step >= 0 && step < static_cast<int>(roll_.stepMoney.size())
                           ? roll_.stepMoney[static_cast<std::size_t>(step)]
                           : 0;
    // Ends the bobbing or the previous hop, so the jump is the token's one movement.
    token_->stopAllActions();
    shownCell_ = arrowCell_;
    token_->runAction(engine::Sequence::create({
        engine::JumpTo::create(kStepSeconds, tokenPosition(arrowCell_) - kOrigin, 30.0f, 1),
        engine::CallFunc::create([this, amount] {
            // The money has to start before the next walk call, because flyStepMoney reads
            // arrowCell_ and walk moves that on to the next cell.
            flyStepMoney(amount);
            walk();
        }),
    }));
}

void DreamDashBoard::flyStepMoney(int amount) {
    playSoundEffect("aad_uml_opaque");
    // The pictures are used in turn by cell number, so flights of neighbouring steps can overlap.
    engine::Node* image = moneyImages_[static_cast<std::size_t>(arrowCell_ % kMoneyImages)];
    if (auto* label = engine::Layout::child<engine::Text>(image, name(kMoneyLabelId))) {
        setLabelText(label, TextFormatter::numbered("+", amount));
    }
    const engine::Vec2 from = tokenPosition(arrowCell_) - kOrigin;
    // Stopping a flight also drops its onMoneyArrived call, and the roll would then wait for it
    // without end. A picture must therefore not come round again within the one second its flight
    // takes.
    image->stopAllActions();
    image->setPosition(from);
    image->setScale(0.05f);
    image->setVisible(true);
    image->runAction(engine::Sequence::create({
        engine::Spawn::create({engine::MoveBy::create(0.4f, {0, 100}), engine::ScaleTo::create(0.4f, 0.6f)}),
        engine::BezierTo::create(0.6f, {from.x, from.y + 150}, {-105, -34}, {-105, -134}),
        engine::CallFunc::create([this, amount] { onMoneyArrived(amount); }),
        engine::Hide::create(),
    }));
}

// Shared by step money and bags. The bar follows the flights, and the last arrival ends the roll's
// display.
void DreamDashBoard::onMoneyArrived(int amount) {
    moneyPanel_->runAction(engine::Sequence::create({engine::ScaleTo::create(0.1f, 1.06f), engine::ScaleTo::create(0.1f, 1.0f)}));
    shownMoney_ += amount;
    drawMoneyBar(shownMoney_);
    pendingMoney_ -= 1;
    if (pendingMoney_ <= 0) endRollDisplay();
}

void DreamDashBoard::endWalk() {
    // The hops stopped the bobbing, so it is started again where the token landed.
    bob();
    // The last step's money has just set off and flies for 0.4 + 0.6 seconds, so the glow comes on
    // as it arrives. The roll is still busy until then.
    runAfterDelay(this, [this] {
        moneyGlow_->setVisible(true);
        moneyGlow_->runAction(engine::Sequence::create({engine::FadeIn::create(0.5f), engine::DelayTime::create(0.5f),
                                                        engine::FadeOut::create(0.5f), engine::Hide::create()}));
    }, 1.0f);
    showRollHint();
    // Placed before the landing is shown; the icon itself appears a second later.
    if (roll_.placeGift) placeTimedGift();
    showLanding();
}

void DreamDashBoard::showLanding() {
    const Roll& r = roll_;
    if (r.slot < 0) return;
    playSoundEffect("aad_pot_forward");
    engine::Node* icon = itemIcon(r.slot);
    // Without an icon in the slot the flight starts from the token's end cell.
    const engine::Vec2 from = icon ? icon->getPosition() : tokenPosition(r.endCell) - kOrigin;
    const float dy = isTallScreen() ? 160.0f : 0.0f;
    const int item = r.item;
    if (item == kItemCoins || item == kItemCoins2000) {
        // The flight takes over the claim, and the member is cleared so that the next roll does
        // not hand on the same claim again.
        CoinWallet::flyClaimedCoins(itemContainer_, from, engine::Vec2{50, 1230 + dy} - kOrigin, landingClaim_);
        landingClaim_ = nullptr;
    } else if (isBooster(item) || item == kItemDreamDashDice) {
        const engine::Vec2 to = item == kItemDreamDashDice ? engine::Vec2{600, 170 + dy} : engine::Vec2{50, 1230 + dy};
        ItemInventory::flyClaimedToCounter(item, itemContainer_, 1, from, to - kOrigin, 1.0f, landingClaim_);
        landingClaim_ = nullptr;
        playSoundEffect("aad_par_edge");
    } else if (item == kItemGoldStars) {
        // Stored in the press; the flight only shows them.
        goldStars_ = goldStars(board_);
        // A picture without any claim: if it cannot be made, the count on the label is still
        // brought up to date.
        if (engine::Node* stars = ItemInventory::makeIcon(item, kGoldStarsPerItem, 0, false)) {
            stars->setPosition(from);
            stars->setScale(kItemScale);
            itemContainer_->addChild(stars, 30);
            stars->runAction(engine::Sequence::create({engine::MoveTo::create(1.0f, engine::Vec2{552, 1212.59f + dy} - kOrigin),
                                                       engine::RemoveSelf::create()}));
        }
        playSoundEffect("aad_par_edge");
        // Waits for the one-second flight, so the label changes as the stars reach it.
        runAfterDelay(this, [this] { pulseGoldStars(); }, 1.0f);
    } else if (item == kItemBagSmall || item == kItemBagLarge) {
        flyBag();
    } else if (item == kItemMysteryGift) {
        if (popups().openMysteryGift) popups().openMysteryGift(*this);
    } else if (item == kItemTimedGift && r.giftTaken) {
        // The icon is hidden but kept, as placeTimedGift uses it again for the next gift.
        if (giftIcon_) giftIcon_->setVisible(false);
        if (popups().openTimedGift) popups().openTimedGift(*this);
    }
}

void DreamDashBoard::flyBag() {
    const int amount = roll_.bagMoney;
    engine::Node* bag = ItemInventory::makeIcon(roll_.item, amount, 0, false);
    engine::Node* icon = itemIcon(roll_.slot);
    // The arrival is reported even without a picture, because pendingMoney_ already counts the bag
    // and the roll could not end otherwise.
    if (!bag || !icon) {
        // No picture to fly: the money is shown at once.
        onMoneyArrived(amount);
        return;
    }
    const engine::Vec2 from = icon->getPosition();
    const float dy = isTallScreen() ? 80.0f : 0.0f;
    bag->setPosition(from);
    bag->setScale(0.5f);
    bag->setVisible(false);
    itemContainer_->addChild(bag, 30);
    // The bag needs 0.4 + 0.3 + 0.6 = 1.3 seconds, a little more than the last step's money with
    // its one second, so it is normally the arrival that ends the roll.
    bag->runAction(engine::Sequence::create({
        engine::DelayTime::create(0.4f),
        engine::Show::create(),
        engine::MoveBy::create(0.3f, {0, 120}),
        engine::Spawn::create({engine::BezierTo::create(0.6f, {from.x, from.y + 420}, engine::Vec2{238, 618 + dy} - kOrigin,
                                                         engine::Vec2{238, 518 + dy} - kOrigin),
                               engine::Sequence::create({engine::DelayTime::create(0.4f), engine::ScaleTo::create(0.2f, 0.1f)})}),
        engine::CallFunc::create([this, amount] {
            // The tip belongs to the first throw. The flag is cleared before the popup is called,
            // so the tip shows once, and onMoneyArrived runs first so that the board is no longer
            // busy and takes the tip's button presses.
            const bool tip = firstThrow_;
            firstThrow_ = false;
            onMoneyArrived(amount);
            if (tip && popups().showTip) popups().showTip(*this);
        }),
        engine::RemoveSelf::create(),
    }));
}

void DreamDashBoard::endRollDisplay() {
    // Cleared before any popup opens, since buttons are ignored while the board is busy.
    busy_ = false;
    const int stage = roll_.stage;
    // Taken out of the roll so that the same stage cannot be shown twice.
    roll_.stage = 0;
    if (stage == 3) {
        if (!popups().showBoardComplete || !popups().showBoardComplete(*this)) {
            // No popup to collect it: the prize is credited now and the level layer takes over.
            TC_WARN("%s: the board-complete popup cannot be made; its %d coins are paid at once", kWhat, prize_);
            // Settling pays the prize without the popup; the claim is then forgotten, so nothing
            // here uses it a second time.
            if (prizeClaim_) prizeClaim_->settle();
            prizeClaim_ = nullptr;
        }
    } else if (stage > 0) {
        if (!popups().showStageReward || !popups().showStageReward(*this, stage)) {
            TC_WARN("%s: the stage reward's popup cannot be made", kWhat);
        }
    } else if (diceCount() < 1) {
        // The offers open by themselves when the last die is gone and no stage popup is due.
        runAfterDelay(this, [this] {
            if (!DreamDashSaleLayer::open(this, 2)) TC_WARN("%s: the offers could not be made", kWhat);
        }, 0.4f);
    }
}

// --- touches

void DreamDashBoard::onButtonTouch(engine::Widget* sender, engine::TouchEventType type) {
    // Presses during a roll or while closing are dropped here, which covers all buttons bound to
    // the board, the tip's included.
    if (busy_ || closing_) return;
    const int tag = sender->getTag();
    if (type == engine::TouchEventType::Began) {
        if (tag != kTagTip) {
            sender->setScale(0.9f);
            sender->setColor(engine::Color3B::grey(180));
        }
        return;
    }
    if (type != engine::TouchEventType::Ended && type != engine::TouchEventType::Cancelled) return;
    if (tag != kTagTip) {
        sender->setScale(1.0f);
        sender->setColor(engine::Color3B::white());
    }
    // A cancelled touch gets its normal look back above, but does nothing more.
    if (type != engine::TouchEventType::Ended) return;
    if (tag == kTagClose || tag == kTagOffer || tag == kTagPlay || tag == kTagHelp) playSoundEffect("aad_far_if");
    switch (tag) {
        case kTagClose: close(); break;
        case kTagOffer:
            if (!DreamDashSaleLayer::open(this, 2)) TC_WARN("%s: the offers could not be made", kWhat);
            break;
        case kTagRoll:
            // Counts presses for showRollHint, which stops showing the bubble after the third. The
            // count is kept at 1000 or less when read, so it cannot grow without limit.
            store().setInt(kRollGuideTimesKey, store().getIntInRange(kRollGuideTimesKey, 0, 0, 1000) + 1);
            hintPanel_->setVisible(false);
            if (hand_) hand_->setVisible(false);
            closeRow_->setVisible(true);
            // First press of all: plays the guide's frames and stores that the guide is done, so
            // showRollHint no longer hides the close row.
            if (!store().getBool(kGuideKey, false)) {
                timeline_->gotoFrameAndPlay(kGuideFrom, kGuideTo, false);
                store().setBool(kGuideKey, true);
            }
            playSoundEffect("aad_bre_procedure");
            roll();
            break;
        case kTagPlay: MainMapScene::showLayer(5); break;
        case kTagHelp:
            if (!DreamDashHelpLayer::open(getParent() ? getParent() : this, 2)) TC_WARN("%s: the help could not be made", kWhat);
            break;
        default:
            // Buttons that belong to the popups, the tip's among them, are passed on with their
            // tag.
            if (popups().onPopupButton) popups().onPopupButton(*this, tag);
            break;
    }
}

void DreamDashBoard::close() {
    if (closing_ || busy_) return;
    // Set before the level layer is called, so a second close or a press during the closing
    // animation is ignored.
    closing_ = true;
    playSoundEffect("aad_ser_off");
    // The board hands over to the level layer; only when that cannot come up does its close go on
    // with the chain.
    engine::Node* map = getParent();
    MainMapScene::showLayer(kLayerDreamDashLevel);
    const MapLayerEntry* entry = findMapLayer(kLayerDreamDashLevel);
    // The level layer counts as up when the board's parent has a child with that layer's
    // registered name. Without a parent or an entry the board closes along the popup chain
    // instead.
    const bool handedOver = map && entry && map->getChildByName(name(entry->nodeNameId));
    timeline_->gotoFrameAndPlay(kCloseFrom, kCloseTo, false);
    if (handedOver) {
        // The board stays until its closing frames have played; the level layer has already been
        // added by then.
        runAfterDelay(this, [this] { removeFromParent(); }, kCloseSeconds);
    } else {
        closeChainPopupAfter(this, kCloseSeconds);
    }
}

void registerDreamDashBoardLayer() {
    // Ties the layer number to the board's node name and to the function that makes it, so the
    // board is built when the map asks for this layer.
    addMapLayer({.layer = kLayerDreamDashBoard,
                 .nodeNameId = DreamDashBoard::kNameId,
                 .create = []() -> engine::Node* { return DreamDashBoard::create(); }});
}
