/*
 * Runs the journey's dice board. A roll first stores its whole outcome in JourneyState and only
 * then plays it, so shownCell_ and shownFinalLevel_ hold what is on screen while JourneyState
 * already holds the result. Control passes through callbacks: roll, the throw, then startWalk,
 * step, endWalk and land, or feedFinalBuilding once the token is on the last cell; both paths end
 * in finishRoll, which lets the buttons react again. The balloon works the same way in two calls,
 * takeBalloon to store and releaseBalloon to show.
 */
#include "game/journey/journey_board_layer.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/actions.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/effects.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "engine/notification_center.h"
#include "engine/sprites.h"
#include "game/inventory/coin_wallet.h"
#include "game/inventory/item_inventory.h"
#include "game/journey/journey_help_pages.h"
#include "game/journey/journey_roll_effects.h"
#include "game/journey/journey_screens.h"
#include "game/journey/journey_state.h"
#include "game/map/layer_guide.h"
#include "game/map/main_map_scene.h"
#include "game/map/map_popups.h"
#include "game/services/display_helpers.h"
#include "game/services/label_setters.h"
#include "game/services/reward_journal.h"
#include "game/services/text_formatter.h"
#include "game/services/text_service.h"
#include "engine/seams.h"

namespace {

using B = JourneyBoardLayer;
constexpr const char* kWhat = "journey board";

std::string name(int id) { return getNameTableString(id); }
std::string row(int n) { return TextFormatter::getCsvString(kJourneyTextTable, n); }

// Name ids of the layout's parts.
constexpr int kBackdropId = 1;
// These ids are keys of the name table. Some serve under several parents, such as kContentId in
// the scroll view and in the die, so a part must be looked up under its own parent and not from
// the root.
constexpr int kPanelId = 3;
constexpr int kScrollId = 246;
constexpr int kContentId = 36;
constexpr int kTrackId = 1111;
constexpr int kStartCellId = 1112;
constexpr int kCellPrefixId = 792;
constexpr int kGuideButtonId = 1107;
constexpr int kCompletionTimelineId = 1123;
constexpr int kTokenId = 1124;
constexpr int kTokenTimelineId = 1125;
constexpr int kTitleGroupId = 1126;
constexpr int kTopBarId = 1127;
constexpr int kTitleTextId = 1131;
constexpr int kBonusCoinId = 1133;
constexpr int kCoinsHolderId = 1134;
constexpr int kCoinsLabelId = 1135;
constexpr int kCloseId = 5;
constexpr int kExtraCoinsIconId = 1138;
constexpr int kSuperDiceIconId = 1139;
constexpr int kRollAreaId = 1140;
constexpr int kRollTimelineId = 1141;
constexpr int kFadeId = 1144;
constexpr int kRollButtonId = 1145;
constexpr int kDieId = 1146;
constexpr int kDieTimelineId = 1147;
constexpr int kDiePictureId = 1149;
constexpr int kDiceBadgeId = 210;
constexpr int kDiceLabelId = 1151;
constexpr int kTipId = 1152;
constexpr int kTipTextId = 232;
constexpr int kNoDiceId = 1154;
constexpr int kNoDiceTimelineId = 1155;
constexpr int kNoDiceInnerId = 1156;
constexpr int kNoDiceTextId = 248;
constexpr int kGoButtonId = 1158;
constexpr int kPiecesBarId = 1160;
constexpr int kPiecesTextId = 208;
constexpr int kPanelNodeId = 1162;
constexpr int kPanelTimelineId = 1163;
constexpr int kPanelInnerId = 126;
constexpr int kPictureId = 89;
constexpr int kHelpGroupId = 1168;
constexpr int kHelpHolderId = 1169;
constexpr int kHelpButtonId = 1170;
constexpr int kTaskIconId = 1172;
constexpr int kCompleteMarkId = 268;
constexpr int kFinalTipId = 1174;
constexpr int kFinalTipTextId = 1175;
constexpr int kFinalBarPanelId = 1178;
constexpr int kBarId = 134;
constexpr int kFinalBuildingId = 1180;
constexpr int kFlashId = 1181;
// The same id as kPiecesTextId; this one is looked up under the final cell, the other under the
// no-dice panel.
constexpr int kFinalLabelId = 208;
constexpr int kLandingEffectId = 1185;
constexpr int kCoinPopId = 1187;
constexpr int kBonusTimelineId = 1115;
// The building types follow one another from here: type 3 loads 1116 and type 9 loads 1122, right
// before the completion timeline's 1123.
constexpr int kFirstBuildingTimelineId = 1116;

// Rows of the text table.
constexpr int kTipRow = 15;
constexpr int kNoDiceRow = 27;
constexpr int kFinalTipRow = 28;
constexpr int kTitleRow = 30;
constexpr int kGoRow = 34;

// On a tall screen the title and the help button go up by this much and the lower panels go down
// by it. The scroll view grows by the same 160, from 1280 to 1440.
constexpr float kTallShift = 160.0f;
constexpr float kTallScrollHeight = 1440.0f;
constexpr float kScrollHeight = 1280.0f;
constexpr float kScrollWidth = 720.0f;
// Matches the closing frames 102 to 136 in close(): 34 frames last this long at 60 a second.
// Change the two together, or the board goes before or after its animation ends.
constexpr float kCloseSeconds = 0.56666666f;
constexpr float kJumpSeconds = 0.5f;
constexpr float kLandingDelay = 0.7222222f;
constexpr float kLandingTail = 0.6666667f;
// Matches frames 0 to 101 of the completion timeline at 60 a second; the end prize opens when this
// time is over.
constexpr float kCompletionSeconds = 1.6833333f;
constexpr int kBuiltFrame = 49;
constexpr int kBonusShownFrame = 20;

// Types 3 to 9 are buildings, and type - 3 is the building's index in JourneyState, 0 to 6. The
// last cell has type 10 and is not a building in this sense: its level is kept under
// kFinalBuilding.
bool isBuildingType(int type) { return type >= 3 && type <= 9; }

// A coin pop's amount: 1000 or 2000.
int drawCoins() { return 1000 + 1000 * (engine::Random::cRand() % 2); }

// A position is relative to the node's parent, so the parent does the conversion. A null node or
// one without a parent gives the origin.
engine::Vec2 worldOf(engine::Node* node) {
    return node && node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition()) : engine::Vec2{};
}

// Parks a timeline on frame n by playing a range of one frame. refreshCounters later reads the
// parked frame to tell which state a panel is in.
void holdFrames(engine::Timeline* t, int n) {
    if (t) t->gotoFrameAndPlay(n, n, false);
}

}  // namespace

// --- the track's rules

int JourneyBoardLayer::readCellType(const std::string& userData, int cell) {
    if (userData.empty()) return 0;
    // strtol sets errno on overflow but does not clear it, so an old ERANGE would otherwise reject
    // a good cell. Text after the number is ignored: "5 x" reads as 5.
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(userData.c_str(), &end, 10);
    if (end == userData.c_str()) {
        // atoi reads a text without a leading number as 0.
        if (userData.find_first_not_of(" \t\n") != std::string::npos) {
            TC_WARN("journey board: cell %d has no type in \"%s\"; read as 0", cell, engine::printable(userData).c_str());
        }
        return 0;
    }
    // The range is checked on the long, before the cast below could cut a large value down to one
    // that looks valid.
    if (errno == ERANGE || v < kStartType || v > kFinalType) {
        TC_WARN("journey board: cell %d has type \"%s\" outside -1..10; read as 0", cell,
                engine::printable(userData).c_str());
        return 0;
    }
    return static_cast<int>(v);
}

