/*
 * Leads the player through a villa build in two steps, laid over the main map. openVillaGuide
 * makes the guide, adds it to its parent and shows step 1; from then on control comes in through
 * onButton, which picks the action by the pressed button's tag. The marker press opens the room's
 * panel and moves the finger to the build button, and the build press starts the room's build and
 * closes the guide. Both steps look the room up afresh in SceneVilla::instance and close the guide
 * when there is none. show and close use root_ and timeline_ unchecked, so init must have
 * succeeded first.
 */
#include "game/building/layer_villa_guide.h"

#include <algorithm>
#include <string>

#include "engine/layout.h"
#include "engine/log.h"
#include "engine/settings_store.h"
#include "game/building/scene_villa.h"
#include "game/building/villa_screens.h"
#include "game/map/main_map_scene.h"
#include "game/services/display_helpers.h"
#include "game/services/label_setters.h"
#include "game/services/text_service.h"

namespace {

std::string name(int id) { return getNameTableString(id); }

constexpr const char* kGuideNode = "guide";
constexpr int kMarkerTargetId = 327;
constexpr int kBuildTargetId = 328;
constexpr int kSkipButtonId = 616;
constexpr int kSkipLabelId = 617;
constexpr int kHolderId = 618;
constexpr int kLabelId = 348;

constexpr int kHiddenFrame = 0;
constexpr int kFirstStepFrame = 5;
constexpr int kSecondStepTo = 40;
constexpr float kSkipBoxWidth = 150;
constexpr float kSkipBoxHeight = 36;

const engine::Vec2 kLayoutSpot{360, 640};
const engine::Vec2 kPetSpot{20, 95};
const engine::Vec2 kFingerStart{357, -148};
const engine::Vec2 kFingerAtMarker{365, -348};
const engine::Vec2 kFingerAtBuild{362, -442};

// The map the guide sits on: its parent, or the live map.
MainMapScene* mapOf(engine::Node* guide) {
    // The parent wins over the live instance, so a guide added straight to a map acts on that map.
    // The result can be null when the guide sits elsewhere and no map is live, so callers check
    // it.
    if (auto* map = dynamic_cast<MainMapScene*>(guide->getParent())) return map;
    return MainMapScene::instance;
}

}  // namespace

// Finds all required children before it adds anything to the layer or plays the sound, so a failed
// init leaves the layer without content.
bool LayerVillaGuide::init() {
    if (!Layer::init()) return false;
    const std::string file = name(kLayoutId);
    engine::Node* root = engine::Layout::loadNode(file);
    engine::Ref<engine::Timeline> timeline(root ? engine::Layout::loadTimeline(file) : nullptr);
    if (!root || !timeline) {
        TC_ERROR("villa guide: layout \"%s\" cannot be used", engine::printable(file).c_str());
        return false;
    }
    markerTarget_ = engine::Layout::child<engine::Button>(root, name(kMarkerTargetId));
    buildTarget_ = engine::Layout::child<engine::Button>(root, name(kBuildTargetId));
    engine::Node* guide = engine::Layout::child(root, kGuideNode);
    skipButton_ = guide ? engine::Layout::child<engine::Button>(guide, name(kSkipButtonId)) : nullptr;
    skipLabel_ = skipButton_ ? engine::Layout::child<engine::Text>(skipButton_, name(kSkipLabelId)) : nullptr;
    holder_ = guide ? engine::Layout::child(guide, name(kHolderId)) : nullptr;
    label_ = guide ? engine::Layout::child<engine::Text>(guide, name(kLabelId)) : nullptr;
    // skipLabel_ is looked up under skipButton_, and that under the guide node, so this one test
    // also covers a missing button or guide node. The pet and the finger are not required; each
    // later use of finger_ checks it.
    if (!markerTarget_ || !buildTarget_ || !skipLabel_ || !holder_ || !label_) {
        TC_ERROR("villa guide: \"%s\" lacks a child it needs", engine::printable(name(kLayoutId)).c_str());
        return false;
    }
    playSoundEffect("aad_int_variable");
    root_ = root;
    timeline_ = timeline;
    addChild(root_);
    root_->runAction(timeline_.get());

    // The three buttons share one listener and differ only by tag, so the tags set here must match
    // the cases in onButton.
    auto bind = [this](engine::Button* button, int tag) {
        button->setTag(tag);
        button->setTouchEnabled(true);
        button->addTouchEventListener([this](engine::Widget* w, engine::TouchEventType t) { onButton(w, t); });
    };
    bind(markerTarget_, kMarkerTag);
    bind(buildTarget_, kBuildTag);
    bind(skipButton_, kSkipTag);

    setLabelTextById(skipLabel_, kSkipTextId);
    const engine::Size size = skipLabel_->getContentSize();
    // An empty text has no size and would divide by zero. The smaller ratio keeps the words inside
    // the box in both directions: a text of 300 by 40 gives min(150/300, 36/40) = 0.5. The size
    // was taken before the arrows are appended, so they don't count in it.
    if (size.width > 0 && size.height > 0)
        skipLabel_->setScale(std::min(kSkipBoxWidth / size.width, kSkipBoxHeight / size.height));
    skipLabel_->setString(skipLabel_->getString() + " >>");

    pet_ = engine::SkeletonAnimation::create(kPetSkeleton, kPetAtlas, 0.8f);
    if (pet_) {
        pet_->setPosition(kPetSpot);
        pet_->setAnimation(0, "idle1", true);
        holder_->addChild(pet_);
    }
    finger_ = engine::SkeletonAnimation::create(kFingerSkeleton, kFingerAtlas, 1.2f);
    if (finger_) {
        finger_->setPosition(kFingerStart);
        finger_->setRotation(-30);
        finger_->setAnimation(0, "animation", true);
        holder_->addChild(finger_);
    }
    return true;
}

