/*
 * Offers the next piece for the villa being furnished, starts its build in the villa room, and
 * adds two steps to the map's popup chain. init reads the villa and its finished steps once, and
 * refresh draws price, picture and progress from them. onButton sorts a release into closing,
 * waiting for a running build, too few stars, or building, which goes through a delay into build.
 * Each way out leaves one party to go on with the chain: this popup, the not-enough-stars popup or
 * the room's build.
 */
#include "game/building/layer_villa_build_select.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "engine/layout.h"
#include "engine/log.h"
#include "engine/settings_store.h"
#include "game/building/layer_villa_guide.h"
#include "game/building/scene_villa.h"
#include "game/building/villa_screens.h"
#include "game/inventory/item_villa_hint.h"
#include "game/map/main_map_scene.h"
#include "game/map/map_popups.h"
#include "game/services/display_helpers.h"
#include "game/services/label_setters.h"
#include "game/services/stored_settings.h"
#include "game/services/text_service.h"

namespace {

std::string name(int id) { return getNameTableString(id); }

constexpr int kContentId = 3;
constexpr int kPanelId = 4;
constexpr int kCloseId = 5;
constexpr int kTitleId = 8;
constexpr int kPictureId = 89;
constexpr int kProgressBarId = 134;
constexpr int kProgressLabelId = 208;
constexpr int kProgressGroupId = 700;
constexpr int kCaptionId = 703;
constexpr int kItemGroupId = 705;
constexpr int kBuildButtonId = 707;

constexpr int kChainGuideStep = 10;
constexpr int kChainPopupStep = 24;

constexpr std::string_view kPictureFolder = "reasonable/property/";
constexpr std::string_view kDefaultPicture = "row_palace.png";

// The index is the number of steps already done, so entry 0 is the first piece. The sizes of the
// five tables equal the first column of kProgressTotals. A name too many would not compile, while
// a missing one leaves a null at the end, which piecePicture replaces with the default.
constexpr std::array<const char*, 24> kVilla0Pictures = {
    "row_palace.png",   "row_black.png",    "row_slot.png",     "row_barn.png",     "live_visit.png",
    "row_track.png",    "row_young.png",    "row_destroy.png",  "row_costume.png",  "row_kilo.png",
    "row_function.png", "row_instead.png",  "row_calendar.png", "row_rush.png",     "row_ime.png",
    "row_nut.png",      "live_happily.png", "row_illinois.png", "row_flush.png",    "live_drive.png",
    "row_revoke.png",   "row_reason.png",   "live_for.png",     "row_pile.png"};
constexpr std::array<const char*, 29> kVilla1Pictures = {
    "live_point.png",       "live_mechanical.png",    "live_shopping.png",  "live_offer.png",
    "live_popsinger.png",   "live_override.png",      "live_concept.png",   "live_print.png",
    "live_client.png",      "live_wheel.png",         "live_rollerskating.png", "live_passport.png",
    "live_drawing.png",     "live_adventure.png",     "live_stairway.png",  "live_part.png",
    "live_instantiation.png", "live_encourage.png",   "live_allocator.png", "live_although.png",
    "live_baseball.png",    "live_checkpoint.png",    "live_thriller.png",  "live_neighbour.png",
    "live_tokyo.png",       "live_practise.png",      "live_sprout.png",    "live_turning.png",
    "live_cream.png"};
constexpr std::array<const char*, 27> kVilla2Pictures = {
    "live_smart.png",       "live_runtime.png",  "live_task.png",          "live_californian.png",
    "live_popsinger.png",   "live_delegation.png", "live_ocean.png",       "live_grandma.png",
    "live_pizza.png",       "live_neighbourhood.png", "live_tcp.png",      "live_first.png",
    "live_unqualified.png", "live_thanksgiving.png", "live_architecture.png", "live_share.png",
    "live_or.png",          "live_rubbish.png",  "live_coke.png",          "live_movie.png",
    "live_thick.png",       "live_vidddeo.png",  "live_email.png",         "live_web.png",
    "live_finalizer.png",   "live_subquery.png", "live_clean.png"};
constexpr std::array<const char*, 26> kVilla3Pictures = {
    "live_carve.png",     "live_toronto.png",       "live_every.png",    "live_checkin.png",
    "live_outer.png",     "live_table_level.png",   "live_flag.png",     "live_connected.png",
    "live_example.png",   "live_bit.png",           "live_catalog.png",  "live_introspection.png",
    "live_review.png",    "live_flight.png",        "live_rpc.png",      "live_savepoint.png",
    "live_village.png",   "live_database.png",      "live_gui.png",      "live_maintaining.png",
    "live_piano.png",     "live_coff.png",          "live_find.png",     "live_hamiltonian.png",
    "live_flower.png",    "live_today.png"};
constexpr std::array<const char*, 26> kVilla4Pictures = {
    "live_afraid.png",     "live_purpose.png",  "mum_prefix.png",      "mum_waste.png",
    "mum_hi.png",          "mum_washington.png", "mum_frustrated.png", "mum_pink.png",
    "mum_accordingto.png", "live_fall.png",     "live_cinema.png",     "live_tiger.png",
    "live_candle.png",     "live_france.png",   "live_critical.png",   "live_specialization.png",
    "live_poll.png",       "live_thank.png",    "live_infinite.png",   "live_hardly.png",
    "live_noise.png",      "mum_associative.png", "mum_south.png",     "mum_scared.png",
    "mum_dry.png",         "mum_resolve.png"};

// N comes from the table itself, so the bound follows its length. The step of a complete villa, 24
// for villa 0, lies one past the end and gives null.
template <std::size_t N>
const char* pictureAt(const std::array<const char*, N>& pictures, int step) {
    return step >= 0 && step < static_cast<int>(N) ? pictures[static_cast<std::size_t>(step)] : nullptr;
}

// The villa being furnished completes once, so a collected reward means no further target.
constexpr int kProgressTotals[SceneVilla::kVillaCount][LayerVillaBuildSelect::kMaxCollectTimes + 1] = {
    {24, -1, 0, 0}, {29, -1, 0, 0}, {27, -1, 0, 0}, {26, -1, 0, 0}, {26, -1, 0, 0}};

}  // namespace