// Finds where a walk stops. The cell the token stands on is not tested, so a token can leave a
// stopping cell; the cells after it are. From cell 2 with 5 points the walk looks at cells 3 to 7:
// a stopping cell at 4 returns 4, and with none the result is 7. The end of the track caps the
// walk, and negative points count as 0.
int JourneyBoardLayer::walkEnd(const Track& track, int from, int points) {
    const int p = std::clamp(from, 0, kLastCell);
    const int last = std::min(kLastCell, p + std::max(0, points));
    for (int c = p + 1; c <= last; ++c) {
        if (track[static_cast<std::size_t>(c)] > kLastPassingType) return c;
    }
    return last;
}

// Looks for the farthest plain cell (type 0) within the balloon's reach, going back down to the
// token's own cell. If there is none at all, the full reach is taken. 0 means no flight.
int JourneyBoardLayer::balloonOffsetOn(const Track& track, int cell) {
    if (cell > kLastBalloonCell || cell < 0) return 0;
    // Cells past the end read as the final type, so the search can look beyond the track without
    // indexing outside the array.
    auto type = [&](int c) { return c <= kLastCell ? track[static_cast<std::size_t>(c)] : kFinalType; };
    int a = kBalloonReach;
    while (type(cell + a) != 0) {
        if (--a == -1) {
            a = kBalloonReach;
            break;
        }
    }
    // A building or the final cell among the cells before the full reach, the token's own
    // included, forbids the flight, so the balloon cannot carry the token over a building that
    // must be raised first.
    for (int i = 0; i < kBalloonReach; ++i) {
        if (type(cell + i) >= 3) return 0;
    }
    return a;
}

JourneyBoardLayer::WalkPlan JourneyBoardLayer::planWalk(int steps) {
    // Up to 4 steps are all jumps. Longer walks make 2 jumps and slide the rest: 6 steps give 4
    // slides of 0.3 s, 12 steps give 10 slides of 0.2 s. From 7 steps on the slides share 2
    // seconds, so a long walk takes no longer.
    if (steps > 4) return {2, steps - 2, steps >= 7 ? 2.0f / static_cast<float>(steps - 2) : 0.3f};
    return {std::max(0, steps), 0, 0.3f};
}

// --- creation

bool JourneyBoardLayer::findChildren() {
    using engine::Layout;
    // Each lookup tests its parent first, so a gap in the layout ends as a null pointer and not a
    // crash, and the return at the end decides whether the board can be used. Texts that are set
    // here and not kept are optional.
    engine::Node* panel = Layout::child(root_, name(kPanelId));
    scroll_ = panel ? Layout::child<engine::ScrollView>(panel, name(kScrollId)) : nullptr;
    guideButton_ = panel ? Layout::child<engine::Button>(panel, name(kGuideButtonId)) : nullptr;
    engine::Node* content = scroll_ ? Layout::childByPath(scroll_, name(kContentId)) : nullptr;
    trackNode_ = content ? Layout::child(content, name(kTrackId)) : nullptr;
    token_ = content ? Layout::child(content, name(kTokenId)) : nullptr;
    titleGroup_ = Layout::child(root_, name(kTitleGroupId));
    if (titleGroup_) {
        topBar_ = Layout::child(titleGroup_, name(kTopBarId));
        closeButton_ = Layout::child<engine::Button>(titleGroup_, name(kCloseId));
    }
    if (topBar_) {
        setLabelText(Layout::child<engine::Text>(topBar_, name(kTitleTextId)), row(kTitleRow));
        coinsHolder_ = Layout::child(topBar_, name(kCoinsHolderId));
        // The first of two labels with the journey coins; readTrack finds the second one in the
        // final cell, and drawJourneyCoins writes both.
        coinsLabels_[0] = coinsHolder_ ? Layout::child<engine::Text>(coinsHolder_, name(kCoinsLabelId)) : nullptr;
    }
    extraCoinsIcon_ = Layout::child(root_, name(kExtraCoinsIconId));
    superDiceIcon_ = Layout::child(root_, name(kSuperDiceIconId));
    rollArea_ = Layout::child(root_, name(kRollAreaId));
    if (rollArea_) {
        fade_ = Layout::child(rollArea_, name(kFadeId));
        rollButton_ = Layout::child<engine::Button>(rollArea_, name(kRollButtonId));
        die_ = Layout::child(rollArea_, name(kDieId));
        engine::Node* holder = die_ ? Layout::child(die_, name(kContentId)) : nullptr;
        diePicture_ = holder ? Layout::child<engine::Sprite>(holder, name(kDiePictureId)) : nullptr;
        engine::Node* badge = Layout::child(rollArea_, name(kDiceBadgeId));
        diceLabel_ = badge ? Layout::child<engine::Text>(badge, name(kDiceLabelId)) : nullptr;
        tip_ = Layout::child(rollArea_, name(kTipId));
    }
    noDice_ = Layout::child(root_, name(kNoDiceId));
    engine::Node* noDiceInner = noDice_ ? Layout::child(noDice_, name(kNoDiceInnerId)) : nullptr;
    if (noDiceInner) {
        setLabelTextStyled(Layout::child<engine::Text>(noDiceInner, name(kNoDiceTextId)), row(kNoDiceRow), 3);
        playButton_ = Layout::child<engine::Button>(noDiceInner, name(kGoButtonId));
        piecesBar_ = Layout::child<engine::LoadingBar>(noDiceInner, name(kPiecesBarId));
        piecesLabel_ = Layout::child<engine::Text>(noDiceInner, name(kPiecesTextId));
    }
    buildingPanel_ = Layout::child(root_, name(kPanelNodeId));
    engine::Node* panelInner = buildingPanel_ ? Layout::child(buildingPanel_, name(kPanelInnerId)) : nullptr;
    if (panelInner) {
        panelCloseButton_ = Layout::child<engine::Button>(panelInner, name(kRollButtonId));
        buildingPicture_ =
            panelCloseButton_ ? Layout::child<engine::Sprite>(panelCloseButton_, name(kPictureId)) : nullptr;
        buildButton_ = Layout::child<engine::Button>(panelInner, name(kGoButtonId));
    }
    engine::Node* helpGroup = Layout::child(root_, name(kHelpGroupId));
    helpHolder_ = helpGroup ? Layout::child(helpGroup, name(kHelpHolderId)) : nullptr;
    helpButton_ = helpHolder_ ? Layout::child<engine::Button>(helpHolder_, name(kHelpButtonId)) : nullptr;
    taskIcon_ = Layout::child(root_, name(kTaskIconId));
    for (engine::Button* b : {playButton_, buildButton_}) {
        if (b) setLabelText(Layout::child<engine::Text>(b, "Text"), row(kGoRow));
    }
    if (tip_) setLabelText(Layout::child<engine::Text>(tip_, name(kTipTextId)), row(kTipRow));
    // The rest of the class uses these pointers without testing them. Parents that are not listed
    // are covered by a child that is: playButton_ stands for noDice_, buildButton_ for
    // buildingPanel_, fade_ for rollArea_ and helpButton_ for helpHolder_. Keep that true when a
    // part is added or taken away.
    return scroll_ && guideButton_ && trackNode_ && token_ && topBar_ && closeButton_ && coinsLabels_[0] &&
           extraCoinsIcon_ && superDiceIcon_ && fade_ && rollButton_ && die_ && diePicture_ && diceLabel_ && tip_ &&
           playButton_ && piecesBar_ && piecesLabel_ && panelCloseButton_ && buildingPicture_ && buildButton_ &&
           helpButton_ && taskIcon_;
}

