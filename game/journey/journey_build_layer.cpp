/*
 * Runs the building layer from its layout to the hand-out of a finished building's rewards. init
 * loads and checks the layout, binds the buttons and shows the stored level. roll settles the
 * outcome in JourneyState and then starts a chain of callbacks that shows it: the throw, throwDie,
 * the flying pieces, pieceArrived and, at the top level, showFinish and handOutRewards. During
 * that chain the shared flag JourneyState::isRunning makes the buttons ignore touches and lockMap
 * holds the map, so the chain's last steps and the destructor have to release both.
 */
#include "game/journey/journey_build_layer.h"

#include <algorithm>
#include <string>

#include "engine/actions.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "engine/notification_center.h"
#include "engine/seams.h"
#include "engine/sprites.h"
#include "game/inventory/positioned_reward_popup.h"
#include "game/journey/journey_board_view.h"
#include "game/journey/journey_help_pages.h"
#include "game/journey/journey_screens.h"
#include "game/journey/journey_roll_effects.h"
#include "game/journey/journey_state.h"
#include "game/map/layer_guide.h"
#include "game/map/main_map_scene.h"
#include "game/services/display_helpers.h"
#include "game/services/label_setters.h"
#include "game/services/reward_journal.h"
#include "game/services/text_formatter.h"
#include "game/services/text_service.h"

namespace {

using engine::Layout;

constexpr const char* kWhat = "journey building layer";

std::string name(int id) { return getNameTableString(id); }
std::string row(int n) { return TextFormatter::getCsvString(kJourneyTextTable, n); }

// Ids in the name table. Some ids serve two parts under different parents (36 is the die's holder
// and the card, 208 the pieces text and the level label), so a lookup has to start from the right
// parent.
constexpr int kBackdropId = 1;
constexpr int kContentId = 3;
constexpr int kPanelId = 1136;
constexpr int kCloseId = 5;
constexpr int kRollAreaId = 1140;
constexpr int kRollTimelineId = 1141;
constexpr int kRollGroupId = 126;
constexpr int kFadeId = 1144;
constexpr int kRollButtonId = 1145;
constexpr int kDieId = 1146;
constexpr int kDieTimelineId = 1147;
constexpr int kDieHolderId = 36;
constexpr int kDiePictureId = 1149;
constexpr int kDiceBadgeId = 210;
constexpr int kDiceLabelId = 1151;
constexpr int kTipId = 1152;
constexpr int kTipTextId = 232;
constexpr int kNoDiceId = 1154;
constexpr int kNoDiceTimelineId = 1155;
constexpr int kNoDiceInnerId = 1156;
constexpr int kNoDiceTextId = 248;
constexpr int kPlayId = 1158;
constexpr int kPiecesBarId = 1160;
constexpr int kPiecesTextId = 208;
constexpr int kHelpGroupId = 1168;
constexpr int kHelpId = 1170;
constexpr int kTaskIconId = 1172;
constexpr int kChestId = 1319;
constexpr int kCardId = 36;
constexpr int kCompleteColorId = 268;
constexpr int kPictureId = 1322;
constexpr int kNameId = 1323;
constexpr int kCoinBoxId = 1324;
constexpr int kCoinLabelId = 37;
constexpr int kLevelGroupId = 1178;
constexpr int kLevelBarId = 134;
constexpr int kBuildingId = 1180;
constexpr int kFlashId = 1181;
constexpr int kLevelLabelId = 208;

constexpr int kTipRow = 15;
constexpr int kNoDiceRow = 27;
constexpr int kPlayRow = 34;
// The building's index is added to this row, so the seven names take rows 46 to 52.
constexpr int kFirstNameRow = 46;
constexpr int kLevelStartLayer = 5;
// refresh writes "/12" into the label itself, so the two have to change together.
constexpr int kPiecesPerDice = 12;

constexpr float kTallShift = 80.0f;
// How long close() waits before it removes the layer: the time of 20 frames at 60 a second, for a
// closing animation of 20 timeline frames.
constexpr float kCloseSeconds = 0.33333334f;

engine::Timeline* loadTimeline(int id) { return Layout::loadTimeline(name(id)); }

void shiftY(engine::Node* node, float dy) {
    if (node) node->setPositionY(node->getPositionY() + dy);
}

}  // namespace

