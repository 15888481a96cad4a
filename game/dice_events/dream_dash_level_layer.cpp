/*
 * Runs the screen that lists the event's five boards, from loading its layout to closing or
 * handing over to a board. init looks up the parts, binds the buttons and ends in show, which
 * starts the opening, the countdown and the guide and has refreshBoards turn the stored cycle into
 * timeline frames. Touches arrive at onButtonTouch, which sorts them by the sender's tag. The
 * prize and the notice are popups built by openPopup, the second following when the first is
 * collected. Delayed steps run on keyed timers, and closing_ stops guide steps and presses once
 * the layer is leaving.
 */
#include "game/dice_events/dream_dash_level_layer.h"

#include <charconv>
#include <cstdlib>
#include <string>

#include "engine/actions.h"
#include "engine/effects.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "game/dice_events/dream_dash_board.h"
#include "game/dice_events/dream_dash_help_layer.h"
#include "game/dice_events/dream_dash_sale_layer.h"
#include "game/map/main_map_scene.h"
#include "game/map/map_popups.h"
#include "game/services/display_helpers.h"
#include "game/services/game_clock.h"
#include "game/services/label_setters.h"
#include "game/services/text_formatter.h"
#include "game/services/text_service.h"

namespace {

constexpr const char* kWhat = "dream-dash level layer";

// Name ids of the layout's parts.
constexpr int kPanelId = 287;
constexpr int kTitleRowId = 288;
constexpr int kTitleId = 471;
constexpr int kNoteId = 289;
constexpr int kPrizeLabelId = 290;
constexpr int kCountdownRowId = 293;
constexpr int kCountdownId = 294;
constexpr int kCloseRowId = 295;
constexpr int kCloseButtonId = 296;
constexpr int kBoardButtonId = 478;
// The popups' message below has the same name id, 348. The two do not clash because each lookup
// starts at its own parent: a board's node here, a popup's panel there.
constexpr int kBoardHiddenId = 348;
constexpr int kOfferButtonId = 297;
constexpr int kOfferLabelId = 298;
constexpr int kHelpButtonId = 311;
constexpr int kBackdropHolderId = 485;
constexpr int kGuidePopupId = 486;
constexpr int kGuideCoverId = 321;
constexpr int kGuideTextId = 322;
constexpr int kGuideLine1Id = 492;
constexpr int kGuideLine2Id = 495;
constexpr int kEffectHolderId = 365;
constexpr int kFirstEffectId = 366;
// The effect nodes have consecutive name ids, 366 to 370, so playBackgroundEffect finds them by
// adding 0 to 4 to the first.
constexpr int kEffectCount = 5;
// The popups' parts.
constexpr int kPopupButtonId = 344;
constexpr int kPictureTitleId = 346;
constexpr int kTextTitleId = 347;
constexpr int kMessageId = 348;
constexpr int kButtonLabelId = 349;
constexpr int kPrizeHolderId = 508;
constexpr int kPrizeCountId = 509;

// Texts.
constexpr int kTitleText = 553;
constexpr int kNoteText = 562;
constexpr int kOfferText = 550;
constexpr int kGuideText1 = 563;
constexpr int kGuideText2 = 564;
constexpr int kPrizeTitleText = 312;
constexpr int kPrizeMessageText = 313;
constexpr int kCollectText = 310;
constexpr int kNoticeMessageText = 565;
constexpr int kNoticeButtonText = 561;

// The layer's timeline.
constexpr int kShowTo = 70;
constexpr int kGuideInFrom = 100;
// The ten frames from 100 to 110 match kGuideSwapSeconds at 60 frames a second (10 / 60 =
// 0.16667), so the second guide step starts where this stretch ends. Change the two together.
constexpr int kGuideInTo = 110;
constexpr int kGuideTo = 160;
constexpr int kCloseFrom = 335;
// The 25 frames from 335 to 360 last 0.41667 s at 60 frames a second, which is kCloseSeconds. A
// longer stretch here needs a longer delay there, or the layer goes before its animation ends.
constexpr int kCloseTo = 360;

// Tall screens.
constexpr float kTallCountdownY = 511.73f;
constexpr float kCountdownY = 431.73f;
// The tall heights are the normal ones plus kTallRise: 548.55 + 80 = 628.55 here and 431.73 + 80 =
// 511.73 for the countdown.
constexpr float kTallTitleY = 628.55f;
constexpr float kTitleY = 548.55f;
constexpr float kTallRise = 80.0f;

// The guide's order of the first board and the guide popup.
constexpr int kLowZ = 14;
// show gives the guide popup the higher value and the first board the lower one; startGuide later
// swaps them. Both nodes are children of the panel, so the two values order them against each
// other.
constexpr int kHighZ = 15;

// The pointing hand and the balloons.
constexpr const char* kHandSkeleton = "los_land/los_transitive/dq_doily_beenies.skel";
constexpr const char* kHandAtlas = "los_land/los_transitive/dq_doily_beenies.atlas";
constexpr float kHandScale = 1.2f;
constexpr int kHandZ = 100;
constexpr const char* kBalloonSkeleton = "los_land/los_pleased/balloon.skel";
constexpr const char* kBalloonAtlas = "los_land/los_pleased/balloon.atlas";

// The background effect.
constexpr int kBackgroundEffectTo = 155;
// Used as the scale of each of the five effect nodes.
constexpr float kEffectValue = 3.0f;

// The offers and the help; the prize panel and the notice.
constexpr int kPageZ = 2;
constexpr int kPopupZ = 5;
constexpr uint8_t kDimAlpha = 200;
constexpr int kPrizeOpenTo = 47;
constexpr int kPrizeLoopTo = 346;
constexpr int kPrizeCloseTo = 368;
// Matches the 47 opening frames at 60 a second (47 / 60 = 0.78333), so the loop takes over on the
// frame where the opening stops.
constexpr float kPrizeLoopDelay = 0.78333f;
constexpr float kNoticeDelay = 0.3333f;
constexpr const char* kPrizeParticles = "array/bbe_bed_guard.plist";
// With ticks 0.04 s apart the sound plays on every second one: 0.04 is below this limit, 0.08 is
// not.
constexpr float kTickSoundSeconds = 0.06f;
constexpr int kNoticeOpenTo = 36;
constexpr int kNoticeLoopTo = 335;
constexpr int kNoticeCloseTo = 357;
// The 36 opening frames at 60 a second, 36 / 60 = 0.6, as for the prize panel.
constexpr float kNoticeLoopDelay = 0.6f;
// Longer than the 22 closing frames (335 to 357, about 0.37 s at 60 a second), so the animation
// ends before the notice is removed.
constexpr float kNoticeRemoveSeconds = 0.5f;

// Timer keys.
constexpr const char* kCountdownKey = "level_countdown";
// Both schedule and unschedule use this key. If they differed, the count's timer would go on after
// the count had ended.
constexpr const char* kTickKey = "prize_tick";

std::string name(int id) { return getNameTableString(id); }

// The number a label shows; what does not read as one counts as 0.
int shownNumber(const std::string& text) {
    // The whole text must be a number: "12" gives 12, while "12a", an empty text or a value too
    // large for int gives 0.
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

}  // namespace

// --- creation

bool DreamDashLevelLayer::findChildren() {
    using engine::Layout;
    panel_ = Layout::child(root_, name(kPanelId));
    closeRow_ = Layout::child(root_, name(kCloseRowId));
    effectHolder_ = Layout::child(root_, name(kEffectHolderId));
    // The lookups below start at these nodes, so without them there is nothing to search and init
    // gives up.
    if (!panel_ || !closeRow_ || !effectHolder_) return false;
    closeButton_ = Layout::child<engine::Button>(closeRow_, name(kCloseButtonId));
    titleRow_ = Layout::child(panel_, name(kTitleRowId));
    // Each nested lookup runs only if its parent was found. A missing parent leaves its children
    // null, and the test at the end catches that.
    if (titleRow_) {
        title_ = Layout::child<engine::Text>(titleRow_, name(kTitleId));
        note_ = Layout::child<engine::Text>(titleRow_, name(kNoteId));
        prizeLabel_ = Layout::child<engine::Text>(titleRow_, name(kPrizeLabelId));
    }
    countdownRow_ = Layout::child(panel_, name(kCountdownRowId));
    countdown_ = countdownRow_ ? Layout::child<engine::Text>(countdownRow_, name(kCountdownId)) : nullptr;
    offerButton_ = Layout::child<engine::Button>(panel_, name(kOfferButtonId));
    offerLabel_ = offerButton_ ? Layout::child<engine::Text>(offerButton_, name(kOfferLabelId)) : nullptr;
    helpButton_ = Layout::child<engine::Button>(panel_, name(kHelpButtonId));
    backdropHolder_ = Layout::child(panel_, name(kBackdropHolderId));
    guidePopup_ = Layout::child(panel_, name(kGuidePopupId));
    engine::Node* guideText = nullptr;
    if (guidePopup_) {
        engine::Node* cover = Layout::child(guidePopup_, name(kGuideCoverId));
        guideText = cover ? Layout::child(cover, name(kGuideTextId)) : nullptr;
    }
    if (guideText) {
        guideLine1_ = Layout::child<engine::Text>(guideText, name(kGuideLine1Id));
        guideLine2_ = Layout::child<engine::Text>(guideText, name(kGuideLine2Id));
    }
    bool found = true;
    // Boards are counted from 1 in node names and tags but stored from 0, so board 3 is
    // boards_[2]. A missing board does not stop the loop; it only makes the result false.
    for (int b = 1; b <= kBoardCount; ++b) {
        Board& board = boards_[static_cast<std::size_t>(b - 1)];
        board.node = Layout::child(panel_, TextFormatter::numbered("btn_level_", b));
        if (!board.node) {
            found = false;
            continue;
        }
        board.button = Layout::child<engine::Button>(board.node, name(kBoardButtonId));
        board.face = board.button ? Layout::child<engine::Button>(board.button, "btn") : nullptr;
        board.tab = board.button ? Layout::child<engine::Button>(board.button, "btn_2") : nullptr;
        board.icon = Layout::child(board.node, TextFormatter::numbered("icon_", b));
        board.hidden = Layout::child(board.node, name(kBoardHiddenId));
        found = found && board.button && board.face && board.tab && board.icon && board.hidden;
    }
    // Parents need no test of their own here: a title proves its row, a countdown its row, the
    // offer label its button and the guide lines the popup. The rest of the class relies on this
    // and uses these members without null checks.
    return found && closeButton_ && title_ && note_ && prizeLabel_ && countdown_ && offerLabel_ && helpButton_ &&
           backdropHolder_ && guideLine1_ && guideLine2_;
}

// The listener captures this, and the tag is what onButtonTouch uses to tell the buttons apart.
// The button must not be null.
void DreamDashLevelLayer::bindButton(engine::Button* button, int tag) {
    button->setTag(tag);
    button->setTouchEnabled(true);
    button->addTouchEventListener([this](engine::Widget* w, engine::TouchEventType t) { onButtonTouch(w, t); });
}

// Everything that can fail comes first, and root_ is added to the layer only after the last of
// those checks. Positions, buttons and timelines are then set up hidden, and show makes the layer
// visible.
bool DreamDashLevelLayer::init() {
    if (!Layer::init()) return false;
    playSoundEffect("aad_ser_off");
    const std::string file = name(kLayoutId);
    engine::Node* root = engine::Layout::loadNode(file);
    engine::Timeline* timeline = root ? engine::Layout::loadTimeline(file) : nullptr;
    if (!timeline) {
        TC_ERROR("%s: layout \"%s\" cannot be used", kWhat, engine::printable(file).c_str());
        return false;
    }
    root_ = root;
    if (!findChildren()) {
        TC_ERROR("%s: \"%s\" lacks a child it needs", kWhat, engine::printable(file).c_str());
        return false;
    }
    const std::string boardFile = name(kBoardTimelineId);
    // Each board gets a timeline of its own from the same layout, because the boards stand on
    // different frames at the same time.
    for (Board& board : boards_) {
        board.timeline = engine::Layout::loadTimeline(boardFile);
        if (!board.timeline) {
            TC_ERROR("%s: the board timeline \"%s\" cannot be used", kWhat, engine::printable(boardFile).c_str());
            return false;
        }
    }
    addChild(root_);

    const bool tall = isTallScreen();
    countdownRow_->setPositionY(tall ? kTallCountdownY : kCountdownY);
    titleRow_->setPositionY(tall ? kTallTitleY : kTitleY);
    closeRow_->setPositionY(tall ? kTallRise : 0.0f);
    // The layer itself rises too, so on a tall screen a row raised within it moves by 80 twice.
    // The offer button is lowered by 80 within its parent, against the layer's own rise.
    setPositionY(tall ? kTallRise : 0.0f);
    if (tall) {
        helpButton_->setPositionY(helpButton_->getPositionY() + kTallRise);
        offerButton_->setPositionY(offerButton_->getPositionY() - kTallRise);
    }

    bindButton(closeButton_, kTagClose);
    for (int b = 1; b <= kBoardCount; ++b) {
        Board& board = boards_[static_cast<std::size_t>(b - 1)];
        // A board's button and the two areas inside it share one tag, so a touch on any of them
        // leads to the same board.
        for (engine::Button* area : {board.button, board.face, board.tab}) bindButton(area, b);
        board.button->setEnabled(true);
        board.icon->setVisible(true);
        board.hidden->setVisible(false);
    }
    bindButton(offerButton_, kTagOffer);
    bindButton(helpButton_, kTagHelp);

    // The offer button wobbles every few seconds.
    offerButton_->runAction(engine::RepeatForever::create(engine::Sequence::create({
        engine::DelayTime::create(3.0f),
        engine::RotateBy::create(0.1f, 15.0f),
        engine::RotateBy::create(0.2f, -30.0f),
        engine::RotateBy::create(0.16f, 25.0f),
        engine::RotateBy::create(0.07f, -10.0f),
    })));

    // Must come before show, which hides the hand and may start the guide that later reveals it.
    addDecorations();
    guidePopup_->setVisible(false);
    setVisible(false);

    timeline_ = timeline;
    root_->runAction(timeline_.get());
    timeline_->gotoFrameAndPause(0);
    for (Board& board : boards_) {
        // The timeline runs on the board's own node. The locked frame is only a start;
        // refreshBoards, called from show below, sets the frame the stored state asks for.
        board.node->runAction(board.timeline.get());
        board.timeline->gotoFrameAndPause(kFrameLocked);
    }
    show();
    return true;
}

// The timers' callbacks capture this, so none may be left to fire once the layer is gone.
DreamDashLevelLayer::~DreamDashLevelLayer() { unscheduleAllCallbacks(); }

void DreamDashLevelLayer::addDecorations() {
    hand_ = engine::SkeletonAnimation::create(kHandSkeleton, kHandAtlas, kHandScale);
    // The hand is optional: if its skeleton cannot be made hand_ stays null, and each later use
    // tests it. At z 100 it stands above the popups at z 5.
    if (hand_) {
        hand_->setAnimation(0, "animation", true);
        hand_->setPosition(490, 361);
        hand_->setRotation(90);
        hand_->setVisible(false);
        addChild(hand_, kHandZ);
    }
    struct Balloon {
        const char* animation;
        engine::Vec2 position;
    } const balloons[] = {{"animation1", {-480, -68}}, {"animation2", {490, -134}}};
    for (const Balloon& b : balloons) {
        engine::SkeletonAnimation* balloon = engine::SkeletonAnimation::create(kBalloonSkeleton, kBalloonAtlas);
        if (!balloon) continue;
        balloon->setAnimation(0, b.animation, true);
        balloon->setPosition(b.position);
        panel_->addChild(balloon);
    }
}

// --- showing

void DreamDashLevelLayer::show() {
    playSoundEffect("aad_ser_off");
    setVisible(true);
    timeline_->gotoFrameAndPlay(0, kShowTo, false);
    DreamDashBoard::markShownIfNever();
    // Called once directly because the timer first fires after a second, and the label would show
    // the layout's text until then. The key test below keeps a repeated show from adding a second
    // timer.
    updateCountdown();
    if (!isScheduled(kCountdownKey)) schedule([this](float) { updateCountdown(); }, 1.0f, kCountdownKey);
    refreshTexts();
    refreshBoards();
    playBackgroundEffect();

    guidePopup_->setVisible(false);
    if (hand_) hand_->setVisible(false);
    closeRow_->setVisible(true);
    // Puts the guide back above the first board, undoing the swap startGuide may have made in an
    // earlier showing. The guide is started after this reset, so its own changes are not
    // overwritten.
    boards_[0].node->setLocalZOrder(kLowZ);
    guidePopup_->setLocalZOrder(kHighZ);
    if (!DreamDashBoard::levelGuideShown()) startGuide();
}

// Works in two timed steps, 2.2 s after the start and 0.16667 s after that. The close row is
// hidden meanwhile and comes back in enterBoard, or in the next show.
void DreamDashLevelLayer::startGuide() {
    guidePopup_->setVisible(true);
    closeRow_->setVisible(false);
    // Stored at the start and not at the end, so a guide that is cut short does not come again.
    DreamDashBoard::setLevelGuideShown();
    scheduleOnce(
        [this](float) {
            // The close animation plays on the same timeline, so a guide step arriving after the
            // close began would jump it back to the guide's frames.
            if (closing_) return;
            timeline_->gotoFrameAndPlay(kGuideInFrom, kGuideInTo, false);
            scheduleOnce(
                [this](float) {
                    if (closing_) return;
                    // From now on the first board stands above the guide, so it takes the tap.
                    guidePopup_->setLocalZOrder(kLowZ);
                    boards_[0].node->setLocalZOrder(kHighZ);
                    timeline_->gotoFrameAndPlay(kGuideInTo, kGuideTo, false);
                    if (hand_) hand_->setVisible(true);
                },
                kGuideSwapSeconds, "guide_swap");
        },
        kGuideDelaySeconds, "guide_start");
}

void DreamDashLevelLayer::updateCountdown() {
    // Time past the end is shown as zero: -5 seconds left is formatted as 0.
    const int left = DreamDashBoard::secondsLeft();
    setLabelText(countdown_, formatCountdown(left < 0 ? 0 : left));
}

void DreamDashLevelLayer::refreshTexts() {
    setLabelTextById(title_, kTitleText);
    setLabelTextById(note_, kNoteText);
    setLabelTextById(offerLabel_, kOfferText);
    setLabelTextByIdStyled(guideLine1_, kGuideText1, 2);
    setLabelTextByIdStyled(guideLine2_, kGuideText2, 2);
}

void DreamDashLevelLayer::refreshBoards() {
    // Both are indexes from 0, so they go into boards_ directly; the tags are one higher.
    const int current = DreamDashBoard::currentBoard();
    const int last = DreamDashBoard::lastBoard();
    setLabelText(prizeLabel_, std::to_string(DreamDashBoard::kAllBoardsPrize));

    // The prize is paid in the frame its flag clears; the panel only counts it up.
    if (DreamDashBoard::claimAllBoardsPrize() > 0)
        scheduleOnce([this](float) { showAllBoardsPrize(); }, kPrizeDelaySeconds, "prize_show");

    if (DreamDashBoard::unlockPending()) {
        // Cleared before the animation runs, so the unlock plays once and a later refresh takes
        // the plain path at the end.
        DreamDashBoard::clearUnlockPending();
        Board& next = boards_[static_cast<std::size_t>(current)];
        // The next board takes no touches until its unlock has played; the inner timer below
        // enables it again.
        next.button->setEnabled(false);
        boards_[static_cast<std::size_t>(last)].timeline->gotoFrameAndPlay(kFrameCompleting, kFrameCompleted, false);
        // With current 2 and last 1, board index 0 stands at frame 110, index 1 keeps playing from
        // 60 to 110, and indexes 2 to 4 stand locked at 0. Index 1 is left out because 1 < 2 - 1
        // is false, so its animation is not cut off.
        for (int i = 0; i < kBoardCount; ++i) {
            Board& board = boards_[static_cast<std::size_t>(i)];
            if (i >= current) {
                board.face->setEnabled(false);
                board.timeline->gotoFrameAndPause(kFrameLocked);
            }
            // Compared without sign: when the cycle has just wrapped (board 0 current) every board,
            // the one completing too, stands completed.
            if (static_cast<unsigned>(i) < static_cast<unsigned>(current - 1))
                board.timeline->gotoFrameAndPause(kFrameCompleted);
        }
        // The wait equals the completed board's 50 frames at 60 a second (50 / 60 = 0.8333), so
        // the next board starts to unlock when that one is done. The index is captured by value,
        // so both timers work on the same board even if the stored one changes.
        scheduleOnce(
            [this, current](float) {
                boards_[static_cast<std::size_t>(current)].timeline->gotoFrameAndPlay(kFrameUnlocking, kFrameCurrent,
                                                                                       false);
                // The unlock runs 75 frames, 120 to 195, which is 1.25 s at 60 a second. Touch
                // comes back when it ends.
                scheduleOnce(
                    [this, current](float) {
                        Board& board = boards_[static_cast<std::size_t>(current)];
                        board.face->setEnabled(true);
                        board.button->setEnabled(true);
                    },
                    kUnlockEnableSeconds, "unlock_enable");
            },
            kUnlockDelaySeconds, "unlock_play");
        // The loop below pauses each timeline on a fixed frame and would stop the animation just
        // started.
        return;
    }

    // With current 2, indexes 0 and 1 end at the completed frame 110, index 2 at 195, and 3 and 4
    // at 0 with their face disabled. A completed board is first put on the current frame, and the
    // last line of the loop then moves it on.
    for (int i = 0; i < kBoardCount; ++i) {
        Board& board = boards_[static_cast<std::size_t>(i)];
        board.face->setEnabled(i <= current);
        board.timeline->gotoFrameAndPause(i <= current ? kFrameCurrent : kFrameLocked);
        if (i < current) board.timeline->gotoFrameAndPause(kFrameCompleted);
    }
}

void DreamDashLevelLayer::playBackgroundEffect() {
    // The guard matters for more than the effect: the last line raises the holder from where it
    // stands, so a second run on a tall screen would lift it by another 80. The flag is set before
    // loading, so a failed load is not tried again.
    if (backgroundPlayed_) return;
    backgroundPlayed_ = true;
    const std::string file = name(kBackgroundEffectId);
    if (engine::Node* effect = engine::Layout::loadNode(file)) {
        backdropHolder_->addChild(effect);
        if (engine::Timeline* t = engine::Layout::loadTimeline(file)) {
            effect->runAction(t);
            t->gotoFrameAndPlay(0, kBackgroundEffectTo, false);
        }
    } else {
        TC_WARN("%s: the background effect \"%s\" cannot be used", kWhat, engine::printable(file).c_str());
    }
    for (int i = 0; i < kEffectCount; ++i)
        if (engine::Node* item = engine::Layout::child(effectHolder_, name(kFirstEffectId + i))) item->setScale(kEffectValue);
    if (isTallScreen()) effectHolder_->setPositionY(effectHolder_->getPositionY() + kTallRise);
}

// --- the all-boards prize and its notice

bool DreamDashLevelLayer::openPopup(int layoutId, int textId, int messageTextId, int messageLines, int buttonTextId,
                                    int tag, const char* what, Popup& out, engine::Node*& panel) {
    // Builds what the prize and the notice have in common. out is filled at the very end, so after
    // a failure the caller's Popup is unchanged, and nothing has been added to the layer. panel
    // may be set even then, so callers must go by the result.
    const std::string file = name(layoutId);
    PopupLayout layout;
    if (!loadPopupLayout(file, what, layout)) return false;
    using engine::Layout;
    panel = Layout::child(layout.root, name(kPanelId));
    engine::Button* button = panel ? Layout::child<engine::Button>(panel, name(kPopupButtonId)) : nullptr;
    engine::Node* picture = panel ? Layout::child(panel, name(kPictureTitleId)) : nullptr;
    engine::Text* title = panel ? Layout::child<engine::Text>(panel, name(kTextTitleId)) : nullptr;
    engine::Text* message = panel ? Layout::child<engine::Text>(panel, name(kMessageId)) : nullptr;
    engine::Text* label = button ? Layout::child<engine::Text>(button, name(kButtonLabelId)) : nullptr;
    // The button has no test of its own, because its label can be found only through it. The
    // lookups for both popups use the same name ids.
    if (!picture || !title || !message || !label) {
        TC_ERROR("%s: \"%s\" lacks a child it needs", what, engine::printable(file).c_str());
        return false;
    }
    addChild(layout.root, kPopupZ);
    // The black layer takes the size of the layout's background and lies inside it, so it dims
    // what is behind the popup.
    const engine::Size size = layout.background->getContentSize();
    layout.background->addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, kDimAlpha), size.width, size.height));
    layout.root->runAction(layout.timeline.get());
    bindButton(button, tag);
    // One of the two titles is shown: the picture for language index 0, the text for the others.
    const bool first = currentLanguageIndex() == 0;
    picture->setVisible(first);
    title->setVisible(!first);
    setLabelTextById(title, textId);
    setLabelTextByIdStyled(message, messageTextId, messageLines);
    setLabelTextById(label, buttonTextId);
    out.root = layout.root;
    // The reference kept here matters beyond this call: the open, loop and close stretches are all
    // started through it later.
    out.timeline = layout.timeline;
    out.button = button;
    return true;
}

