// The villa's build: the panel, the star check and its tip, the stars' flight and the new piece.
#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <string>

#include "engine/actions.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "engine/notification_center.h"
#include "engine/settings_store.h"
#include "engine/sprites.h"
#include "engine/timeline.h"
#include "engine/widgets.h"
#include "game/building/scene_villa.h"
#include "game/inventory/node_villa_stars.h"
#include "game/inventory/villa_icon.h"
#include "game/map/main_map_scene.h"
#include "game/services/display_helpers.h"
#include "game/services/label_setters.h"
#include "game/services/stored_settings.h"
#include "game/services/text_service.h"

namespace {

std::string name(int id) { return getNameTableString(id); }

constexpr const char* kStarFrame = "pop/year/terr_printer.png";
// The sprites are a pool reused by each build. A build flies one star per star of its price, 3 or
// 6, so the pool must never be smaller than the highest price.
constexpr int kStarSprites = 15;
constexpr float kStarGlobalZ = 10;
constexpr float kStarStartScale = 0.37f;
constexpr float kStarEndScale = 0.3f;
constexpr float kStarStagger = 0.12f;
constexpr float kStarFlightSeconds = 0.8f;
constexpr float kTallStartRise = 160;
constexpr const char* kArrivalCue = "aad_rul_recursion";
constexpr const char* kArrivalEffect = "ccf_lift_dolphin.csb";
constexpr int kArrivalEffectFrames = 42;
constexpr const char* kArrivalParticles = "array/bbe_err_copy.plist";
constexpr const char* kReleaseCue = "aad_far_if";
constexpr const char* kPieceCue = "aad_int_debugger";
// The build's steps, counted from its start.
constexpr float kMarkerHideAt = 1.0f;
// The piece waits for the stars: with a price of 6 the last one leaves at 5 * 0.12 = 0.6 s and
// lands at 1.4 s. Raising the stagger, the flight time or the price moves that landing towards
// this moment.
constexpr float kPieceAt = 1.8f;
// Both glide waits count from the piece's arrival, not from the start of the build, so a build
// normally finishes at 1.8 + 1.3 = 3.1 s, and at 3.8 s with the long wait.
constexpr float kGlideWait = 1.3f;
constexpr float kLongGlideWait = 2.0f;
constexpr float kCompletionDelay = 0.05f;

constexpr int kTipArrowId = 688;
constexpr int kTipBubbleId = 690;
constexpr int kTipTimelineTag = 6860;
constexpr int kTipFrames = 120;
constexpr int kTipTextLines = 3;
constexpr const char* kTipReleaseKey = "villa_tip_release";
constexpr const char* kBuildReleaseKey = "villa_build_release";

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }

// Null when the room has no parent or its parent is not the main map, so callers check the result
// before using it.
MainMapScene* hostMap(const engine::Node* room) {
    return room ? dynamic_cast<MainMapScene*>(room->getParent()) : nullptr;
}

// How a villa's new pieces come in: c is the steps done after the build. Pieces pop in after 0.4 s at
// the listed c and at every c above popAbove but skip; at slowPopAt they pop in after 1 s; every other
// c fades in.
struct PieceLook {
    std::initializer_list<int> popAt;
    int popAbove;
    int skip;
    // 0 means the villa has no slow pop-in; a 0 in skip likewise excludes nothing, as a build ends
    // with at least one step done.
    int slowPopAt;
};
// Indexed by villa. In villa 0, for example, step 12 pops in after 0.4 s, step 13 fades in, step
// 15 pops in after 1 s, and 19 to 24 pop in because they are above 18. In villa 3 everything above
// 15 pops in except 20, which fades.
const std::array<PieceLook, SceneVilla::kVillaCount> kPieceLooks = {{
    {{11, 12, 16}, 18, 0, 15},
    {{8, 14, 16}, 16, 0, 13},
    {{5, 6, 9, 10, 11, 13, 14}, 15, 0, 0},
    {{5, 6, 10, 11, 12, 13, 15}, 15, 20, 0},
    {{6, 8, 9, 10, 11, 12, 13, 15}, 15, 20, 0},
}};
constexpr float kPopDelay = 0.4f;
constexpr float kSlowPopDelay = 1.0f;