// init takes no argument, so the building travels through this static. It keeps the last opened
// building, and the chest icon reads it too.
int JourneyBuildLayer::buildingIndex = 0;

// Buildings 0 to 2 pay 10000, buildings 3 to 6 pay 11000.
int JourneyBuildLayer::finishCoins(int building) { return building > kLastLowCoinsBuilding ? kCoinsHigh : kCoinsLow; }

// Walks down from root_, looking up a part only when its parent was found, so one missing node
// leaves those below it null and the test at the end fails. Parents such as panel_, rollGroup_ and
// coinBox_ are not named in that test because a part below them is. The tip, no-dice and play
// texts are optional: they get their words here and are not kept.
bool JourneyBuildLayer::findChildren() {
    engine::Node* content = Layout::child(root_, name(kContentId));
    panel_ = content ? Layout::child(content, name(kPanelId)) : nullptr;
    closeButton_ = panel_ ? Layout::child<engine::Button>(panel_, name(kCloseId)) : nullptr;
    rollArea_ = Layout::child(root_, name(kRollAreaId));
    rollGroup_ = rollArea_ ? Layout::child(rollArea_, name(kRollGroupId)) : nullptr;
    if (rollGroup_) {
        fade_ = Layout::child(rollGroup_, name(kFadeId));
        rollButton_ = Layout::child<engine::Button>(rollGroup_, name(kRollButtonId));
        tipBubble_ = Layout::child(rollGroup_, name(kTipId));
    }
    die_ = rollButton_ ? Layout::child(rollButton_, name(kDieId)) : nullptr;
    engine::Node* dieHolder = die_ ? Layout::child(die_, name(kDieHolderId)) : nullptr;
    diePicture_ = dieHolder ? Layout::child<engine::Sprite>(dieHolder, name(kDiePictureId)) : nullptr;
    diceBadge_ = rollButton_ ? Layout::child(rollButton_, name(kDiceBadgeId)) : nullptr;
    diceLabel_ = diceBadge_ ? Layout::child<engine::Text>(diceBadge_, name(kDiceLabelId)) : nullptr;
    engine::Text* tipText = tipBubble_ ? Layout::child<engine::Text>(tipBubble_, name(kTipTextId)) : nullptr;
    if (tipText) setLabelTextStyled(tipText, row(kTipRow), 1);

    noDice_ = Layout::child(root_, name(kNoDiceId));
    engine::Node* inner = noDice_ ? Layout::child(noDice_, name(kNoDiceInnerId)) : nullptr;
    engine::Text* noDiceText = inner ? Layout::child<engine::Text>(inner, name(kNoDiceTextId)) : nullptr;
    if (noDiceText) setLabelTextStyled(noDiceText, row(kNoDiceRow), 3);
    playButton_ = inner ? Layout::child<engine::Button>(inner, name(kPlayId)) : nullptr;
    if (auto* playText = playButton_ ? Layout::child<engine::Text>(playButton_, "Text") : nullptr)
        setLabelText(playText, row(kPlayRow));
    piecesBar_ = inner ? Layout::child<engine::LoadingBar>(inner, name(kPiecesBarId)) : nullptr;
    piecesLabel_ = inner ? Layout::child<engine::Text>(inner, name(kPiecesTextId)) : nullptr;

    helpGroup_ = Layout::child(root_, name(kHelpGroupId));
    helpButton_ = helpGroup_ ? Layout::child<engine::Button>(helpGroup_, name(kHelpId)) : nullptr;
    taskIcon_ = Layout::child(root_, name(kTaskIconId));
    chestIcon_ = Layout::child(root_, name(kChestId));

    engine::Node* card = Layout::child(root_, name(kCardId));
    if (card) {
        completeColor_ = Layout::child(card, name(kCompleteColorId));
        buildingPicture_ = Layout::child<engine::Sprite>(card, name(kPictureId));
        nameLabel_ = Layout::child<engine::Text>(card, name(kNameId));
        coinBox_ = Layout::child(card, name(kCoinBoxId));
    }
    coinLabel_ = coinBox_ ? Layout::child<engine::TextBMFont>(coinBox_, name(kCoinLabelId)) : nullptr;
    engine::Node* levelGroup = Layout::child(root_, name(kLevelGroupId));
    if (levelGroup) {
        levelBar_ = Layout::child<engine::LoadingBar>(levelGroup, name(kLevelBarId));
        buildingNode_ = Layout::child(levelGroup, name(kBuildingId));
        levelLabel_ = Layout::child<engine::Text>(levelGroup, name(kLevelLabelId));
    }
    flash_ = buildingNode_ ? Layout::child(buildingNode_, name(kFlashId)) : nullptr;
    return closeButton_ && rollArea_ && fade_ && rollButton_ && die_ && diePicture_ && diceLabel_ && tipBubble_ &&
           noDice_ && playButton_ && piecesBar_ && piecesLabel_ && helpButton_ && taskIcon_ && chestIcon_ &&
           completeColor_ && buildingPicture_ && nameLabel_ && coinLabel_ && levelBar_ && buildingNode_ && flash_ &&
           levelLabel_;
}