// Puts the folder before the table's file name and falls back to the default picture for an
// unknown villa or step, so the result is never empty. Villa 0 with step 1 gives
// "reasonable/property/row_black.png"; with step 24 it gives the default, "row_palace.png", in the
// same folder.
std::string LayerVillaBuildSelect::piecePicture(int villa, int step) {
    const char* picture = nullptr;
    switch (villa) {
        case 0: picture = pictureAt(kVilla0Pictures, step); break;
        case 1: picture = pictureAt(kVilla1Pictures, step); break;
        case 2: picture = pictureAt(kVilla2Pictures, step); break;
        case 3: picture = pictureAt(kVilla3Pictures, step); break;
        case 4: picture = pictureAt(kVilla4Pictures, step); break;
        default: break;
    }
    std::string frame(kPictureFolder);
    frame += picture ? std::string_view(picture) : kDefaultPicture;
    return frame;
}

// Gives the number of steps the next reward asks for: villa 1 gives 29 before its reward is
// collected and -1 after it. Arguments outside the table give 0, so a caller has to take any
// result of 0 or less as no target.
int LayerVillaBuildSelect::progressTotal(int villa, int collectTimes) {
    if (villa < 0 || villa >= SceneVilla::kVillaCount || collectTimes < 0 || collectTimes > kMaxCollectTimes) return 0;
    return kProgressTotals[villa][collectTimes];
}