// Extra parts that simply show once the villa has that many steps.
struct ShownFrom {
    int villa;
    int nameId;
    int fromSteps;
};
// Matched with "at least", so a later build also shows any earlier part that is still hidden.
constexpr ShownFrom kShownAtOnce[] = {
    {1, 640, 3}, {1, 631, 4}, {1, 642, 5},
    {2, 640, 3}, {2, 642, 5}, {2, 646, 6}, {2, 647, 7}, {2, 648, 7}, {2, 649, 8}, {2, 650, 8}, {2, 651, 8},
    {2, 652, 8}, {2, 653, 10}, {2, 654, 10}, {2, 655, 16}, {2, 656, 18},
    {3, 660, 3}, {3, 661, 3}, {3, 662, 6}, {3, 663, 6}, {3, 664, 6}, {3, 649, 8}, {3, 650, 8}, {3, 651, 8},
    {3, 668, 10}, {3, 669, 15}, {3, 670, 15},
    {4, 631, 4}, {4, 673, 5}, {4, 674, 5}, {4, 675, 26}, {4, 676, 26},
};

// Nodes that come in with one particular step, with their own entrance.
enum class Entrance { PopIn, SubPiece, FadeIn, FadeOut };
// Matched on the exact step count, unlike the list above, so an entrance plays only in the build
// that reaches that count.
struct StepEntrance {
    int villa;
    int steps;
    int nameId;   // an extra part, or a child of piece ofPiece; 0: the piece ofPiece itself
    int ofPiece;  // -1: an extra part of the room
    Entrance how;
    float delay;
};
// A piece index is one less than the step that builds it: the row for step 8 of villa 0 works on
// children of piece 7, the piece which that same build brings in.
constexpr StepEntrance kStepEntrances[] = {
    {0, 8, 633, 7, Entrance::SubPiece, 1.0f},
    {0, 8, 634, 7, Entrance::SubPiece, 1.0f},
    {0, 14, 0, 12, Entrance::FadeOut, 0},  // piece 13 takes the place of piece 12
    {0, 24, 633, 23, Entrance::SubPiece, 0.3f},
    {0, 24, 634, 23, Entrance::SubPiece, 0.5f},
    {1, 13, 643, -1, Entrance::PopIn, 1.2f},
    {3, 3, 657, -1, Entrance::FadeIn, 0},
    {3, 6, 658, -1, Entrance::PopIn, 0.6f},
    {3, 8, 659, -1, Entrance::FadeIn, 0},
    {4, 20, 671, -1, Entrance::FadeIn, 0},
};

// The opacity drops to 0 before the node is made visible, so it doesn't flash at full strength
// first.
void fadeIn(engine::Node* node) {
    if (!node) return;
    node->setOpacity(0);
    node->setVisible(true);
    node->runAction(engine::FadeIn::create(1.0f));
}

// The node ends hidden and with opacity 0, so making it visible again is not enough: its opacity
// has to be raised too.
void fadeOutAndHide(engine::Node* node) {
    if (!node) return;
    node->runAction(engine::Sequence::create({engine::FadeOut::create(1.0f), engine::Hide::create()}));
}

// The wait matches the one second of fadeIn, so the old node stays in full view until the new one
// is opaque.
void hideAfterASecond(engine::Node* node) {
    if (!node) return;
    node->runAction(engine::Sequence::create({engine::DelayTime::create(1.0f), engine::Hide::create()}));
}

}  // namespace

// The slow pop-in is tested first and wins over the other rules. The skip value only takes a step
// out of the range above popAbove; a step named in popAt would still pop in.
SceneVilla::PieceEntrance SceneVilla::pieceEntrance(int villa, int steps) {
    const PieceLook& look = kPieceLooks[static_cast<size_t>(std::clamp(villa, 0, kVillaCount - 1))];
    if (look.slowPopAt != 0 && steps == look.slowPopAt) return {true, kSlowPopDelay};
    const bool listed = std::find(look.popAt.begin(), look.popAt.end(), steps) != look.popAt.end();
    if (listed || (steps > look.popAbove && steps != look.skip)) return {true, kPopDelay};
    return {false, 0};
}