// The four buttons share one handler, which tells them apart by this tag.
void JourneyBuildLayer::bind(engine::Button* button, int tag) {
    button->setTag(tag);
    button->setTouchEnabled(true);
    button->addTouchEventListener([this](engine::Widget* w, engine::TouchEventType t) { onButtonTouch(w, t); });
}

// Nothing is added to the layer until the layout, the parts and the four timelines have been
// found, so a failed init leaves no half-built screen. After that check the other methods use the
// parts without testing them.
bool JourneyBuildLayer::init() {
    if (!Layer::init()) return false;
    // An index of 9 shows building 6 and -1 shows building 0; the warning keeps the wrong value
    // visible in the log.
    building_ = std::clamp(buildingIndex, 0, kBuildings - 1);
    if (building_ != buildingIndex) TC_WARN("%s: building %d is none; showing %d", kWhat, buildingIndex, building_);
    const std::string file = name(kLayoutId);
    engine::Node* root = Layout::loadNode(file);
    // The layout and its animation share one name. Without a root the timeline stays null, so the
    // test below covers both.
    engine::Timeline* timeline = root ? Layout::loadTimeline(file) : nullptr;
    if (!timeline) {
        TC_ERROR("%s: layout \"%s\" cannot be used", kWhat, engine::printable(file).c_str());
        return false;
    }
    root_ = root;
    engine::Timeline* rollTimeline = loadTimeline(kRollTimelineId);
    engine::Timeline* dieTimeline = loadTimeline(kDieTimelineId);
    engine::Timeline* noDiceTimeline = loadTimeline(kNoDiceTimelineId);
    if (!findChildren() || !rollTimeline || !dieTimeline || !noDiceTimeline) {
        TC_ERROR("%s: \"%s\" lacks a part it needs", kWhat, engine::printable(file).c_str());
        return false;
    }
    playSoundEffect("aad_int_variable");
    addChild(root_);
    timeline_ = timeline;
    root_->runAction(timeline);
    // The opening, frames 0 to 20; the delayed call further down goes on with the idle loop from
    // frame 20.
    timeline->gotoFrameAndPlay(0, 20, false);
    rollTimeline_ = rollTimeline;
    rollArea_->runAction(rollTimeline);
    dieTimeline_ = dieTimeline;
    die_->runAction(dieTimeline);
    noDiceTimeline_ = noDiceTimeline;
    noDice_->runAction(noDiceTimeline);

    // The backdrop is optional and is darkened to almost opaque black (alpha 250 of 255).
    if (engine::Node* backdrop = Layout::child(root_, name(kBackdropId))) {
        const engine::Size size = backdrop->getContentSize();
        backdrop->addChild(engine::LayerColor::create({0, 0, 0, 250}, size.width, size.height));
    }
    // A child's shift adds to its parent's. With the root at 80, the roll area moved by -160 ends
    // 80 lower, and the help button ends 160 higher (80 - 80 + 160), provided no node between them
    // is scaled.
    if (isTallScreen()) {
        root_->setPositionY(kTallShift);
        shiftY(panel_, kTallShift);
        shiftY(rollArea_, -2 * kTallShift);
        shiftY(noDice_, -2 * kTallShift);
        shiftY(helpGroup_, -kTallShift);
        shiftY(helpButton_, 2 * kTallShift);
        shiftY(taskIcon_, 2 * kTallShift);
    }
    bind(closeButton_, kTagClose);
    bind(helpButton_, kTagHelp);
    bind(rollButton_, kTagRoll);
    bind(playButton_, kTagPlay);
    bindJourneyTaskIcon(taskIcon_, this, false);
    bindJourneyChestNode(chestIcon_, this);
    showJourneyBuildingPicture(buildingPicture_, building_);
    setLabelText(nameLabel_, row(kFirstNameRow + building_));
    flash_->setVisible(false);
    // The bubble waits at scale 0 and grows after 0.7 seconds; roll reads a scale above 0 as a
    // bubble that has to be put away.
    tipBubble_->setScale(0);
    tipBubble_->runAction(engine::Sequence::create({engine::DelayTime::create(0.7f), engine::ScaleTo::create(0.2f, 1.0f)}));
    // Waits for the opening to end. The guide points from the die when there is one to roll,
    // otherwise from the play button. If the layer is already closing, the idle loop must not
    // start, since it would replace the closing animation on the same timeline.
    runAfterDelay(
        this,
        [this] {
            engine::Node* from = JourneyState::dice() >= 1 ? static_cast<engine::Node*>(die_) : playButton_;
            LayerGuide::tryShowJourneyLightGuide(from, buildingNode_);
            if (!closing_) timeline_->gotoFrameAndPlay(20, 420, true);
        },
        1.0f / 3.0f);
    // Has to come before refresh, which draws the level from shownLevel_ and not from the stored
    // state.
    shownLevel_ = JourneyState::buildingLevel(building_);
    refresh();
    engine::NotificationCenter::instance().addObserver(this, "aisa_dice_changed",
                                                       [this](engine::Object*) { onDiceChanged(); });
    TC_INFO("journey: building layer of building %d at level %d", building_, shownLevel_);
    return true;
}