// Turns the cells' texts into types without touching a node. Entry 0 is ignored, as the first cell
// has the start type, and a cell without text becomes 0. Afterwards the start type stands on the
// first cell alone and the final type on the last alone, which the walk and the drawing rely on.
JourneyBoardLayer::Track JourneyBoardLayer::trackFromUserData(const std::vector<std::string>& userData) {
    Track track{};
    track[0] = kStartType;
    for (int k = 1; k < kCellCount; ++k) {
        const auto i = static_cast<std::size_t>(k);
        track[i] = i < userData.size() ? readCellType(userData[i], k) : 0;
    }
    if (track[kLastCell] != kFinalType) {
        // The last cell always stops the walk and feeds the final building.
        TC_WARN("journey board: the last cell has type %d; read as the final building", track[kLastCell]);
        track[kLastCell] = kFinalType;
    }
    for (int k = 1; k < kLastCell; ++k) {
        int& type = track[static_cast<std::size_t>(k)];
        if (type == kFinalType || type == kStartType) {
            TC_WARN("journey board: cell %d has type %d, kept for the first and last cells; read as 0", k, type);
            type = 0;
        }
    }
    return track;
}

bool JourneyBoardLayer::readTrack() {
    using engine::Layout;
    // Collects the cell nodes, the track's types and the parts of the final cell. It needs
    // trackNode_, so findChildren must have succeeded before.
    cells_[0] = Layout::child(trackNode_, name(kStartCellId));
    const std::string prefix = name(kCellPrefixId);
    bool found = cells_[0] != nullptr;
    std::vector<std::string> userData(kCellCount);
    for (int k = 1; k < kCellCount; ++k) {
        std::string cellName = prefix;
        // The start cell has a name of its own and the numbering begins after it, so cell 1 is the
        // prefix with 0 and cell k the prefix with k - 1.
        cellName += std::to_string(k - 1);
        engine::Node* cell = Layout::child(trackNode_, cellName);
        cells_[static_cast<std::size_t>(k)] = cell;
        if (cell) {
            userData[static_cast<std::size_t>(k)] = cell->getUserData();
        } else {
            found = false;
        }
    }
    track_ = trackFromUserData(userData);
    if (!found) return false;
    finalCell_ = cells_[kLastCell];
    completeMark_ = Layout::child(finalCell_, name(kCompleteMarkId));
    finalTip_ = Layout::child(finalCell_, name(kFinalTipId));
    if (finalTip_) setLabelTextStyled(Layout::child<engine::Text>(finalTip_, name(kFinalTipTextId)), row(kFinalTipRow), 2);
    engine::Node* barPanel = Layout::child(finalCell_, name(kFinalBarPanelId));
    finalBar_ = barPanel ? Layout::child<engine::LoadingBar>(barPanel, name(kBarId)) : nullptr;
    finalBuilding_ = Layout::child(finalCell_, name(kFinalBuildingId));
    finalFlash_ = finalBuilding_ ? Layout::child(finalBuilding_, name(kFlashId)) : nullptr;
    finalLabel_ = Layout::child<engine::Text>(finalCell_, name(kFinalLabelId));
    engine::Node* holder = Layout::child(finalCell_, name(kCoinsHolderId));
    coinsLabels_[1] = holder ? Layout::child<engine::Text>(holder, name(kCoinsLabelId)) : nullptr;
    for (int k = 1; k < kCellCount; ++k) {
        const int type = track_[static_cast<std::size_t>(k)];
        int file = 0;
        if (type == 0) file = kBonusTimelineId;
        if (isBuildingType(type)) file = kFirstBuildingTimelineId + type - 3;
        // Types 1, 2 and the final type have no timeline here. Their slot stays null, so users of
        // cellTimeline must test it.
        if (!file) continue;
        engine::Timeline* t = Layout::loadTimeline(name(file));
        if (!t) return false;
        cellTimelines_[static_cast<std::size_t>(k)] = t;
        cells_[static_cast<std::size_t>(k)]->runAction(t);
    }
    return completeMark_ && finalTip_ && finalBar_ && finalBuilding_ && finalFlash_ && finalLabel_ && coinsLabels_[1];
}

// The tag, not the button, picks the action in onButtonTouch; that is how the board's and the
// building panel's close buttons share kTagClose.
void JourneyBoardLayer::bindButton(engine::Button* button, int tag) {
    button->setTag(tag);
    button->setTouchEnabled(true);
    button->addTouchEventListener([this](engine::Widget* w, engine::TouchEventType t) { onButtonTouch(w, t); });
}