void SceneVilla::stopMarkerButton() {
    if (!markerButton_) return;
    // The panel's open loop waits on the marker button; stopping the button cancels it too.
    markerButton_->stopAllActions();
    // Actions and scheduled callbacks are separate, so both are cleared to leave nothing waiting
    // on the button.
    markerButton_->unscheduleAllCallbacks();
}

void SceneVilla::hideFinger() {
    if (finger_) finger_->setVisible(false);
}

void SceneVilla::setBuildLabelText(int textId) {
    if (buildLabel_) setLabelTextById(buildLabel_, textId);
}

// The parameter is not called hideFinger as in the header, because that name would hide the method
// called in the body.
void SceneVilla::openPanel(bool hide) {
    if (hide) hideFinger();
    setBuildLabelText(kBuildTextId);
    if (panelTimeline_) panelTimeline_->gotoFrameAndPlay(kPanelOpenFrom, kPanelOpenTo, false);
    // Must come before the next call: it drops a loop still waiting from an earlier opening, and
    // in the other order it would cancel the new loop at once.
    stopMarkerButton();
    playButtonTimelineLater(markerButton_, panelTimeline_.get(), kPanelOpenTo, kPanelLoopTo, kPanelOpenFrom);
    // Armed means that the panel is open: the next marker tap may then build, and closePanel plays
    // the closing frames instead of jumping to the closed one.
    panelArmed_ = true;
}

void SceneVilla::closePanel() {
    if (panelTimeline_) {
        // Only an open panel plays its closing. A panel that is already closed is just held at its
        // closed frame, so stray taps don't replay the animation.
        if (panelArmed_) {
            panelTimeline_->gotoFrameAndPlay(kPanelCloseFrom, kPanelCloseTo, false);
        } else {
            panelTimeline_->gotoFrameAndPause(kPanelClosedFrame);
        }
    }
    stopMarkerButton();
    panelArmed_ = false;
}

void SceneVilla::onBuildButton(engine::Widget* widget, engine::TouchEventType type) {
    if (!widget) return;
    if (MainMapScene* map = hostMap(this); map && !map->isTouchable()) return;
    const int tag = widget->getTag();
    // The marker, panel and cost tags follow the villa's step count, so they differ between
    // villas: in villa 0, with pieces 0 to 23, they are 25, 26 and 27.
    const bool special = tag == 1 || tag == kPetTag || tag == kBackgroundTag || tag == markerTag() ||
                         tag == panelTag() || tag == costTag();
    switch (type) {
        case engine::TouchEventType::Began:
            if (!special) onFurniturePressed(tag);
            return;
        case engine::TouchEventType::Cancelled: onFurnitureReleased(tag); return;
        case engine::TouchEventType::Moved: return;
        case engine::TouchEventType::Ended: break;
    }
    playSoundEffect(kReleaseCue);
    onFurnitureReleased(tag);
    // There is no return here: in an unfinished villa a tap on the pet goes on to closePanel
    // below, so it also closes an open panel.
    if (tag == kPetTag) showPetSpeech();
    // The count is read again from the store, and in a full villa the tap ends here, with neither
    // panel nor build.
    stepsDone_ = builtSteps(villa_);
    if (stepsDone_ >= stepCount_) return;

    // In villas 2 and 4 a second tap on the marker opens the panel again instead of building.
    const bool markerBuilds = villa_ == 0 || villa_ == 1 || villa_ == 3;
    // The cost button and the panel ask for a build whether or not the panel is armed. The marker
    // does so only as a second tap; its first tap, and each tap in villas 2 and 4, goes on to
    // openPanel below.
    if (tag == costTag() || tag == panelTag() || (tag == markerTag() && panelArmed_ && markerBuilds)) {
        if (building_) {
            TC_INFO("villa: a build runs; the build request waits for its end");
            return;
        }
        const int stars = getStarCount();
        // The panel is disarmed and closed before the stars are counted, so a tap that cannot pay
        // closes it as well and the next marker tap opens it afresh.
        panelArmed_ = false;
        if (panelTimeline_) panelTimeline_->gotoFrameAndPlay(kPanelCloseFrom, kPanelCloseTo, false);
        stopMarkerButton();
        if (stars < buildCost()) {
            showNotEnoughTip();
            return;
        }
        startBuild();
        return;
    }
    if (tag == markerTag()) {
        openPanel(true);
        return;
    }
    // What is left, such as the background, a piece of furniture or the pet, closes the panel.
    closePanel();
}