JourneyBuildLayer::~JourneyBuildLayer() {
    // The observer's callback holds a plain pointer to this layer, so it has to go with it.
    engine::NotificationCenter::instance().removeAllObservers(this);
    // A layer that goes in the middle of a roll leaves no screen that takes no touch.
    if (rolling_) JourneyState::isRunning = false;
    // Does nothing unless this layer still holds the lock.
    lockMap(false);
}

// mapLocked_ remembers whether this layer holds the lock, so the scene is told just when that
// changes. A layer that made no roll therefore leaves the map's touch state alone when it goes.
void JourneyBuildLayer::lockMap(bool locked) {
    if (mapLocked_ == locked) return;
    mapLocked_ = locked;
    if (MainMapScene::instance) MainMapScene::instance->setTouchable(!locked);
}

// Redraws the numbers, bars and panels from JourneyState, except the level: that comes from
// shownLevel_, which trails the stored level while pieces fly. It jumps straight to the resting
// frames, where onDiceChanged plays its way to them.
void JourneyBuildLayer::refresh() {
    const int dice = JourneyState::dice();
    diceLabel_->setString(std::to_string(dice));
    showJourneyDieFace(diePicture_, true);
    const int level = std::clamp(shownLevel_, 0, JourneyState::kBuildingTopLevel);
    const float percent = static_cast<float>(level) / static_cast<float>(JourneyState::kBuildingTopLevel) * 100.0f;
    levelBar_->setPercent(percent);
    levelLabel_->setString(std::to_string(level) + "/60");
    coinLabel_->setString(TextFormatter::formatNumber(finishCoins(building_)));
    // The building stays at half brightness until the bar is full: level 59 of 60 is about 98.3
    // percent and still grey, level 60 is exactly 100 and turns white.
    const engine::Color3B shade = percent >= 100.0f ? engine::Color3B{255, 255, 255} : engine::Color3B{128, 128, 128};
    completeColor_->setColor(shade);
    buildingPicture_->setColor(shade);
    const int pieces = JourneyState::pieces();
    // Multiplies before the integer division, or anything under 12 pieces would give 0. With 5
    // pieces it is 500 / 12 = 41.
    piecesBar_->setPercent(static_cast<float>(pieces * 100 / kPiecesPerDice));
    piecesLabel_->setString(std::to_string(pieces) + "/12");
    // The two timelines rest in matching states: frames 70 and 21 when there is a die to roll, 21
    // and 1 when there is none.
    noDiceTimeline_->gotoFrameAndPause(dice >= 1 ? 70 : 21);
    rollTimeline_->gotoFrameAndPause(dice >= 1 ? 21 : 1);
}