void DreamDashLevelLayer::showAllBoardsPrize() {
    // Shown once in the layer's life. The flag is set before the popup is built, so a layout that
    // fails is not tried again; the coins do not depend on it.
    if (prizeShown_) return;
    prizeShown_ = true;
    playSoundEffect("aad_mem_relax");
    engine::Node* panel = nullptr;
    if (!openPopup(kPrizePanelId, kPrizeTitleText, kPrizeMessageText, 2, kCollectText, kTagCollect,
                   "dream-dash all-boards prize", prize_, panel))
        return;
    // The count's label belongs to the prize popup only, so it is looked up here and not in
    // openPopup, and its absence does not fail the popup.
    engine::Node* holder = engine::Layout::child(panel, name(kPrizeHolderId));
    prizeCount_ = holder ? engine::Layout::child<engine::TextBMFont>(holder, name(kPrizeCountId)) : nullptr;
    // Hidden while the number runs, so the prize can be collected only after the count has ended
    // or when there is no label.
    prize_.button->setVisible(false);
    prize_.timeline->gotoFrameAndPlay(0, kPrizeOpenTo, false);
    engine::Timeline* timeline = prize_.timeline.get();
    // Scheduled on the popup's root and not on the layer, so the callback belongs to the node
    // whose timeline it moves.
    prize_.root->scheduleOnce([timeline](float) { timeline->gotoFrameAndPlay(kPrizeOpenTo, kPrizeLoopTo, true); },
                              kPrizeLoopDelay, "prize_loop");
    if (!prizeCount_) {
        // The coins are paid already; without a label there is nothing to count.
        prize_.button->setVisible(true);
        return;
    }
    if (engine::ParticleSystem* particles = engine::ParticleSystem::create(kPrizeParticles)) {
        particles->setPosition(160, -70);
        holder->addChild(particles);
    }
    // The label holds the running value: each tick reads the number back from it, so it must start
    // as a plain number.
    prizeCount_->setString("0");
    counting_ = true;
    tickSound_ = true;
    sinceTickSound_ = 0;
    schedule([this](float dt) { tickPrizeCount(dt); }, kPrizeTickSeconds, kTickKey);
}