void SceneVilla::showNotEnoughTip() {
    MainMapScene* map = hostMap(this);
    if (!map) {
        TC_WARN("villa: the room is not on the main map; the not-enough-stars tip is left out");
        return;
    }
    // The tip is made once and stays on the map under this name; later calls find it and only
    // replay its timeline.
    engine::Node* tip = map->getChildByName(name(kTipNameId));
    if (!tip) {
        const std::string file = name(kTipLayoutId);
        tip = engine::Layout::loadNode(file);
        engine::Timeline* timeline = tip ? engine::Layout::loadTimeline(file) : nullptr;
        if (!tip || !timeline) {
            TC_WARN("villa: the not-enough-stars tip \"%s\" could not be made", file.c_str());
            return;
        }
        map->addChild(tip, 20, name(kTipNameId));
        tip->setPosition({360, isTallScreen() ? 720.0f : 640.0f});
        if (engine::Node* arrow = engine::Layout::child(tip, name(kTipArrowId))) arrow->setVisible(false);
        // No member keeps the timeline, so the tag is how a later call finds it among the tip's
        // actions.
        timeline->setTag(kTipTimelineTag);
        tip->runAction(timeline);
        timeline->gotoFrameAndPause(0);
        const std::string label = name(kTipBubbleId) + "/" + name(kButtonLabelId);
        if (auto* text = engine::Layout::childByPath<engine::Text>(tip, label))
            setLabelTextByIdStyled(text, kNotEnoughTextId, kTipTextLines);
    }
    if (auto* timeline = dynamic_cast<engine::Timeline*>(tip->getActionByTag(kTipTimelineTag)))
        timeline->gotoFrameAndPlay(0, kTipFrames, false);
    map->setTouchable(false);
    // The tip lives on the map, so the map's touches come back even when the room goes first.
    tip->scheduleOnce([map](float) { map->setTouchable(true); }, kTipBlockSeconds, kTipReleaseKey);
    TC_INFO("villa: %d stars do not pay for a piece of %d", getStarCount(), buildCost());
}

// The order matters: the refusals come before anything is stored, and the step is stored before
// the sequence starts, because playBuildSequence takes stepsDone_ as the count after the build.
// Refusing while building_ is set keeps two sequences from sharing the same star sprites.
bool SceneVilla::startBuild() {
    if (building_) {
        TC_INFO("villa: a build runs; the request to build waits for its end");
        return false;
    }
    stepsDone_ = builtSteps(villa_);
    if (stepsDone_ >= stepCount_) {
        TC_INFO("villa: villa %d is complete; nothing to build", villa_);
        return false;
    }
    if (getStarCount() < buildCost()) {
        TC_WARN("villa: %d stars do not pay for a piece of %d; nothing is built", getStarCount(), buildCost());
        return false;
    }
    ++stepsDone_;
    // In villa 0, going from 23 to 24 stores 24, and the completion call below then finds the
    // villa full and marks it complete in the same frame.
    store().setInt(numberedKey(kFurnitureKeyPrefix, villa_), stepsDone_);
    // A kill during the sequence must not leave a full villa that never completes.
    completeIfBuilt(villa_, highestVilla_);
    hideFinger();
    TC_INFO("villa: villa %d builds step %d of %d", villa_, stepsDone_, stepCount_);
    playBuildSequence();
    return true;
}