// Runs on the dice notification. The count and the die's face follow any change, but the panels
// move just when there are dice to roll; the change to the no-dice state is left to refresh.
void JourneyBuildLayer::onDiceChanged() {
    diceLabel_->setString(std::to_string(JourneyState::dice()));
    showJourneyDieFace(diePicture_, true);
    if (JourneyState::dice() < 1) return;
    // A timeline already at its resting frame is held there, so gaining more dice does not replay
    // the change.
    if (noDiceTimeline_->getCurrentFrame() == 70) noDiceTimeline_->gotoFrameAndPause(70);
    else noDiceTimeline_->gotoFrameAndPlay(50, 70, false);
    if (rollTimeline_->getCurrentFrame() == 21) rollTimeline_->gotoFrameAndPause(21);
    else rollTimeline_->gotoFrameAndPlay(0, 21, false);
}

void JourneyBuildLayer::onButtonTouch(engine::Widget* sender, engine::TouchEventType type) {
    if (!buttonReleased(sender, type)) return;
    // isRunning lives in JourneyState, not in this layer, so it blocks the close button too: a
    // roll has to be shown to its end before the layer can be closed by a touch.
    if (closing_ || JourneyState::isRunning) return;
    switch (sender->getTag()) {
        case kTagClose: close(); break;
        case kTagHelp:
            playSoundEffect("aad_far_if");
            LayerAsiaJourneyBuildHelp::open(getParent());
            break;
        case kTagRoll: roll(); break;
        case kTagPlay:
            playSoundEffect("aad_far_if");
            MainMapScene::showLayer(kLevelStartLayer);
            break;
        default: break;
    }
}

// closing_ is set first, so later touches and rolls are refused and the idle loop does not start
// over the closing animation. The layer stays until that has had its time.
void JourneyBuildLayer::close() {
    closing_ = true;
    timeline_->gotoFrameAndPlay(600, 620, false);
    runAfterDelay(this, [this] { removeFromParent(); }, kCloseSeconds);
    playSoundEffect("aad_abs_ghost");
}

void JourneyBuildLayer::openShopOnBoard() {
    if (findJourneyBoard(getParent())) openJourneyBoostShop(getParent());
}