// Moves the number toward the prize in shrinking steps until it lands exactly, then stops its own
// timer and brings in the collect button.
void DreamDashLevelLayer::tickPrizeCount(float dt) {
    sinceTickSound_ += dt;
    if (sinceTickSound_ >= kTickSoundSeconds && tickSound_) {
        sinceTickSound_ = 0;
        playSoundEffect("aad_ide_efficient");
    }
    if (counting_ && prizeCount_) {
        const int shown = shownNumber(prizeCount_->getString());
        // Far off, a sixth of the gap is added; from 3 to 6 away, half of it; below 3 it jumps to
        // the end. If the prize were 100, the count would run 0, 16, 30, 41 and so on to 94, then
        // 97, 98 and 100. The steps cannot stall, since 7 / 6 and 3 / 2 still give 1.
        const int diff = DreamDashBoard::kAllBoardsPrize - shown;
        int next = shown;
        if (std::abs(diff) >= 7) {
            next = shown + diff / 6;
        } else if (std::abs(diff) < 3) {
            next = DreamDashBoard::kAllBoardsPrize;
            counting_ = false;
            tickSound_ = false;
        } else {
            next = shown + diff / 2;
        }
        prizeCount_->setString(std::to_string(next));
    }
    // The tick that reaches the prize has just cleared counting_, so it goes on into the finish
    // below without waiting for another tick.
    if (counting_) return;
    unschedule(kTickKey);
    if (engine::Button* button = prize_.button) {
        button->setVisible(true);
        // Starts small, grows a little past full size and settles at 1.0 after 0.4 s.
        button->setScale(0.1f);
        button->runAction(
            engine::Sequence::create({engine::ScaleTo::create(0.3f, 1.1f), engine::ScaleTo::create(0.1f, 1.0f)}));
    }
}