bool LayerVillaBuildSelect::init() {
    if (!Layer::init()) return false;
    // The index is forced into range because it picks a row of the progress table and a villa
    // number for the title; -1 would become 0.
    villa_ = std::clamp(SceneVilla::m_petIndex, 0, SceneVilla::kVillaCount - 1);
    // Serves both as the count of finished steps and as the zero-based index of the next piece. It
    // is read once, so the popup keeps showing the state it was opened with.
    stepsDone_ = SceneVilla::builtSteps(villa_);

    PopupLayout popup;
    if (!loadPopupLayout(name(kLayoutId), "next-furniture popup", popup)) return false;
    engine::Node* panel = engine::Layout::childByPath(popup.root, name(kContentId) + "/" + name(kPanelId));
    engine::Node* titleNode = panel ? engine::Layout::child(panel, name(kTitleId)) : nullptr;
    title_ = titleNode ? engine::Layout::child<engine::Text>(titleNode, "Text") : nullptr;
    engine::Node* progress = panel ? engine::Layout::child(panel, name(kProgressGroupId)) : nullptr;
    progressBar_ = progress ? engine::Layout::child<engine::LoadingBar>(progress, name(kProgressBarId)) : nullptr;
    progressLabel_ = progress ? engine::Layout::child<engine::Text>(progress, name(kProgressLabelId)) : nullptr;
    caption_ = progress ? engine::Layout::child<engine::Text>(progress, name(kCaptionId)) : nullptr;
    closeButton_ = panel ? engine::Layout::child<engine::Button>(panel, name(kCloseId)) : nullptr;
    itemGroup_ = panel ? engine::Layout::child(panel, name(kItemGroupId)) : nullptr;
    itemLabel_ = itemGroup_ ? engine::Layout::child<engine::Text>(itemGroup_, "Text") : nullptr;
    buildButton_ = itemGroup_ ? engine::Layout::child<engine::Button>(itemGroup_, name(kBuildButtonId)) : nullptr;
    costLabel_ = buildButton_ ? buildButton_->getTitleRenderer() : nullptr;
    picture_ = itemGroup_ ? engine::Layout::child<engine::Sprite>(itemGroup_, name(kPictureId)) : nullptr;
    // itemGroup_ and buildButton_ need no test of their own: itemLabel_ and costLabel_ can only be
    // set when those two were found.
    if (!title_ || !progressBar_ || !progressLabel_ || !caption_ || !closeButton_ || !itemLabel_ || !costLabel_ ||
        !picture_) {
        TC_ERROR("next-furniture popup: \"%s\" lacks a child it needs", engine::printable(name(kLayoutId)).c_str());
        return false;
    }
    root_ = popup.root;
    timeline_ = popup.timeline;
    openPopupLayout(this, popup, 200, 0, 20, nullptr);

    std::string title = getStringById(kTitleTextId);
    title += ' ';
    title += std::to_string(villa_ + 1);
    setLabelText(title_, title);
    setLabelTextById(caption_, kCaptionTextId);
    std::string item = getStringById(kItemTextId);
    item += ' ';
    // With 5 steps done this is item 6. The cap keeps a complete villa of 24 steps at 24 instead
    // of 25.
    item += std::to_string(std::min(stepsDone_ + 1, SceneVilla::villaStepCount(villa_)));
    setLabelText(itemLabel_, item);
    auto bind = [this](engine::Button* button, int tag) {
        button->setTag(tag);
        button->setTouchEnabled(true);
        button->addTouchEventListener([this](engine::Widget* w, engine::TouchEventType t) { onButton(w, t); });
    };
    bind(closeButton_, kCloseTag);
    bind(buildButton_, kBuildTag);
    refresh();
    return true;
}

// Redraws price, picture and progress. The finished steps come from stepsDone_ and are not read
// again; the collected rewards are read from the settings on each call.
void LayerVillaBuildSelect::refresh() {
    setLabelText(costLabel_, std::to_string(SceneVilla::stepCost(villa_)));
    const int steps = SceneVilla::villaStepCount(villa_);
    // A complete villa has no next piece to offer.
    itemGroup_->setVisible(stepsDone_ < steps);
    // For a complete villa the step is past the table and the default picture is set, unseen,
    // since the group was just hidden.
    picture_->setSpriteFrame(piecePicture(villa_, stepsDone_));
    // The count is kept per villa, under a key that carries the villa's number. The bounds 0 and
    // kMaxCollectTimes make it a valid column of the progress table.
    const int collected = engine::SettingsStore::instance().getIntInRange(numberedKey(kCollectKeyPrefix, villa_), 0, 0,
                                                                          kMaxCollectTimes);
    int total = progressTotal(villa_, collected);
    // Once the reward is collected the table has no target: the villa's own steps are its full progress.
    if (total <= 0) total = steps;
    // Whole-number division: 7 of 24 steps give 700 / 24 = 29 percent. Multiplying first matters,
    // as 7 / 24 alone would be 0. The smaller of the two values keeps the bar from passing 100.
    progressBar_->setPercent(static_cast<float>(std::min(stepsDone_, total) * 100 / total));
    // The label shows the finished steps as they are, without the cap used for the bar.
    std::string progress = std::to_string(stepsDone_);
    progress += '/';
    progress += std::to_string(total);
    setLabelText(progressLabel_, progress);
}