// Checks first and changes nothing until a die and a level to raise are certain. From there the
// order matters: the stored state is complete before playJourneyThrow starts the show, so a layer
// removed halfway loses no level.
bool JourneyBuildLayer::roll() {
    // onButtonTouch tests much the same, but roll is public and can be called without it.
    if (rolling_ || closing_) return false;
    const int before = JourneyState::buildingLevel(building_);
    if (before >= JourneyState::kBuildingTopLevel) {
        // Finished and paid: nothing is left to raise.
        TC_INFO("journey: building %d is finished; the roll does nothing", building_);
        return false;
    }
    if (JourneyState::dice() < 1) {
        JourneyState::isRunning = false;
        openShopOnBoard();
        return false;
    }
    // Everything the roll earns is stored now; what follows only shows it.
    JourneyState::isRunning = true;
    // Marks isRunning as set by this layer; endRoll and the destructor clear the shared flag just
    // when this is true.
    rolling_ = true;
    playSoundEffect("aad_in__spend");
    lockMap(true);
    JourneyState::addDice(-1);
    JourneyState::addTaskProgress(EAsiaJourneyTaskType::rolls, 1);
    // The unsigned cast keeps the remainder from going negative, so the face lies between 0 and
    // kFaceCount - 1.
    const int face = static_cast<int>(static_cast<unsigned>(engine::Random::cRand()) % JourneyState::kFaceCount);
    JourneyState::setLastFace(face);
    const int points = JourneyState::facePoints(face);
    JourneyState::addTaskProgress(EAsiaJourneyTaskType::points, points);
    // The level is capped but the task above gets the full points: at level 58 a roll worth 5
    // stores level 60 and counts 5 for the task.
    const int after = std::min(before + points, JourneyState::kBuildingTopLevel);
    JourneyState::setBuildingLevel(building_, after);
    finishes_ = after >= JourneyState::kBuildingTopLevel;
    // Decided at the press: a timer that runs out during the animation no longer takes the rewards
    // away.
    const bool inWindow = JourneyState::buildingTimerLeft(building_) > 0;
    if (finishes_) {
        const int coins = finishCoins(building_);
        // The claim is a child of this layer and is also held by reference until showFinish passes
        // it on.
        coinsClaim_ = PendingRewardNode::create(kItemCoins, coins);
        if (coinsClaim_) addChild(coinsClaim_.get());
        JourneyState::addTaskProgress(EAsiaJourneyTaskType::coins, coins);
        if (inWindow) {
            for (int k = 0; k < kRewardsPerBuilding; ++k) {
                // Building 2 with k = 1 reads entry 2 * 3 + 1 = 7, which is item 39, three of
                // them.
                const auto at = static_cast<std::size_t>(building_ * kRewardsPerBuilding + k);
                auto* claim = PendingRewardNode::create(static_cast<GameItem>(rewardItems[at]), rewardCounts[at]);
                if (claim) addChild(claim);
                // A claim that could not be made is stored as null all the same, so that position
                // k still belongs to reward k in handOutRewards.
                rewardClaims_.emplace_back(claim);
            }
        }
    }
    TC_INFO("journey: building %d rolled face %d (%d points), level %d -> %d%s", building_, face, points, before, after,
            finishes_ ? (inWindow ? ", finished with its rewards" : ", finished") : "");
    // The display goes back to the old level, and the arriving pieces raise it from there.
    shownLevel_ = before;

    if (tipBubble_->getScale() > 0) {
        // Stops a growth still under way, which would work against the shrinking.
        tipBubble_->stopAllActions();
        tipBubble_->runAction(engine::ScaleTo::create(0.2f, 0.0f));
    }
    // The super dice has its own stretch of the die's timeline, frames 60 to 78 in place of 20 to
    // 38; both last 18 frames.
    const bool super = JourneyState::superDiceSecondsLeft() > 0;
    playJourneyThrow(diceBadge_, die_, dieTimeline_.get(), super ? 60 : 20, super ? 78 : 38, fade_,
                     [this, points] { throwDie(points); });
    return true;
}

// Called when the throw has been shown. refresh brings in the spent die and the new face while
// shownLevel_ still holds the old level.
void JourneyBuildLayer::throwDie(int points) {
    refresh();
    feedBuilding(points);
}

void JourneyBuildLayer::feedBuilding(int points) {
    if (points < 1) return;
    // Raised by the whole roll before the pieces start, because pieceArrived takes one off per
    // call.
    piecesInFlight_ += points;
    flyJourneyPieces(this, die_, buildingNode_, points, 130, 10, [this](bool last) { pieceArrived(last); });
}

// Moves the shown level up by one, but not past the stored one. With 5 pieces from level 58 to 60
// it shows 59, then 60 for the rest.
void JourneyBuildLayer::pieceArrived(bool last) {
    piecesInFlight_ = std::max(0, piecesInFlight_ - 1);
    // The level was stored at the press; each piece shows one more of it.
    shownLevel_ = std::min(shownLevel_ + 1, JourneyState::buildingLevel(building_));
    if (last) {
        // The last piece settles on the stored level, whatever the single steps added up to.
        shownLevel_ = JourneyState::buildingLevel(building_);
        LayerGuide::tryShowJourneyBuildGuide(chestIcon_, coinBox_);
        flashJourneyTarget(flash_);
        lockMap(false);
        // On a finish endRoll is left to handOutRewards, so rolling_ and isRunning hold the
        // buttons through the animation, and showFinish locks the map again.
        if (finishes_) {
            showFinish();
        } else {
            if (JourneyState::dice() < 1) openShopOnBoard();
            endRoll();
        }
    }
    refresh();
}