void DreamDashLevelLayer::collectPrize() {
    playSoundEffect("aad_ser_off");
    // Disabled at once, so a second tap cannot start the closing again during the delay.
    prize_.button->setEnabled(false);
    prize_.timeline->gotoFrameAndPlay(kPrizeLoopTo, kPrizeCloseTo, false);
    scheduleOnce(
        [this](float) {
            // The notice has a Popup of its own, so it can open while the prize panel is still
            // there; both happen in one callback, with no bare moment between them.
            showFollowUpNotice();
            closeAllBoardsPrize();
        },
        kNoticeDelay, "prize_collect");
}

void DreamDashLevelLayer::closeAllBoardsPrize() {
    // Stopped before the label is forgotten: with counting_ still set and no label, tickPrizeCount
    // would neither advance nor reach its end.
    unschedule(kTickKey);
    if (prize_.root) prize_.root->removeFromParent();
    // Resetting drops the timeline reference and the pointers into the removed nodes, so
    // prizePanel and collectButton return null from here on.
    prize_ = Popup();
    prizeCount_ = nullptr;
}

void DreamDashLevelLayer::showFollowUpNotice() {
    // Like the prize panel, the notice comes once for each layer object, and the flag stays set
    // even if its layout fails.
    if (noticeShown_) return;
    noticeShown_ = true;
    playSoundEffect("aad_ser_off");
    engine::Node* panel = nullptr;
    if (!openPopup(kNoticeId, kTitleText, kNoticeMessageText, 3, kNoticeButtonText, kTagNoticeClose,
                   "dream-dash new-cycle notice", notice_, panel))
        return;
    notice_.timeline->gotoFrameAndPlay(0, kNoticeOpenTo, false);
    engine::Timeline* timeline = notice_.timeline.get();
    notice_.root->scheduleOnce(
        [timeline](float) { timeline->gotoFrameAndPlay(kNoticeOpenTo, kNoticeLoopTo, true); }, kNoticeLoopDelay,
        "notice_loop");
}