void LayerVillaGuide::show(int step) {
    if (step != 1) {
        TC_WARN("villa guide: no step %d to show", step);
        return;
    }
    // The key is stored as soon as step 1 shows, not when the guide ends, so skipping or leaving
    // halfway still counts.
    engine::SettingsStore::instance().setBool(SceneVilla::kFirstClearKey, true);
    step_ = 1;
    root_->setPosition(kLayoutSpot);
    if (finger_) finger_->setPosition(kFingerAtMarker);
    timeline_->gotoFrameAndPause(kFirstStepFrame);
    setLabelTextById(label_, kMarkerTextId);
}

void LayerVillaGuide::onButton(engine::Widget* sender, engine::TouchEventType type) {
    // The closing test matters because the guide stays in the tree for about 4 s after close, and
    // its buttons with it.
    if (closing_ || !sender || type != engine::TouchEventType::Ended) return;
    // A build under way blocks the map's touches, and the guide's with them.
    if (MainMapScene* map = mapOf(this); map && !map->isTouchable()) return;
    playSoundEffect("aad_far_if");
    switch (sender->getTag()) {
        case kMarkerTag: pointAtMarker(); break;
        case kBuildTag: pointAtBuild(); break;
        case kSkipTag:
        case kSkipOtherTag: close(); break;
        default: break;
    }
}

void LayerVillaGuide::pointAtMarker() {
    SceneVilla* room = SceneVilla::instance;
    if (!room) {
        TC_WARN("villa guide: no villa room to point into");
        close();
        return;
    }
    // During a build the press is dropped and the guide stays at its step, so the player can tap
    // again later.
    if (room->isBuilding()) return;
    engine::SettingsStore::instance().setBool(SceneVilla::kFirstClearKey, true);
    step_ = 2;
    root_->setPosition(kLayoutSpot);
    if (finger_) finger_->setPosition(kFingerAtBuild);
    timeline_->gotoFrameAndPlay(kFirstStepFrame, kSecondStepTo, false);
    setLabelTextById(label_, kBuildTextId);
    // Only a villa without any finished step gets the guide's wording on its build button.
    if (room->stepsDone() == 0) room->setBuildLabelText(SceneVilla::kBuildTextId);
    // The room's finger stays: the guide's own points the way.
    room->openPanel(false);
    // While the map is blocked onButton ignores presses too, so the build step can't run before
    // the panel has had its 0.75 s to open. The delayed call looks the map up again instead of
    // keeping this pointer across the wait.
    if (MainMapScene* map = mapOf(this)) {
        map->setTouchable(false);
        runAfterDelay(
            this,
            [this] {
                if (MainMapScene* m = mapOf(this)) m->setTouchable(true);
            },
            kPanelBlockSeconds);
    }
}

void LayerVillaGuide::pointAtBuild() {
    SceneVilla* room = SceneVilla::instance;
    if (!room) {
        TC_WARN("villa guide: no villa room to build in");
        close();
        return;
    }
    if (room->isBuilding()) return;
    if (room->isComplete()) {
        close();
        return;
    }
    const int stars = SceneVilla::getStarCount();
    // The panel closes before the star check, so it goes away whether or not the build can be paid
    // for.
    room->closePanel();
    // Short of stars the guide stays, pointing at the build button.
    if (stars < SceneVilla::buildCost()) return;
    // If the room refuses the build, no build sequence will carry the popup chain on, so close is
    // told to post the check itself.
    const bool started = room->startBuild();
    // The build's own sequence goes on with the chain.
    close(!started);
}

// Only the first call acts, so the removal is scheduled once and the check is posted at most once.
void LayerVillaGuide::close(bool postsCheck) {
    if (closing_) return;
    closing_ = true;
    timeline_->gotoFrameAndPause(kHiddenFrame);
    if (postsCheck)
        closeChainPopupAfter(this, kRemoveSeconds);
    else
        runAfterDelay(this, [this] { removeFromParent(); }, kRemoveSeconds);
}

engine::Node* openVillaGuide(engine::Node* parent) {
    if (!parent) return nullptr;
    // One guide per parent, found by its name. A guide that is closing keeps that name until its
    // removal, so it is returned as well, without a new show.
    if (engine::Node* open = parent->getChildByName(kVillaGuideName)) return open;
    LayerVillaGuide* guide = LayerVillaGuide::create();
    if (!guide) {
        TC_WARN("villa guide: it could not be made");
        return nullptr;
    }
    parent->addChild(guide, 0, kVillaGuideName);
    guide->show(1);
    return guide;
}