void SceneVilla::makeStars() {
    // Does nothing once at least one star exists, so a pool that came out short is not topped up
    // later.
    if (!stars_.empty() || !room_) return;
    for (int i = 0; i < kStarSprites; ++i) {
        engine::Sprite* star = engine::Sprite::createWithSpriteFrameName(kStarFrame);
        // A sprite that cannot be made is left out, so the pool may hold fewer than 15;
        // playBuildSequence compares its size with the price before using it.
        if (!star) continue;
        star->setVisible(false);
        star->setGlobalZOrder(kStarGlobalZ);
        // Earlier stars are drawn above later ones: the order runs from 20 for the first down to 6
        // for the fifteenth.
        room_->addChild(star, 20 - i);
        stars_.push_back(star);
    }
}

void SceneVilla::playBuildSequence() {
    // Stays set until finishBuild, about 3.1 s later, while the map takes touches again after 1.6
    // s. In between, this flag is what turns build requests away.
    building_ = true;
    firstStarArrived_ = false;
    MainMapScene* map = hostMap(this);
    const int cost = buildCost();
    // The whole price is taken before the first star flies, so a sequence that is cut short has
    // still been paid for.
    setStarCount(getStarCount() - cost);
    makeStars();
    // The size check also protects the indexing and the front() calls below, since the price is at
    // least 3.
    if (!room_ || !markerButton_ || static_cast<int>(stars_.size()) < cost) {
        // Without the room's nodes the piece is shown at once and the chain goes on.
        TC_WARN("villa: the room lacks the nodes of the build's flight; the piece shows at once");
        refreshStarCounter();
        showBuiltPiece(stepsDone_);
        finishBuild();
        return;
    }
    if (map) {
        map->setTouchable(false);
        // The map's own timer gives its touches back, so a room that goes early never leaves it blocked.
        map->scheduleOnce([map](float) { map->setTouchable(true); }, kBuildBlockSeconds, kBuildReleaseKey);
    }

    auto* counter = map ? dynamic_cast<NodeVillaStars*>(map->getChildByName(name(NodeVillaStars::kNodeNameId)))
                        : nullptr;
    // Taken now, in world coordinates, because the sequence hides the marker before the icon on
    // the map needs this point.
    const engine::Vec2 end = markerButton_->worldPosition();
    // Without a counter the start equals the end, so the stars still run their sequence and land,
    // only without travelling.
    engine::Vec2 start = end;
    if (counter) {
        start = counter->startPoint();
        if (isTallScreen()) start.y += kTallStartRise;
    } else {
        TC_WARN("villa: no star counter on the map; the stars rise from the marker");
    }
    // The curve bows to the right of the flight going out and to the left coming in.
    const engine::Vec2 a = room_->convertToNodeSpace(start);
    // The stars are children of the room, so their path is in the room's coordinates; the world
    // point is kept for the icon, which belongs to the map.
    const engine::Vec2 b = room_->convertToNodeSpace(end);
    const engine::Vec2 c1 = bezierControlPointClockwise(a, b, 0.12f, 0.4f);
    const engine::Vec2 c2 = bezierControlPointCounterClockwise(b, a, 0.12f, 0.4f);
    // The whole pool is reset, not just the stars about to fly, because the last build left its
    // stars at the marker and at their smaller end scale.
    for (engine::Sprite* star : stars_) {
        star->stopAllActions();
        star->setVisible(false);
        star->setPosition(a);
        star->setScale(kStarStartScale);
    }
    // Set before the flights start, since each landing takes one off and the counter adds the rest
    // to the stored amount.
    starsLanding_ = cost;
    for (int i = 0; i < cost; ++i) {
        engine::Sprite* star = stars_[static_cast<size_t>(i)];
        star->setVisible(true);
        // With a price of 3 the stars leave at 0, 0.12 and 0.24 s and land at 0.8, 0.92 and 1.04
        // s.
        star->runAction(engine::Sequence::create({
            engine::DelayTime::create(kStarStagger * static_cast<float>(i)),
            engine::Spawn::create({engine::BezierTo::create(kStarFlightSeconds, c1, c2, b),
                                   engine::ScaleTo::create(kStarFlightSeconds, kStarEndScale)}),
            engine::CallFunc::create([this, b] { onStarLanded(b); }),
            engine::Hide::create(),
        }));
    }

    // Copied so that the callbacks keep this build's count even if stepsDone_ is set again
    // meanwhile.
    const int c = stepsDone_;
    // In villa 0, steps 8 and 15 have entrances that start after 1 s and run for 0.51 s; 1.3 s
    // would move the room on before they end.
    const float glideWait = villa_ == 0 && (c == 8 || c == 15 || c == 24) ? kLongGlideWait : kGlideWait;
    // The first star carries the build's clock beside its own flight, and hiding the star doesn't
    // stop it. Stopping that star's actions would: finishBuild would not run and building_ would
    // stay set. The delays are differences between fixed times, so the marker hides at 1.0 s, the
    // icon collects at 1.6 s and the piece comes at 1.8 s.
    stars_.front()->runAction(engine::Sequence::create({
        engine::DelayTime::create(kMarkerHideAt),
        engine::CallFunc::create([this] {
            if (marker_) marker_->setVisible(false);
        }),
        engine::DelayTime::create(kBuildBlockSeconds - kMarkerHideAt),
        engine::CallFunc::create([this, end] {
            // The map is looked up again, as the room may have left it since the build started.
            MainMapScene* host = hostMap(this);
            if (!host) return;
            if (auto* icon = dynamic_cast<VillaIcon*>(host->controllerOf(MainMapScene::kBuildButtonId)))
                icon->collectStars(end);
        }),
        engine::DelayTime::create(kPieceAt - kBuildBlockSeconds),
        engine::CallFunc::create([this, c] {
            stars_.front()->setVisible(false);
            showBuiltPiece(c);
        }),
        engine::DelayTime::create(glideWait),
        engine::CallFunc::create([this] { finishBuild(); }),
        engine::DelayTime::create(kCompletionDelay),
        // Already done when the step was stored; kept for a villa whose state changed meanwhile.
        engine::CallFunc::create([this] { completeIfBuilt(villa_, highestVilla_); }),
    }));
}