void DreamDashLevelLayer::closeNotice() {
    // Keeps further taps away while the closing plays; the popup and its pointers stay valid until
    // closeFollowUpNotice runs 0.5 s later.
    notice_.button->setEnabled(false);
    playSoundEffect("aad_ser_off");
    notice_.timeline->gotoFrameAndPlay(kNoticeLoopTo, kNoticeCloseTo, false);
    scheduleOnce([this](float) { closeFollowUpNotice(); }, kNoticeRemoveSeconds, "notice_close");
}

void DreamDashLevelLayer::closeFollowUpNotice() {
    if (notice_.root) notice_.root->removeFromParent();
    notice_ = Popup();
}

// --- presses

void DreamDashLevelLayer::onButtonTouch(engine::Widget* sender, engine::TouchEventType type) {
    if (!sender) return;
    const int tag = sender->getTag();
    // Boards have tags 1 to 5 and the other buttons start at 6. Board touches branch off before
    // the release test because onBoardTouch also needs the start and the cancel of a press.
    if (tag >= 1 && tag <= kBoardCount) {
        onBoardTouch(sender, type);
        return;
    }
    // The closing_ test keeps the buttons quiet while the layer is leaving.
    if (!buttonReleased(sender, type) || closing_) return;
    playSoundEffect("aad_far_if");
    switch (tag) {
        case kTagClose: close(); break;
        case kTagOffer: openOffers(); break;
        case kTagHelp: openHelp(); break;
        case kTagCollect: collectPrize(); break;
        case kTagNoticeClose: closeNotice(); break;
        default: break;
    }
}