bool JourneyBoardLayer::init() {
    if (!Layer::init()) return false;
    using engine::Layout;
    const std::string file = name(kLayoutId);
    root_ = Layout::loadNode(file);
    engine::Timeline* timeline = root_ ? Layout::loadTimeline(file) : nullptr;
    // The order counts: findChildren fills trackNode_, which readTrack searches. Layout and
    // timelines are all checked before anything is stored, so a board that cannot be built leaves
    // the player's pieces and dice as they were.
    if (!timeline || !findChildren() || !readTrack()) {
        TC_ERROR("%s: layout \"%s\" cannot be used or lacks a child it needs", kWhat, engine::printable(file).c_str());
        return false;
    }
    rollTimeline_ = Layout::loadTimeline(name(kRollTimelineId));
    noDiceTimeline_ = Layout::loadTimeline(name(kNoDiceTimelineId));
    panelTimeline_ = Layout::loadTimeline(name(kPanelTimelineId));
    dieTimeline_ = Layout::loadTimeline(name(kDieTimelineId));
    tokenTimeline_ = Layout::loadTimeline(name(kTokenTimelineId));
    completionTimeline_ = Layout::loadTimeline(name(kCompletionTimelineId));
    if (!rollTimeline_ || !noDiceTimeline_ || !panelTimeline_ || !dieTimeline_ || !tokenTimeline_ ||
        !completionTimeline_) {
        TC_ERROR("%s: a timeline of its parts cannot be used", kWhat);
        return false;
    }

    // Pieces become dice when the board opens.
    const int pieces = JourneyState::pieces();
    // Whole bars become dice and the rest stays. With the map icon's numbers, 12 pieces for 3
    // dice, 30 pieces add 6 dice and leave 6 pieces. The icon's badge counts the same total before
    // and after. Both lines work from the local count, so the first cannot disturb the second.
    if (pieces >= kPiecesPerDice) {
        JourneyState::addDice(pieces / kPiecesPerDice * kDicePerPieces);
        JourneyState::addPieces(-(pieces / kPiecesPerDice * kPiecesPerDice));
    }

    playSoundEffect("aad_int_variable");
    timeline_ = timeline;
    addChild(root_);
    root_->runAction(timeline_.get());
    timeline_->gotoFrameAndPlay(0, 35, false);
    if (engine::Node* backdrop = Layout::child(root_, name(kBackdropId))) {
        const engine::Size size = backdrop->getContentSize();
        // The dim layer takes the backdrop's size and sits at order -1, behind the backdrop's
        // other children.
        if (engine::LayerColor* dim = engine::LayerColor::create({0, 0, 0, 200}, size.width, size.height)) {
            backdrop->addChild(dim, -1);
        }
    }

    const bool tall = isTallScreen();
    scroll_->setScrollBarWidth(0);
    scroll_->setContentSize({kScrollWidth, tall ? kTallScrollHeight : kScrollHeight});
    scroll_->setPositionY(tall ? 80.0f : 0.0f);
    titleGroup_->setPositionY(tall ? kTallShift : 0.0f);
    helpHolder_->setPositionY(tall ? kTallShift : 0.0f);
    if (tall) {
        rollArea_->setPositionY(-kTallShift);
        noDice_->setPositionY(-kTallShift);
        buildingPanel_->setPositionY(-kTallShift);
    } else {
        // On a normal screen only the roll area is put back to 0; the no-dice and building panels
        // keep the position from the layout.
        rollArea_->setPositionY(0);
    }

    bindButton(closeButton_, kTagClose);
    bindButton(panelCloseButton_, kTagClose);
    bindButton(rollButton_, kTagRoll);
    bindButton(playButton_, kTagPlay);
    bindButton(buildButton_, kTagBuild);
    bindButton(helpButton_, kTagHelp);
    bindButton(guideButton_, kTagGuide);
    bindJourneyBoostIcons(extraCoinsIcon_, superDiceIcon_, this);
    bindJourneyTaskIcon(taskIcon_, this, true);

    token_->runAction(tokenTimeline_.get());
    tokenTimeline_->gotoFrameAndPlay(0, 80, true);
    // Keeps the token in front of the cells; the landing effect and the coin pops are added above
    // it, at 2 and 3.
    token_->setLocalZOrder(1);
    finalCell_->runAction(completionTimeline_.get());
    completionTimeline_->gotoFrameAndPause(0);
    rollArea_->runAction(rollTimeline_.get());
    noDice_->runAction(noDiceTimeline_.get());
    buildingPanel_->runAction(panelTimeline_.get());
    die_->runAction(dieTimeline_.get());
    dieTimeline_->gotoFrameAndPause(0);
    finalFlash_->setVisible(false);

    // The tip starts at scale 0 and grows after 0.7 s, right after the guide had its chance to
    // open. It then stays until roll() finds a scale above 0 and shrinks it.
    tip_->setScale(0);
    tip_->runAction(engine::Sequence::create({
        engine::DelayTime::create(0.7f),
        engine::CallFunc::create([this] { LayerGuide::tryShowJourneyJoinGuide(guideButton_); }),
        engine::ScaleTo::create(0.2f, 1.0f),
        engine::DelayTime::create(2.0f),
    }));
    // The handler holds this, so the destructor has to remove it. While the build layer is open
    // beside the board the counters are left alone. Inside init the board has no parent yet, hence
    // the test.
    engine::NotificationCenter::instance().addObserver(this, "aisa_dice_changed", [this](engine::Object*) {
        if (!getParent() || !getParent()->getChildByName(name(kJourneyBuildLayerNameId))) refreshCounters();
    });

    // Puts the panels on the rest frames that refreshCounters and showDiceReady compare with: 370
    // for the roll area and 70 for the no-dice panel. This must come before refresh(), which
    // decides from them whether an entrance is played or a frame is just held.
    holdFrames(panelTimeline_.get(), 21);
    holdFrames(rollTimeline_.get(), 370);
    holdFrames(noDiceTimeline_.get(), 70);
    shownCell_ = JourneyState::tokenCell();
    refresh();
    // A completed final building whose prize was not claimed (the game stopped before it) shows it again.
    if (shownCell_ == kLastCell && finalBuildingDone()) runAfterDelay(this, [this] { openEndPrize(); }, 0.6f);
    return true;
}

// Asks the stored level, not the one on screen, so it is already true while the last pieces are
// still flying.
bool JourneyBoardLayer::finalBuildingDone() {
    return JourneyState::buildingLevel(JourneyState::kFinalBuilding) >= JourneyState::kFinalBuildingTopLevel;
}

// Needs the board's parent, which is why init calls it through a delay: there the board has not
// been added yet. The search by name keeps a second prize from opening over the first.
void JourneyBoardLayer::openEndPrize() {
    engine::Node* parent = getParent();
    if (parent && !parent->getChildByName(name(kJourneyRewardLayerNameId))) openJourneyReward(parent);
}

JourneyBoardLayer::~JourneyBoardLayer() {
    // The observer's handler captures this and must not outlive the board.
    engine::NotificationCenter::instance().removeAllObservers(this);
    if (rolling_) {
        // A board that goes mid-roll leaves no screen that takes no touch.
        JourneyState::isRunning = false;
        setTouchable(true);
    }
    if (slideSound_ >= 0) engine::AudioEngine::stop(slideSound_);
}

// --- drawing

engine::Node* JourneyBoardLayer::cellNode(int cell) const {
    return cell >= 0 && cell < kCellCount ? cells_[static_cast<std::size_t>(cell)] : nullptr;
}

int JourneyBoardLayer::cellType(int cell) const {
    // An index outside the track reads as the final type, so callers treat it as the end of the
    // track and not as a building.
    return cell >= 0 && cell < kCellCount ? track_[static_cast<std::size_t>(cell)] : kFinalType;
}

engine::Timeline* JourneyBoardLayer::cellTimeline(int cell) const {
    return cell >= 0 && cell < kCellCount ? cellTimelines_[static_cast<std::size_t>(cell)].get() : nullptr;
}

engine::Vec2 JourneyBoardLayer::cellPosition(int cell) const {
    engine::Node* node = cellNode(std::clamp(cell, 0, kLastCell));
    return node ? node->getPosition() : engine::Vec2{};
}

void JourneyBoardLayer::placeToken(int cell) {
    token_->setPosition(cellPosition(cell));
    // On the last cell the token is hidden; from there on rolls feed the final building and no
    // longer move it.
    token_->setVisible(cell < kLastCell);
}

void JourneyBoardLayer::setTouchable(bool on) {
    if (MainMapScene::instance) MainMapScene::instance->setTouchable(on);
}

bool JourneyBoardLayer::extraCoinsIconVisible() const { return extraCoinsIcon_ && extraCoinsIcon_->isVisible(); }

void JourneyBoardLayer::refresh() {
    // During a roll JourneyState already holds the cell where the walk will end. Taking it now
    // would make the token leap there before it has walked, so the shown cell is kept until the
    // roll is over.
    if (!rolling_) shownCell_ = JourneyState::tokenCell();
    placeToken(shownCell_);
    scrollToToken(0);
    refreshCounters();
    drawCells();
    drawJourneyCoins(JourneyState::journeyCoins());
}