void SceneVilla::onStarLanded(engine::Vec2 end) {
    playSoundEffect(kArrivalCue);
    // Each star plays the sound, but the burst and the particles come once per build;
    // playBuildSequence resets the flag.
    if (!firstStarArrived_) {
        firstStarArrived_ = true;
        playLayoutEffectOnce(room_, engine::Layout::fileOf(kArrivalEffect), kArrivalEffectFrames, end);
        addParticleEffect(room_, kArrivalParticles, end, {0.5f, 0.5f}, 1.0f);
    }
    // Lowered before the refresh, so the counter already leaves out the star that has just landed.
    if (starsLanding_ > 0) --starsLanding_;
    refreshStarCounter();
}

void SceneVilla::refreshStarCounter() {
    MainMapScene* map = hostMap(this);
    auto* counter = map ? dynamic_cast<NodeVillaStars*>(map->getChildByName(name(NodeVillaStars::kNodeNameId)))
                        : nullptr;
    if (!counter) return;
    // The counter first refreshes itself, then its label is overwritten while stars are in the
    // air. With 10 stars and a price of 3, the store holds 7 at once and the label reads 9, then
    // 8; at the last landing the refresh stands alone.
    counter->refresh();
    // The cost is spent at the start; the counter counts down as the stars land.
    if (starsLanding_ > 0 && counter->label())
        setLabelText(counter->label(), std::to_string(getStarCount() + starsLanding_));
}

void SceneVilla::finishBuild() {
    stopMarkerButton();
    refreshStepMarker();
    moveRoomToStep(2);
    // Cleared before the notification, so that an answer to it can start another build without
    // being refused. The glide has only begun at this point.
    building_ = false;
    engine::NotificationCenter::instance().post("check_show_layer");
}