void DreamDashLevelLayer::onBoardTouch(engine::Widget* sender, engine::TouchEventType type) {
    const int board = sender->getTag();
    engine::Button* button = boards_[static_cast<std::size_t>(board - 1)].button;
    if (type == engine::TouchEventType::Began) {
        // Both the board's button and the touched area shrink. An area lies inside the button, so
        // it appears at 0.9 * 0.9 = 0.81 of its size; if the button itself was touched, both calls
        // set the same 0.9.
        button->setScale(0.9f);
        sender->setScale(0.9f);
        sender->setColor(engine::Color3B::grey(180));
        return;
    }
    if (type != engine::TouchEventType::Ended && type != engine::TouchEventType::Cancelled) return;
    // The look is restored before closing_ is tested, and on a cancel too, so a board cannot stay
    // small and grey when its press leads nowhere.
    button->setScale(1.0f);
    sender->setScale(1.0f);
    sender->setColor(engine::Color3B::white());
    if (type != engine::TouchEventType::Ended || closing_) return;
    playSoundEffect("aad_far_if");
    // Only the current board opens; a completed or a locked one does nothing.
    if (board == DreamDashBoard::currentBoard() + 1) enterBoard();
}

void DreamDashLevelLayer::enterBoard() {
    // Ends the guide's display if it was up, and gives back the close row that startGuide had
    // hidden.
    guidePopup_->setVisible(false);
    if (hand_) hand_->setVisible(false);
    closeRow_->setVisible(true);
    // The board goes on with the chain when it closes. While it cannot come up the hand-over ends
    // here, and this layer's close lets the chain go on.
    MainMapScene::showLayer(kLayerDreamDashBoard);
    const MapLayerEntry* entry = findMapLayer(kLayerDreamDashBoard);
    engine::Node* map = getParent();
    // The call above is judged by its effect: the board counts as up when the map, this layer's
    // parent, has a child with the name of the board's entry. With no parent or no entry it counts
    // as not up.
    const bool handedOver = map && entry && map->getChildByName(name(entry->nodeNameId));
    if (!handedOver) TC_INFO("dream dash: the board is not built yet");
    beginClose(!handedOver);
}