void JourneyBoardLayer::drawCells() {
    const bool bonus = JourneyState::extraCoinsSecondsLeft() > 0;
    for (int i = 1; i < kCellCount; ++i) {
        const int type = track_[static_cast<std::size_t>(i)];
        engine::Timeline* t = cellTimeline(i);
        if (type == 0 && t) t->gotoFrameAndPause(bonus ? kBonusShownFrame : 0);
        if (isBuildingType(type) && t) {
            // A building behind the token counts as built without asking its level: a walk stops
            // at buildings, and roll() refuses to go on until the one under the token is at its
            // top level. Only the token's own cell needs the stored level.
            const bool built = i < shownCell_ ||
                               (i == shownCell_ && JourneyState::buildingLevel(type - 3) >= JourneyState::kBuildingTopLevel);
            t->gotoFrameAndPause(built ? kBuiltFrame : 0);
        }
    }
    // shownFinalLevel_ is -1 when nothing is in flight. While pieces fly it holds the level
    // reached so far, and the stored level is already ahead of it.
    const int level = shownFinalLevel_ >= 0 ? shownFinalLevel_ : JourneyState::buildingLevel(JourneyState::kFinalBuilding);
    completeMark_->setVisible(level >= JourneyState::kFinalBuildingTopLevel);
    finalTip_->stopAllActions();
    finalTip_->setScale(0);
    if (shownCell_ == kLastCell && level == 0) showFinalTip();
    finalBar_->setPercent(static_cast<float>(level) / 100.0f * 100.0f);
    std::string label = std::to_string(level);
    label += "/100";
    setLabelText(finalLabel_, label);
}

void JourneyBoardLayer::showFinalTip() {
    // A tip that is still playing is stopped first, so two sequences never pull at its scale
    // together.
    finalTip_->stopAllActions();
    finalTip_->setScale(0);
    finalTip_->runAction(engine::Sequence::create(
        {engine::ScaleTo::create(0.2f, 1.2f), engine::DelayTime::create(3.0f), engine::ScaleTo::create(0.2f, 0.0f)}));
}

void JourneyBoardLayer::drawJourneyCoins(int coins) {
    std::string text = "+";
    // Whole thousands, rounded down: 2500 shows as +2K and 900 as +0K.
    text += std::to_string(coins / 1000);
    text += "K";
    for (engine::Text* label : coinsLabels_) setLabelText(label, text);
}

// Updates the counts and then shows one of three panels: the building panel while the token's
// building is not finished, the roll button when there are dice, or the no-dice panel.
void JourneyBoardLayer::refreshCounters() {
    setLabelText(diceLabel_, std::to_string(JourneyState::dice()));
    showJourneyDieFace(diePicture_, shownCell_ == kLastCell);
    const int pieces = JourneyState::pieces();
    // The percent is cut to a whole number: 5 of 12 pieces give 41.67 and show as 41.
    piecesBar_->setPercent(static_cast<float>(static_cast<int>(static_cast<double>(pieces) / kPiecesPerDice * 100.0)));
    std::string text = std::to_string(pieces);
    text += "/12";
    setLabelText(piecesLabel_, text);
    const int type = cellType(shownCell_);
    if (shownCell_ != kLastCell && isBuildingType(type)) {
        showJourneyBuildingPicture(buildingPicture_, type - 3);
        // An unfinished building comes before the dice, because roll() would refuse anyway. The
        // early return leaves the roll and no-dice panels parked on frame 1.
        if (JourneyState::buildingLevel(type - 3) != JourneyState::kBuildingTopLevel) {
            holdFrames(rollTimeline_.get(), 1);
            holdFrames(noDiceTimeline_.get(), 1);
            panelTimeline_->gotoFrameAndPlay(0, 21, false);
            return;
        }
    }
    if (JourneyState::dice() >= 1) {
        showDiceReady();
    } else {
        // The current frame serves as the panel's state. If the exit has already reached frame 370
        // it is held, so repeated refreshes do not play it again; the no-dice panel's frame 21
        // below works the same way.
        if (rollTimeline_->getCurrentFrame() == 370) {
            holdFrames(rollTimeline_.get(), 370);
        } else {
            rollTimeline_->gotoFrameAndPlay(350, 370, false);
        }
        if (noDiceTimeline_->getCurrentFrame() == 21) {
            holdFrames(noDiceTimeline_.get(), 21);
        } else {
            noDiceTimeline_->gotoFrameAndPlay(0, 21, false);
        }
    }
    holdFrames(panelTimeline_.get(), 1);
}

void JourneyBoardLayer::showDiceReady() {
    // Frame 370 means the button was away, so its entrance is played; in other states it is set
    // straight to the entrance's last frame, 21.
    if (rollTimeline_->getCurrentFrame() == 370) {
        rollTimeline_->gotoFrameAndPlay(0, 21, false);
    } else {
        holdFrames(rollTimeline_.get(), 21);
    }
    // Removes a loop start still waiting from an earlier refresh, so they do not pile up. The new
    // one waits 0.35 s, which is the length of the 21 entrance frames at 60 a second.
    rollArea_->stopActionByTag(kTagRoll);
    engine::Action* loop = engine::Sequence::create({engine::DelayTime::create(0.35f), engine::CallFunc::create([this] {
                                                        rollTimeline_->gotoFrameAndPlay(30, 250, true);
                                                    })});
    loop->setTag(kTagRoll);
    rollArea_->runAction(loop);
    if (noDiceTimeline_->getCurrentFrame() == 70) {
        holdFrames(noDiceTimeline_.get(), 70);
    } else {
        noDiceTimeline_->gotoFrameAndPlay(50, 70, false);
    }
    holdFrames(panelTimeline_.get(), 1);
}

// Scrolls so that the token is near the middle of the screen. 100 percent is the bottom of the
// track, where the walk begins, and the value falls as the token climbs.
void JourneyBoardLayer::scrollToToken(float duration) {
    const float y = token_->getPositionY() + 20.0f;
    const float h = engine::Director::instance().getVisibleSize().height;
    float percent = 100.0f;
    const float range = scroll_->getInnerContainerSize().height - scroll_->getContentSize().height;
    // For example, with a visible height of 1280, a y of 1040 is 400 above the middle; with 2000
    // of scroll range that is 20 percent, so the view goes to 80. A token in the lower half stays
    // at 100, and a content no taller than the view skips the division.
    if (y > h / 2 && range > 0) percent = std::clamp(100.0f - (y - h / 2) / range * 100.0f, 0.0f, 100.0f);
    if (duration <= 0) {
        scroll_->jumpToPercentVertical(percent);
    } else {
        scroll_->scrollToPercentVertical(percent, duration, false);
    }
}

// --- buttons