void JourneyBuildLayer::endRoll() {
    if (rolling_) JourneyState::isRunning = false;
    rolling_ = false;
}

// Three nested delays, each counted from the moment the one before it fired: the finishing frames
// start after 1/3 second, the coins pop about 2.17 seconds later and the rewards follow after
// another 2.5, about 5 seconds in all.
void JourneyBuildLayer::showFinish() {
    playSoundEffect("aad_get_yours");
    lockMap(true);
    // Leaves the idle loop at its end frame, which is also where the finishing frames begin.
    timeline_->gotoFrameAndPause(420);
    runAfterDelay(
        this,
        [this] {
            playSoundEffect("aad_bri_housework");
            timeline_->gotoFrameAndPlay(420, 570, false);
            runAfterDelay(
                this,
                [this] {
                    popJourneyCoins(coinLabel_, finishCoins(building_), coinsClaim_.get());
                    coinsClaim_.reset();
                    runAfterDelay(this, [this] { handOutRewards(); }, 2.5f);
                },
                2.1666667f);
        },
        0.33333334f);
}

// Ends the finishing roll. Without claims, because the building's timer had run out at the press,
// it refreshes the board and goes; with claims it first hands them to a popup. Both ways release
// the map, call endRoll and remove the layer.
void JourneyBuildLayer::handOutRewards() {
    lockMap(false);
    engine::Node* parent = getParent();
    JourneyBoardView* board = findJourneyBoard(parent);
    if (rewardClaims_.empty()) {
        runAfterDelay(
            this,
            [this] {
                // The board is looked up again, since it may have gone during the delay.
                if (JourneyBoardView* b = findJourneyBoard(getParent())) {
                    b->refresh();
                    b->refreshCounters();
                }
                // Stays last, as removal can destroy this layer.
                removeFromParent();
            },
            1.0f / 60.0f);
        endRoll();
        return;
    }
    PositionedRewardPopup* popup = parent ? PositionedRewardPopup::create() : nullptr;
    if (popup) {
        // The popup hangs on the parent, not on this layer, so that it outlives the removal below.
        parent->addChild(popup, 0);
        const engine::Vec2 standard{PositionedRewardPopup::kDefaultTarget, PositionedRewardPopup::kDefaultTarget};
        // The popup lies in the parent's space, so the die's world position has to be converted
        // into it.
        const engine::Vec2 atDie = parent->convertToNodeSpace(die_->worldPosition());
        for (int k = 0; k < kRewardsPerBuilding && k < static_cast<int>(rewardClaims_.size()); ++k) {
            const auto at = static_cast<std::size_t>(building_ * kRewardsPerBuilding + k);
            // The middle reward is shown as journey dice coming from the die; the other two use
            // the table's item and the standard place.
            const auto item = static_cast<GameItem>(k == 1 ? kItemJourneyDice : rewardItems[at]);
            popup->addClaimedMessage(item, rewardCounts[at], k == 1 ? atDie : standard,
                                     rewardClaims_[static_cast<std::size_t>(k)].get());
        }
        // The popup has been given the claims, so the layer's own references can go.
        rewardClaims_.clear();
    } else {
        // The rewards are credited when the layer goes.
        TC_WARN("%s: the reward popup could not be made", kWhat);
    }
    // The board behind shows the finished building now, not when the popup has gone.
    if (board) {
        board->refresh();
        board->refreshCounters();
    }
    endRoll();
    runAfterDelay(this, [this] { removeFromParent(); }, 0.2f);
}

// True means a building layer is on the parent, be it new or already there. An open layer is kept
// as it is, and buildingIndex is left alone so that it still matches that layer. The index has to
// be set before create, whose init reads it, and the name given to addChild is what the next call
// finds.
bool openJourneyBuildLayer(engine::Node* parent, int building) {
    if (!parent) return false;
    const std::string layerName = name(kJourneyBuildLayerNameId);
    if (parent->getChildByName(layerName)) return true;
    JourneyBuildLayer::buildingIndex = building;
    JourneyBuildLayer* layer = JourneyBuildLayer::create();
    if (!layer) return false;
    parent->addChild(layer, 0, layerName);
    return true;
}