void DreamDashLevelLayer::close() { beginClose(true); }

void DreamDashLevelLayer::beginClose(bool postsCheck) {
    // The first call wins. A later one would restart the animation and set up a second removal.
    if (closing_) return;
    closing_ = true;
    playSoundEffect("aad_ser_off");
    timeline_->gotoFrameAndPlay(kCloseFrom, kCloseTo, false);
    // Just one side may move the chain on. If the board is up, this layer only removes itself and
    // the board does it; otherwise the chain would go on while the board is still open.
    if (postsCheck) {
        closeChainPopupAfter(this, kCloseSeconds);
    } else {
        runAfterDelay(this, [this] { removeFromParent(); }, kCloseSeconds);
    }
}

// The offers open on this layer, the help beside it on its parent; one of each at a time.
void DreamDashLevelLayer::openOffers() {
    // As a child of this layer the page shares its rise of 80 on tall screens; the help, added to
    // the parent, does not. A failure is only logged and the layer stays usable.
    if (!DreamDashSaleLayer::open(this, kPageZ)) TC_WARN("%s: the offers could not be made", kWhat);
}

void DreamDashLevelLayer::openHelp() {
    if (!DreamDashHelpLayer::open(getParent(), kPageZ)) TC_WARN("%s: the help could not be made", kWhat);
}