void JourneyBoardLayer::onButtonTouch(engine::Widget* sender, engine::TouchEventType type) {
    // isRunning covers the whole roll and closing_ the closing animation, so no button, not even
    // close, acts during either.
    if (!buttonReleased(sender, type) || JourneyState::isRunning || closing_) return;
    switch (sender->getTag()) {
        case kTagClose: close(); break;
        case kTagRoll: roll(); break;
        case kTagPlay:
            playSoundEffect("aad_far_if");
            MainMapScene::showLayer(kLayerLevelStart);
            break;
        case kTagBuild: {
            const int type = cellType(shownCell_);
            // The panel's button is useful only on a building cell; elsewhere type - 3 would not
            // be a valid building index.
            if (!isBuildingType(type) || shownCell_ == kLastCell) break;
            playSoundEffect("aad_far_if");
            openJourneyBuildLayer(getParent(), type - 3);
            break;
        }
        case kTagHelp:
            playSoundEffect("aad_far_if");
            LayerAsiaJourneyHelp::open(getParent());
            break;
        case kTagGuide:
            if (JourneyState::guideStep() == 1) {
                // The button and the top bar have different parents, so the bar's position goes
                // through world space before it becomes the button's.
                guideButton_->setPosition(
                    guideButton_->getParent()->convertToNodeSpace(topBar_->getParent()->convertToWorldSpace(topBar_->getPosition())));
                LayerGuide::tryShowJourneyCatalogGuide(guideButton_);
            } else if (JourneyState::guideStep() == 2) {
                guideButton_->setVisible(false);
                LayerGuide::tryShowJourneyFlightGuide(die_);
            }
            break;
        default: break;
    }
}

void JourneyBoardLayer::close() {
    // Set first and not cleared again: from here on taps and roll() are refused while the board
    // plays its exit.
    closing_ = true;
    playSoundEffect("aad_abs_ghost");
    timeline_->gotoFrameAndPlay(102, 136, false);
    closeChainPopupAfter(this, kCloseSeconds);
}

void JourneyBoardLayer::openShop() { openJourneyBoostShop(getParent()); }

// Spends one die and starts the roll; true only when a die was spent. The refusals come in a fixed
// order: a roll running or the board closing, no dice (the shop opens), a finished track (the
// prize opens), then an unfinished building under the token.
bool JourneyBoardLayer::roll() {
    if (JourneyState::isRunning || closing_) return false;
    if (JourneyState::dice() < 1) {
        openShop();
        return false;
    }
    const int from = JourneyState::tokenCell();
    if (from >= kLastCell && finalBuildingDone()) {
        // The track is done and its prize not yet claimed: the prize opens, no die is spent.
        openEndPrize();
        return false;
    }
    const int here = cellType(from);
    if (from != kLastCell && isBuildingType(here) &&
        JourneyState::buildingLevel(here - 3) < JourneyState::kBuildingTopLevel) {
        // The building is raised in its own layer before the token goes on.
        return false;
    }
    // Everything the roll decides is stored now; what follows only shows it.
    rolling_ = true;
    // Shared with the other journey screens through JourneyState, so it must be cleared on each
    // way out: finishRoll does so, and the destructor if the board goes first.
    JourneyState::isRunning = true;
    playSoundEffect("aad_in__spend");
    setTouchable(false);
    JourneyState::addDice(-1);
    JourneyState::addTaskProgress(EAsiaJourneyTaskType::rolls, 1);
    const int face = engine::Random::cRand() % JourneyState::kFaceCount;
    JourneyState::setLastFace(face);
    const int points = JourneyState::facePoints(face);
    JourneyState::addTaskProgress(EAsiaJourneyTaskType::points, points);
    int levelBefore = 0;
    if (from >= kLastCell) {
        levelBefore = JourneyState::buildingLevel(JourneyState::kFinalBuilding);
        // The level shows its old value until the pieces arrive.
        shownFinalLevel_ = levelBefore;
        JourneyState::setBuildingLevel(JourneyState::kFinalBuilding,
                                       std::min(JourneyState::kFinalBuildingTopLevel, levelBefore + points));
    } else {
        // The walk can be shorter than the points when a stopping cell is in the way, so the cells
        // task counts the distance really covered and the points task above counts the full throw.
        const int end = walkEnd(track_, from, points);
        JourneyState::setTokenCell(end);
        JourneyState::addTaskProgress(EAsiaJourneyTaskType::cells, end - from);
        const int type = cellType(end);
        landingCoins_ = 0;
        // Coins fall on type 1 cells, and on plain cells while the extra coins run. The amount is
        // drawn and its claim made here, at the press; land() only shows them.
        if (type == 1 || (type == 0 && JourneyState::extraCoinsSecondsLeft() > 0)) {
            landingCoins_ = drawCoins();
            landingClaim_ = PendingRewardNode::create(kItemCoins, landingCoins_);
            if (landingClaim_) addChild(landingClaim_.get());
            JourneyState::addTaskProgress(EAsiaJourneyTaskType::coins, landingCoins_);
        }
        // The building's time starts with the press, not when the token arrives.
        if (isBuildingType(type)) JourneyState::startBuildingTimer(type - 3);
    }

    if (tip_->getScale() > 0) {
        tip_->stopAllActions();
        tip_->runAction(engine::ScaleTo::create(0.2f, 0.0f));
    }
    const bool super = JourneyState::superDiceSecondsLeft() > 0;
    // The super die uses its own frames, 40 to 58, in the same timeline as the normal 0 to 18.
    // When the throw ends, rolling_ is still set, so refresh() draws the old cell and the walk can
    // start from there.
    playJourneyThrow(diceLabel_->getParent(), die_, dieTimeline_.get(), super ? 40 : 0, super ? 58 : 18, fade_,
                     [this, points, from, levelBefore] {
                         refresh();
                         if (from >= kLastCell) {
                             feedFinalBuilding(points, levelBefore);
                         } else {
                             startWalk(JourneyState::tokenCell() - from);
                         }
                     });
    return true;
}

// --- the walk

void JourneyBoardLayer::startWalk(int steps) {
    // Zero steps give an empty plan, and the sequence then goes straight to endWalk, so the roll
    // still comes to its end.
    const WalkPlan plan = planWalk(steps);
    jumps_ = plan.jumps;
    slides_ = plan.slides;
    slideSeconds_ = plan.slideSeconds;
    // One sequence for the whole walk, so that short slides lose no time between them.
    std::vector<engine::FiniteTimeAction*> steps_;
    for (int i = 0; i < plan.jumps; ++i) {
        // The targets are worked out now, from the cell still shown; step() will move shownCell_
        // on while the sequence runs.
        const engine::Vec2 to = cellPosition(shownCell_ + i + 1);
        // step() runs before the move it belongs to, so the sound and the scrolling go along with
        // the token.
        steps_.push_back(engine::CallFunc::create([this] { step(); }));
        steps_.push_back(engine::JumpTo::create(kJumpSeconds, to, 60, 1));
    }
    for (int i = 0; i < plan.slides; ++i) {
        const engine::Vec2 to = cellPosition(shownCell_ + plan.jumps + i + 1);
        steps_.push_back(engine::CallFunc::create([this] { step(); }));
        steps_.push_back(engine::MoveTo::create(plan.slideSeconds, to));
    }
    steps_.push_back(engine::CallFunc::create([this] { endWalk(); }));
    token_->runAction(engine::Sequence::create(std::move(steps_)));
}