void SceneVilla::popInPiece(engine::Node* node, bool subPiece, float delay) {
    if (!node) return;
    // The small scale applies at once but the node is shown only after the delay, so it should be
    // hidden beforehand or it would sit shrunken until then.
    node->setScale(subPiece ? 0.52f : 0.743f);
    const engine::Vec2 first = subPiece ? engine::Vec2{1.14f, 1.44f} : engine::Vec2{1.627f, 2.056f};
    const engine::Vec2 second = subPiece ? engine::Vec2{1.06f, 1.18f} : engine::Vec2{1.514f, 1.685f};
    // A piece rests at 1.428. A sub-piece is a child of such a piece and inherits that scale, so
    // its own rest is 1 and its other scales are the piece's divided by 1.428: 0.743 becomes 0.52.
    const float rest = subPiece ? 1.0f : 1.428f;
    // The node overshoots, more in height than in width, with a slight tilt, then settles upright
    // at its rest scale. The movement takes 0.2 + 0.14 + 0.17 = 0.51 s after the delay.
    node->runAction(engine::Sequence::create({
        engine::DelayTime::create(delay),
        engine::Show::create(),
        engine::Spawn::create({engine::ScaleTo::create(0.2f, first.x, first.y), engine::RotateTo::create(0.2f, 3.0f)}),
        engine::Spawn::create(
            {engine::ScaleTo::create(0.14f, second.x, second.y), engine::RotateTo::create(0.14f, 1.67f)}),
        engine::Spawn::create({engine::ScaleTo::create(0.17f, rest), engine::RotateTo::create(0.17f, 0.0f)}),
    }));
}

void SceneVilla::showBuiltPiece(int built) {
    playSoundEffect(kPieceCue);
    stopMarkerButton();
    if (panelTimeline_) panelTimeline_->gotoFrameAndPause(kPanelClosedFrame);
    // The count is one-based, so 0 or a number above the step count has no piece. The sound and
    // the closed panel still happen.
    if (built < 1 || built > stepCount_) return;
    const int step = built - 1;

    // A missing piece skips only its own entrance; the extra parts and the old piece below are
    // still handled.
    if (engine::Node* node = piece(step)) {
        const PieceEntrance entrance = pieceEntrance(villa_, built);
        if (entrance.popIn) {
            popInPiece(node, false, entrance.delay);
        } else {
            fadeIn(node);
        }
    }
    for (const ShownFrom& part : kShownAtOnce) {
        if (part.villa != villa_ || built < part.fromSteps) continue;
        if (engine::Node* node = extraPart(part.nameId)) node->setVisible(true);
    }
    for (const StepEntrance& e : kStepEntrances) {
        if (e.villa != villa_ || e.steps != built) continue;
        engine::Node* node = nullptr;
        if (e.ofPiece < 0) {
            node = extraPart(e.nameId);
        } else if (engine::Node* owner = piece(e.ofPiece)) {
            // In villa 0, step 14 names piece 12 itself, which fades out during the same second in
            // which piece 13 fades in.
            node = e.nameId == 0 ? owner : engine::Layout::child(owner, name(e.nameId));
        }
        if (!node) continue;
        switch (e.how) {
            case Entrance::PopIn: popInPiece(node, false, e.delay); break;
            case Entrance::SubPiece: popInPiece(node, true, e.delay); break;
            case Entrance::FadeIn: fadeIn(node); break;
            case Entrance::FadeOut: fadeOutAndHide(node); break;
        }
    }
    if (engine::Node* old = oldPiece(step)) {
        // The first pieces replace theirs without a fade.
        const bool quick = villa_ <= 2 ? built <= 2 : built == 1;
        // True for steps 1 and 2 in villas 0 to 2 and for step 1 in villas 3 and 4. These new
        // pieces all fade in, so the old one stays whole behind them for that second.
        if (quick) {
            hideAfterASecond(old);
        } else {
            fadeOutAndHide(old);
        }
    }
}