// Plays the closing frames and removes the popup after them. postsCheck says who goes on with the
// map's popup chain: true for this popup, false when another popup has taken over. The sound is
// left to the callers.
void LayerVillaBuildSelect::close(bool postsCheck) {
    closing_ = true;
    timeline_->gotoFrameAndPlay(80, 100, false);
    if (postsCheck)
        closeChainPopupAfter(this, kCloseSeconds);
    else
        runAfterDelay(this, [this] { removeFromParent(); }, kCloseSeconds);
}

// The order of the tests matters: the room must be known before it is asked about its build, and
// the stars are compared only when there is still something to build.
void LayerVillaBuildSelect::onButton(engine::Widget* sender, engine::TouchEventType type) {
    if (closing_ || !sender || !buttonReleased(sender, type)) return;
    if (sender->getTag() != kBuildTag) {
        close(true);
        playSoundEffect("aad_abs_ghost");
        return;
    }
    SceneVilla* room = SceneVilla::instance;
    // closing_ is not set here, so the popup stays open and the button can be pressed again once
    // the build is over.
    if (room && room->isBuilding()) return;  // the build under way comes first
    if (!room || room->isComplete()) {
        if (!room) TC_WARN("next-furniture popup: no villa room to build in");
        close(true);
        playSoundEffect("aad_abs_ghost");
        return;
    }
    // A count equal to the price is enough. This popup only compares the two and takes no stars
    // itself.
    if (SceneVilla::getStarCount() < SceneVilla::buildCost()) {
        // Opened before this popup closes, because the result decides who goes on with the chain:
        // if it could not be made, this popup has to do it. It goes on the parent so that it
        // outlives this one.
        engine::Node* notEnough = openBuildNotEnough(getParent());
        // Handed over to the not-enough popup, whose close goes on with the chain.
        close(notEnough == nullptr);
        playSoundEffect("aad_abs_ghost");
        return;
    }
    // Set at the press, although the build starts only after kBuildSeconds; otherwise a second
    // release in that time would queue a second build.
    closing_ = true;
    playSoundEffect("aad_abs_ghost");
    timeline_->gotoFrameAndPlay(80, 100, false);
    runAfterDelay(this, [this] { build(); }, kBuildSeconds);
}

// Runs once the delay after the press is over. The room is looked up again, as it may have gone in
// the meantime, and without it startedBuild_ stays false.
void LayerVillaBuildSelect::build() {
    SceneVilla* room = SceneVilla::instance;
    if (room) {
        room->hideFinger();
        // The result decides the ending: true leaves the chain to the build, false makes this
        // popup go on with it. If both did so, the chain would be continued twice.
        startedBuild_ = room->startBuild();
    } else {
        TC_WARN("next-furniture popup: the villa room went before its build");
    }
    // The build's own sequence goes on with the chain; without one the popup does.
    if (startedBuild_)
        runAfterDelay(this, [this] { removeFromParent(); }, kBuildSeconds);
    else
        closeChainPopupAfter(this, kBuildSeconds);
}

// Finds or makes the popup under its fixed name, so a parent holds one at a time. Null means there
// was no parent or init failed, and the chain step below reports that as not shown.
engine::Node* openVillaBuildSelect(engine::Node* parent) {
    if (!parent) return nullptr;
    if (engine::Node* open = parent->getChildByName(kVillaBuildSelectName)) return open;
    LayerVillaBuildSelect* popup = LayerVillaBuildSelect::create();
    if (!popup) {
        TC_WARN("next-furniture popup: it could not be made");
        return nullptr;
    }
    parent->addChild(popup, 0, kVillaBuildSelectName);
    return popup;
}

// Hands the map's popup chain two steps, the villa guide and this popup. Each has a test for
// whether it is due and a call that opens it on the given map, returning true only when there is a
// popup to show.
void registerVillaChainSteps() {
    addPopupChainStep({.order = kChainGuideStep,
                       .due = [] { return SceneVilla::shouldShowStarWave(); },
                       .show = [](MainMapScene& map) {
                           // The guide points into the room: without one it has nothing to show.
                           if (!SceneVilla::instance) {
                               TC_WARN("villa guide: no villa room on the map");
                               return false;
                           }
                           return openVillaGuide(&map) != nullptr;
                       }});
    addPopupChainStep({.order = kChainPopupStep,
                       .due = [] { return ItemVillaHint::shouldShow(); },
                       .show = [](MainMapScene& map) {
                           // Marked before the popup is made, so the hint counts as shown even if
                           // the opening fails.
                           ItemVillaHint::markShown();
                           return openVillaBuildSelect(&map) != nullptr;
                       }});
}