// Books one move of the walk, jumps before slides, in the same order in which startWalk queued
// them. shownCell_ advances here, at the start of the move.
void JourneyBoardLayer::step() {
    if (jumps_ > 0) {
        --jumps_;
        playSoundEffect("aad_ame_aeroplane");
        ++shownCell_;
        // The sliding sound starts with the last jump and runs through all slides. Its id is kept
        // so that endWalk, or the destructor, can stop it.
        if (jumps_ == 0 && slides_ > 0) slideSound_ = playSoundEffect("aad_din_unchecked");
        scrollToToken(0.5f);
    } else if (slides_ > 0) {
        --slides_;
        ++shownCell_;
        scrollToToken(slideSeconds_);
    }
}

void JourneyBoardLayer::endWalk() {
    if (slideSound_ >= 0) engine::AudioEngine::stop(slideSound_);
    slideSound_ = -1;
    // The shown walk ends where the press stored it.
    shownCell_ = JourneyState::tokenCell();
    placeToken(shownCell_);
    playSoundEffect("aad_idl_foxyladies");
    engine::Node* effect = engine::Layout::loadNode(name(kLandingEffectId));
    engine::Timeline* t = effect ? engine::Layout::loadTimeline(name(kLandingEffectId)) : nullptr;
    if (effect && t) {
        effect->setPosition(token_->getPosition());
        token_->getParent()->addChild(effect, 2);
        effect->runAction(t);
        t->gotoFrameAndPlay(0, 95, false);
        // land() hangs on the effect's own sequence, so it goes away with the effect if the board
        // is torn down.
        effect->runAction(engine::Sequence::create({engine::DelayTime::create(kLandingDelay), engine::CallFunc::create([this] { land(); }),
                                                    engine::DelayTime::create(kLandingTail), engine::RemoveSelf::create()}));
    } else {
        TC_WARN("%s: the landing effect cannot be shown", kWhat);
        // Without the effect the landing still has to happen: land() gives the touch back and ends
        // the roll.
        land();
    }
}

void JourneyBoardLayer::land() {
    // Touch returns to the map now, but isRunning stays set until finishRoll, so the board's own
    // buttons wait a little longer.
    setTouchable(true);
    const int type = cellType(shownCell_);
    float d = 0.6f;
    bool shopCheck = true;
    switch (type) {
        case 0:
        case 1:
            // Plain and coin cells share this case; a plain cell has an amount only if the extra
            // coins ran at the press. The claim is handed to the pop, then the board drops its own
            // hold on it.
            if (landingCoins_ > 0) popJourneyCoins(token_, landingCoins_, landingClaim_.get());
            landingClaim_ = nullptr;
            landingCoins_ = 0;
            // A plain cell ends the roll at once; the other cells leave 0.6 s for what they show.
            if (type == 0) d = 0;
            break;
        case 2: openJourneyChestOpen(getParent()); break;
        case kFinalType:
            playSoundEffect("aad_pla_order");
            refresh();
            showFinalTip();
            break;
        default:
            if (isBuildingType(type)) {
                refresh();
                if (JourneyState::guideStep() == 3) {
                    // At this guide step the guide points at the cell instead of the build layer
                    // opening, and the shop is kept from covering it.
                    shopCheck = false;
                    engine::Node* cell = cellNode(shownCell_);
                    runAfterDelay(this, [cell] { LayerGuide::tryShowJourneyGoGuide(cell); }, 0.5f);
                } else {
                    openJourneyBuildLayer(getParent(), type - 3);
                }
            }
            break;
    }
    endRollAfter(d);
    if (shopCheck && JourneyState::dice() == 0) openShop();
}

void JourneyBoardLayer::endRollAfter(float seconds) {
    // Zero ends the roll within this call, without waiting for a later frame.
    if (seconds <= 0) {
        finishRoll();
        return;
    }
    runAfterDelay(this, [this] { finishRoll(); }, seconds);
}

void JourneyBoardLayer::finishRoll() {
    // Clears both flags of the roll, the board's own and the shared one. Touch is not handled
    // here; callers give it back themselves.
    rolling_ = false;
    JourneyState::isRunning = false;
}

// --- the final building

void JourneyBoardLayer::feedFinalBuilding(int points, int levelBefore) {
    // Without points no piece would fly and bring the callback that ends the roll, so it ends
    // here.
    if (points < 1) {
        setTouchable(true);
        finishRoll();
        return;
    }
    shownFinalLevel_ = levelBefore;
    flyJourneyPieces(this, die_, finalBuilding_, points, 80, 50, [this](bool last) {
        // Each arriving piece raises the shown level by one up to the top, so the bar climbs
        // although the full sum was stored at the press.
        const int before = shownFinalLevel_;
        shownFinalLevel_ = std::min(JourneyState::kFinalBuildingTopLevel, shownFinalLevel_ + 1);
        if (last) {
            setTouchable(true);
            flashJourneyTarget(finalFlash_);
            // Back to the stored level, before the refresh() at the end of the callback draws it.
            shownFinalLevel_ = -1;
            // before is the level without the last piece, so 99 or more means the building is now
            // complete. From 97, 3 points reach 99 before the last piece and play the completion;
            // 2 points reach 98 and the game goes on.
            if (before < 99) {
                if (JourneyState::dice() == 0) openShop();
                finishRoll();
            } else {
                // Touch is taken away again until the completion has played and the prize opens.
                setTouchable(false);
                playSoundEffect("aad_con_contribution");
                completionTimeline_->gotoFrameAndPlay(0, 101, false);
                runAfterDelay(this,
                              [this] {
                                  finishRoll();
                                  setTouchable(true);
                                  openEndPrize();
                              },
                              kCompletionSeconds);
            }
        }
        refresh();
    });
}

// --- the balloon, the bonus coins and the journey coins

int JourneyBoardLayer::balloonOffset() { return balloonOffsetOn(track_, JourneyState::tokenCell()); }

// Stores the flight and returns its length; 0 means none was possible and nothing changed.
// releaseBalloon shows it afterwards, with the cell, coins and claim kept here.
int JourneyBoardLayer::takeBalloon() {
    const int from = JourneyState::tokenCell();
    const int h = balloonOffset();
    if (h <= 0) return 0;
    JourneyState::setTokenCell(from + h);
    balloonCell_ = from + h;
    balloonCoins_ = 0;
    balloonClaim_ = nullptr;
    if (JourneyState::extraCoinsSecondsLeft() > 0) {
        balloonCoins_ = drawCoins();
        balloonClaim_ = PendingRewardNode::create(kItemCoins, balloonCoins_);
        // The claim stays under the board until the coin pop takes it over.
        if (balloonClaim_) addChild(balloonClaim_.get());
        JourneyState::addTaskProgress(EAsiaJourneyTaskType::coins, balloonCoins_);
    }
    return h;
}