// --- accessors

engine::Node* DreamDashLevelLayer::boardNode(int board) const {
    // The accessors count from 1 like the tags: board 1 reads index 0, and 0 or 6 gives null.
    return board >= 1 && board <= kBoardCount ? boards_[static_cast<std::size_t>(board - 1)].node : nullptr;
}

// The pointer is borrowed: the board's own reference keeps the timeline, so it must not be held
// longer than the layer lives.
engine::Timeline* DreamDashLevelLayer::boardTimeline(int board) const {
    return board >= 1 && board <= kBoardCount ? boards_[static_cast<std::size_t>(board - 1)].timeline.get() : nullptr;
}

engine::Button* DreamDashLevelLayer::boardButton(int board) const {
    return board >= 1 && board <= kBoardCount ? boards_[static_cast<std::size_t>(board - 1)].button : nullptr;
}

engine::Button* DreamDashLevelLayer::boardFace(int board) const {
    return board >= 1 && board <= kBoardCount ? boards_[static_cast<std::size_t>(board - 1)].face : nullptr;
}

engine::Button* DreamDashLevelLayer::boardTab(int board) const {
    return board >= 1 && board <= kBoardCount ? boards_[static_cast<std::size_t>(board - 1)].tab : nullptr;
}

engine::Node* DreamDashLevelLayer::boardIcon(int board) const {
    return board >= 1 && board <= kBoardCount ? boards_[static_cast<std::size_t>(board - 1)].icon : nullptr;
}

// --- the entries

void registerDreamDashLevelLayer() {
    // The entry's name id is how the layer can be found among the map's children, in the way
    // enterBoard looks for the board. The callbacks run when the map or the chain needs them, so
    // the chain step reads the event's state at that moment and not at registration.
    addMapLayer({.layer = kLayerDreamDashLevel,
                 .nodeNameId = DreamDashLevelLayer::kNameId,
                 .create = []() -> engine::Node* { return DreamDashLevelLayer::create(); }});
    // After a level only (the chain's own gate for this step). The screen marks the showing itself;
    // the step counts only when the board or this layer came up.
    addPopupChainStep({.order = DreamDashLevelLayer::kChainStep,
                       .due = [] { return DreamDashBoard::shouldAutoShow(); },
                       .show = [](MainMapScene&) { return DreamDashBoard::showEntryLayer(); }});
}