void JourneyBoardLayer::releaseBalloon(engine::Vec2 start) {
    playSoundEffect("aad_pra_arm");
    // The cell remembered by takeBalloon, or the stored one if no flight was taken. The memory is
    // cleared so that it serves one flight.
    const int target = balloonCell_ >= 0 ? balloonCell_ : JourneyState::tokenCell();
    balloonCell_ = -1;
    engine::Node* balloon = ItemInventory::makeIcon(41, 0, 0, true);
    if (!balloon) {
        TC_WARN("%s: the balloon cannot be shown", kWhat);
        // Without a balloon to draw, the token is simply put on its stored cell.
        refresh();
        return;
    }
    balloon->setScale(1.2f);
    balloon->setPosition(convertToNodeSpace(start));
    addChild(balloon, 100);
    const float targetY = convertToNodeSpace(trackNode_->convertToWorldSpace(cellPosition(target))).y;
    // The amount and the claim move into locals that the callback captures, so the fields are free
    // for another flight while this one still plays.
    const int coins = balloonCoins_;
    engine::Ref<PendingRewardNode> claim = balloonClaim_;
    balloonCoins_ = 0;
    balloonClaim_ = nullptr;
    token_->runAction(engine::ScaleTo::create(0.33f, 0.0f));
    balloon->runAction(engine::Sequence::create({
        engine::Spawn::create({engine::MoveTo::create(0.5f, convertToNodeSpace(worldOf(token_))), engine::ScaleTo::create(0.5f, 1.0f)}),
        engine::DelayTime::create(0.33f),
        engine::CallFunc::create([this, target] {
            // The token moves while it is scaled to 0, so the leap is not seen. The balloon needs
            // 0.5 s to reach it and waits 0.33 s, so this happens at 0.83 s; the token grows back
            // at 2.33 s, after the 1.5 s rise.
            shownCell_ = target;
            placeToken(target);
            scrollToToken(1.5f);
        }),
        engine::CallFunc::create([balloon, targetY] {
            balloon->runAction(engine::MoveTo::create(1.5f, {balloon->getPositionX(), targetY}));
        }),
        engine::DelayTime::create(1.5f),
        engine::CallFunc::create([this, coins, claim] {
            token_->runAction(engine::ScaleTo::create(0.33f, 1.0f));
            if (coins > 0) popJourneyCoins(token_, coins, claim.get());
            refresh();
        }),
        engine::DelayTime::create(0.33f),
        engine::ScaleTo::create(0.33f, 0.0f),
        engine::RemoveSelf::create(),
    }));
}

// Lets the bonus coins appear on the plain cells as a wave, each two frames (at 60 a second) after
// the one before: the third starts after 4 / 60 s. Coins already visible are skipped and take no
// place in the wave.
void JourneyBoardLayer::showExtraCoinsOnCells() {
    int n = 0;
    for (int i = 0; i < kCellCount; ++i) {
        if (track_[static_cast<std::size_t>(i)] != 0 || !cellTimeline(i)) continue;
        engine::Node* coin = engine::Layout::findByPath(cellNode(i), name(kBonusCoinId));
        if (coin && coin->isVisible()) continue;
        engine::Timeline* t = cellTimeline(i);
        runAfterDelay(cellNode(i), [t] { t->gotoFrameAndPlay(1, kBonusShownFrame, false); }, 2.0f * static_cast<float>(n) / 60.0f);
        ++n;
    }
}

void JourneyBoardLayer::addJourneyCoins(int) {
    engine::ParticleSystem* p = addParticleEffect(coinsHolder_, "ok/juic_interprocess.plist", {49, 35}, {0.5f, 0.5f}, 1.0f);
    if (p) p->setLocalZOrder(100);
    // A pulse still running is cut off, so calls close together do not mix their scaling. The text
    // changes at the largest size and is read from JourneyState, so the new total must be stored
    // by then.
    coinsHolder_->stopAllActions();
    coinsHolder_->runAction(engine::Sequence::create({
        engine::ScaleTo::create(1.0f / 6, 1.5f),
        engine::CallFunc::create([this] { drawJourneyCoins(JourneyState::journeyCoins()); }),
        engine::DelayTime::create(1.0f / 6),
        engine::ScaleTo::create(1.0f / 6, 1.0f),
    }));
}

// --- the coin pop, shared with the building layer

void popJourneyCoins(engine::Node* at, int amount, PendingRewardNode* claim) {
    engine::Node* parent = at ? at->getParent() : nullptr;
    if (!parent) {
        TC_WARN("journey: a coin pop has no place; its coins are credited at once");
        // Whenever the pop cannot be shown the claim is settled here instead, so that its coins
        // are not lost with the animation.
        if (claim) claim->settle();
        return;
    }
    playSoundEffect("aad_ska_boy");
    const std::string file = name(kCoinPopId);
    engine::Node* pop = engine::Layout::loadNode(file);
    engine::Timeline* t = pop ? engine::Layout::loadTimeline(file) : nullptr;
    if (!pop || !t) {
        if (claim) claim->settle();
        return;
    }
    pop->setPosition(at->getPosition());
    pop->setScale(1.3f);
    parent->addChild(pop, 3);
    setLabelText(engine::Layout::child<engine::Text>(pop, "Text"), TextFormatter::formatNumber(amount));
    pop->runAction(t);
    t->gotoFrameAndPlay(0, 75, false);
    // The claim goes with the pop: a pop that is torn down early still credits it.
    engine::Ref<PendingRewardNode> held = claim;
    // Moves the claim from its old parent to the pop; the reference held above keeps it alive
    // during the move and until the callback has used it.
    if (claim) reparentNode(claim, pop);
    // Taken in world space now, because the token may have moved or its view scrolled by the time
    // the coins fly, 1.25 s later.
    const engine::Vec2 from = parent->convertToWorldSpace(at->getPosition());
    pop->runAction(engine::Sequence::create({
        engine::DelayTime::create(1.25f),
        engine::CallFunc::create([from, held] {
            MainMapScene* map = MainMapScene::instance;
            const engine::Vec2 to = CoinWallet::endPos + engine::Vec2{15, -45};
            // Without a claim the pop is only a picture, and no coins fly. Without a map the world
            // points are used as they are.
            if (held) {
                CoinWallet::flyClaimedCoins(map, map ? map->convertToNodeSpace(from) : from,
                                            map ? map->convertToNodeSpace(to) : to, held.get());
            }
        }),
        engine::RemoveSelf::create(),
    }));
}

// --- the entries

bool openJourneyBoard(engine::Node* parent) {
    if (!parent) return false;
    const std::string nodeName = name(JourneyBoardView::kNameId);
    // A board already open under this parent counts as success, so calling twice does not stack
    // two. The check works because the board is added under this same name below.
    if (parent->getChildByName(nodeName)) return true;
    JourneyBoardLayer* board = JourneyBoardLayer::create();
    if (!board) {
        TC_ERROR("journey: the board cannot be made");
        return false;
    }
    parent->addChild(board, 0, nodeName);
    return true;
}

void registerJourneyBoardLayer() {
    // Makes the board known in two ways: as a map layer that showLayer can open, which the map
    // icon uses, and as a step of the popup chain that opens it by itself.
    addMapLayer({.layer = kLayerJourneyBoard,
                 .nodeNameId = JourneyBoardView::kNameId,
                 .create = []() -> engine::Node* { return JourneyBoardLayer::create(); }});
    addPopupChainStep({.order = JourneyBoardLayer::kChainStep,
                       .due = [] { return JourneyState::shouldAutoShow(); },
                       .show = [](MainMapScene& map) {
                           const bool shown = showChainLayer(
                               map, []() -> engine::Node* { return JourneyBoardLayer::create(); },
                               name(JourneyBoardView::kNameId), kWhat);
                           // Marked only when the board really came up, so a failed attempt does
                           // not count as shown.
                           if (shown) JourneyState::markShown();
                           return shown;
                       }});
}
