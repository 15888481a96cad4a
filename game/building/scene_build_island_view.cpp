// The island build view: the island with its built items, the two build panels and the style panel.
#include <string>

#include "engine/actions.h"
#include "engine/director.h"
#include "engine/effects.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "engine/sprites.h"
#include "game/building/island_screens.h"
#include "game/building/scene_build_island.h"
#include "game/inventory/node_villa_stars.h"
#include "game/map/layer_guide.h"
#include "game/map/main_map_scene.h"
#include "game/services/display_helpers.h"
#include "game/services/label_setters.h"
#include "game/services/text_service.h"

namespace {

// Looks up the string for a numeric id in the name table. Besides node names it supplies the
// timeline names that bindPanel loads.
std::string name(int id) { return getNameTableString(id); }

// These ids mean nothing until they go through name(). kHolderId serves twice, once below panel A
// and once below the style panel, so it must be looked up from the panel and not from the root.
constexpr int kBackgroundId = 1020;
constexpr int kPanelAId = 1021;
constexpr int kPanelATimelineId = 1022;
constexpr int kHolderId = 36;
constexpr int kBackId = 1024;
constexpr int kBuildId = 1026;
constexpr int kBadgeId = 210;
constexpr int kStylePanelId = 1028;
constexpr int kStyleTimelineId = 1029;
constexpr int kConfirmIds[2] = {1031, 1032};
constexpr int kStyleButtonId = 1033;
constexpr int kHighlightId = 1034;
constexpr int kPictureId = 89;
constexpr int kItemContainerId = 1036;
constexpr int kPanelBId = 1037;
constexpr int kPanelBTimelineId = 1038;
constexpr int kTopPanelId = 1039;
constexpr int kStarsNodeId = 1040;

// One handler serves every button, so the tag tells them apart. The style buttons take
// kFirstStyleTag plus their index, which gives 4, 5 and 6, so a new tag must stay clear of that
// range.
enum Tag { kBackTag = 0, kBuildTag = 1, kConfirmTag = 2, kConfirmTag2 = 3, kFirstStyleTag = 4 };

// The panels' timelines: frame 20 at rest, 20..40 brings a panel in, 0..20 takes it out.
constexpr int kRestFrame = 20, kInTo = 40, kOutFrom = 0;
constexpr float kGuideDelay = 0.3333f;
// Used by the normal completion sequence, by its fallback without an animation and by the late
// reward in init, so a change here moves all three.
constexpr float kRewardDelay = 4.3f;
constexpr float kTallRise = 160;
// Shared by the item, star and smoke skeletons, which line up because they are all placed at the
// same point.
const engine::Vec2 kItemPosition{360, 640};

// The folder tables and kBackgrounds are indexed directly by island, so the index has to be 0 or
// 1, as currentIsland() returns it.
constexpr const char* kItemFolders[SceneBuildIsland::kIslandCount] = {"los_land/los_inorder/", "los_land/los_melon/"};
constexpr const char* kStarFolders[SceneBuildIsland::kIslandCount] = {"los_land/los_random/", "los_land/los_method/"};
constexpr const char* kBackgrounds[SceneBuildIsland::kIslandCount] = {"to/french/boar_healthy.jpg",
                                                                        "to/french/boar_rvalue.jpg"};
constexpr const char* kSmokeFolder = "los_land/los_graph/";
constexpr const char* kCompleteSkeleton = "los_land/los_inorder/Area_complete.skel";
constexpr const char* kCompleteAtlas = "los_land/los_inorder/Area_complete.atlas";
constexpr const char* kStarsName = "stars";
constexpr const char* kSmokeName = "smoke";
// Items of the first island whose build raises smoke.
constexpr int kSmokeItems[] = {0, 1, 3, 6, 8, 12, 18};

// Takes the item index counted from 0, while the smoke files count from 1: item 18 passes here and
// then loads "AbuildSmoke_19.skel".
bool raisesSmoke(int island, int item) {
    if (island != 0) return false;
    for (int i : kSmokeItems)
        if (i == item) return true;
    return false;
}

// "<prefix><n><suffix>", built piece by piece.
std::string numbered(const char* folder, const char* prefix, int n, const char* suffix) {
    // For example, kItemFolders[0], "Abuild_", 1 and ".skel" give
    // "los_land/los_inorder/Abuild_1.skel".
    std::string s = folder;
    s += prefix;
    s += std::to_string(n);
    s += suffix;
    return s;
}

// Plays once the skeleton's animation at that place in its list, the first one when the list is shorter.
// The time it lasts, 0 when it has none.
float playIndexed(engine::SkeletonAnimation* skeleton, int index) {
    std::string animation = skeleton->getAnimationName(index);
    if (animation.empty()) animation = skeleton->getAnimationName(0);
    if (animation.empty()) return 0;
    skeleton->setAnimation(0, animation, false);
    return skeleton->getAnimationDuration(animation);
}

// A panel that was not found, or whose timeline did not load, leaves its timeline null. Checking
// it here lets the callers play panels without testing each one.
void playPanel(engine::Timeline* timeline, int from, int to) {
    if (timeline) timeline->gotoFrameAndPlay(from, to, false);
}

}  // namespace

// A layout that fails to load does not fail init. The record has to be loaded before the island is
// read, because the island picks the background, the item files and the item count below.
bool SceneBuildIsland::init() {
    if (!Layer::init()) return false;
    playSoundEffect("aad_int_variable");
    loadConfig();
    island_ = currentIsland();

    const std::string file = engine::Layout::fileOf(kLayoutFile);
    root_ = engine::Layout::loadNode(file);
    timeline_ = engine::Layout::loadTimeline(file);
    if (!root_ || !timeline_) {
        // The map still works without its island; the build mode then shows nothing.
        TC_ERROR("island view: the layout \"%s\" could not be loaded", kLayoutFile);
        // The node may have loaded while the timeline did not, so the pointer is cleared to keep a
        // half-loaded layout out of use. Returning here leaves the panels and buttons null and the
        // item list empty, which the other methods check for.
        root_ = nullptr;
        return true;
    }
    addChild(root_);
    root_->runAction(timeline_.get());
    timeline_->gotoFrameAndPause(0);

    if (engine::Node* background = engine::Layout::child(root_, name(kBackgroundId))) {
        if (engine::Sprite* picture = engine::Sprite::create(kBackgrounds[island_])) {
            picture->setAnchorPoint({0.5f, 0});
            background->addChild(picture);
        }
    }

    // Returns the panel and fills in the timeline passed by reference. A missing panel leaves both
    // null. A panel without its timeline is still returned, so its buttons work although it cannot
    // slide.
    auto bindPanel = [this](int panelId, int timelineId, engine::Ref<engine::Timeline>& timeline) {
        engine::Node* panel = engine::Layout::child(root_, name(panelId));
        if (!panel) return panel;
        timeline = engine::Layout::loadTimeline(name(timelineId));
        if (timeline) {
            panel->runAction(timeline.get());
            // The panel is held at the frame from which the slide in starts, so it stays at rest
            // until showBank or showFixStyle plays it.
            timeline->gotoFrameAndPause(kRestFrame);
        }
        return panel;
    };
    panelA_ = bindPanel(kPanelAId, kPanelATimelineId, panelATimeline_);
    if (engine::Node* holder = panelA_ ? engine::Layout::child(panelA_, name(kHolderId)) : nullptr) {
        backButton_ = engine::Layout::child<engine::Button>(holder, name(kBackId));
        buildButton_ = engine::Layout::child<engine::Button>(holder, name(kBuildId));
        badge_ = buildButton_ ? engine::Layout::child(buildButton_, name(kBadgeId)) : nullptr;
        badgeLabel_ = badge_ ? engine::Layout::child<engine::Text>(badge_, "Text") : nullptr;
    }

    stylePanel_ = bindPanel(kStylePanelId, kStyleTimelineId, styleTimeline_);
    if (engine::Node* holder = stylePanel_ ? engine::Layout::child(stylePanel_, name(kHolderId)) : nullptr) {
        for (int i = 0; i < 2; ++i) confirmButtons_[i] = engine::Layout::child<engine::Button>(holder, name(kConfirmIds[i]));
        for (int a = 0; a < kStyles; ++a) {
            // The three style buttons share one name from the table, followed by 0, 1 or 2.
            std::string buttonName = name(kStyleButtonId);
            buttonName += std::to_string(a);
            styleButtons_[a] = engine::Layout::child<engine::Button>(holder, buttonName);
            // The highlight and the picture are children of the button, so without it both stay
            // null. refresh tests each of them separately.
            if (!styleButtons_[a]) continue;
            styleHighlights_[a] = engine::Layout::child(styleButtons_[a], name(kHighlightId));
            stylePictures_[a] = engine::Layout::child<engine::ImageView>(styleButtons_[a], name(kPictureId));
        }
    }

    itemContainer_ = engine::Layout::child(root_, name(kItemContainerId));
    if (itemContainer_) {
        const char* folder = kItemFolders[island_];
        // The files are numbered from 1 and the items from 0, so the first island loads Abuild_1
        // to Abuild_19 and the second Abuild_1 to Abuild_15.
        for (int i = 0; i < itemCouns[island_]; ++i) {
            auto* item = engine::SkeletonAnimation::create(numbered(folder, "Abuild_", i + 1, ".skel"),
                                                           numbered(folder, "Abuild_", i + 1, ".atlas"), 1);
            if (!item) continue;
            item->setPosition(kItemPosition);
            itemContainer_->addChild(item);
            itemNodes_.push_back(item);
        }
    }

    panelB_ = bindPanel(kPanelBId, kPanelBTimelineId, panelBTimeline_);
    if (panelB_) {
        if (isTallScreen()) panelB_->setPositionY(panelB_->getPositionY() + kTallRise);
        std::string path = name(kTopPanelId);
        path += "/";
        path += name(kStarsNodeId);
        NodeVillaStars* stars = NodeVillaStars::create();
        // The counter is kept only when it could be attached to its node in panel B; otherwise
        // stars_ stays null and refresh skips it.
        if (stars && stars->attach(engine::Layout::childByPath(panelB_, path), panelB_)) stars_ = stars;
    }

    // Buttons missing from the layout are skipped. The two confirm buttons get different tags but
    // lead to the same action.
    auto bind = [this](engine::Button* button, int tag) {
        if (!button) return;
        button->setTag(tag);
        button->setTouchEnabled(true);
        button->addTouchEventListener([this](engine::Widget* w, engine::TouchEventType t) { onButton(w, t); });
    };
    bind(backButton_, kBackTag);
    bind(buildButton_, kBuildTag);
    bind(confirmButtons_[0], kConfirmTag);
    bind(confirmButtons_[1], kConfirmTag2);
    for (int a = 0; a < kStyles; ++a) bind(styleButtons_[a], kFirstStyleTag + a);
    // With nothing selected, the refresh below shows only the built items, without light, stars or
    // style pictures.
    selectedItem_ = -1;
    chosenStyle_ = 0;
    refresh();
    // A first island complete but never moved on lost its reward to a kill before the popup came:
    // the popup grants it (and moves on) when the map is back.
    if (island_ == 0 && getIslandFinishedCount(0) >= itemCouns[0]) {
        TC_WARN("island view: the first island is complete but its reward was never granted; it comes now");
        // Set before the delay starts, so that takeBoughtItem and confirmStyle turn everything
        // away until the popup has come.
        completing_ = true;
        runAfterDelay(
            this,
            [this] {
                // A reward granted meanwhile has moved the record on.
                if (currentIsland() == 0) {
                    openReward();
                } else {
                    // openReward clears the flag itself, so only this branch has to do it;
                    // otherwise the view would go on refusing items.
                    completing_ = false;
                }
            },
            kRewardDelay);
    }
    return true;
}

// Returns null for -1 as well, so callers can pass selectedItem_ without first checking that
// something is selected.
engine::SkeletonAnimation* SceneBuildIsland::itemNode(int item) const {
    if (item < 0 || item >= static_cast<int>(itemNodes_.size())) return nullptr;
    return itemNodes_[static_cast<std::size_t>(item)];
}

// Looked up by name on each call because showStars replaces the skeleton; a stored pointer would
// go stale.
engine::SkeletonAnimation* SceneBuildIsland::starsNode() const {
    return itemContainer_ ? dynamic_cast<engine::SkeletonAnimation*>(itemContainer_->getChildByName(kStarsName))
                          : nullptr;
}

engine::SkeletonAnimation* SceneBuildIsland::smokeNode() const {
    return itemContainer_ ? dynamic_cast<engine::SkeletonAnimation*>(itemContainer_->getChildByName(kSmokeName))
                          : nullptr;
}

// The flag is set as the slide starts, not when it ends. finishStyle also comes through here, so
// the guide is tried again after each confirmed style that leaves the island unfinished.
void SceneBuildIsland::showBank() {
    bankShown_ = true;
    playPanel(panelBTimeline_.get(), kRestFrame, kInTo);
    playPanel(panelATimeline_.get(), kRestFrame, kInTo);
    runAfterDelay(
        this,
        [this] {
            if (buildButton_) LayerGuide::tryShowBuildEditGuide(buildButton_);
        },
        kGuideDelay);
}

// The slide in ends at frame 40 but the slide out starts at frame 0, so the timelines must hold
// the panel at the same place on both frames or it would jump.
void SceneBuildIsland::hidePanels() {
    bankShown_ = false;
    playPanel(panelBTimeline_.get(), kOutFrom, kRestFrame);
    playPanel(panelATimeline_.get(), kOutFrom, kRestFrame);
}

// Swaps the build panels for the style panel. bankShown_ turns false through hidePanels and is set
// again when finishStyle calls showBank.
void SceneBuildIsland::showFixStyle() {
    hidePanels();
    playPanel(styleTimeline_.get(), kRestFrame, kInTo);
}

// Each item has its own star file, so the skeleton is made anew instead of switched. With item 4
// and style 2 chosen, it loads "sta_5.skel" and plays the animation at index 2.
void SceneBuildIsland::showStars() {
    if (!itemContainer_ || selectedItem_ < 0) return;
    // The old stars go first, so the container never holds two children of this name and starsNode
    // finds the current one.
    if (engine::Node* old = itemContainer_->getChildByName(kStarsName)) old->removeFromParent();
    // Each island's stars use the atlas of its own folder.
    const char* folder = kStarFolders[island_];
    std::string atlas = folder;
    atlas += "select_star.atlas";
    auto* stars = engine::SkeletonAnimation::create(numbered(folder, "sta_", selectedItem_ + 1, ".skel"), atlas, 1);
    if (!stars) return;
    stars->setPosition(kItemPosition);
    itemContainer_->addChild(stars, 1, kStarsName);
    playIndexed(stars, chosenStyle_);
}

// Rebuilds what the view shows from the record, the selected item and the chosen style. Call it
// after changing any of these, since nothing here updates by itself.
void SceneBuildIsland::refresh() {
    for (int a = 0; a < kStyles; ++a) {
        if (styleHighlights_[a]) styleHighlights_[a]->setVisible(a == chosenStyle_);
        if (selectedItem_ >= 0 && stylePictures_[a])
            stylePictures_[a]->loadTexture(getHallFrameName(island_, selectedItem_, a));
    }
    for (int i = 0; i < static_cast<int>(itemNodes_.size()); ++i) {
        engine::SkeletonAnimation* item = itemNodes_[static_cast<std::size_t>(i)];
        // A value of 0 hides the item; a value of 2 shows it looping "ani_2_stop".
        const int value = itemValue(island_, i);
        item->setVisible(value >= 1);
        if (value < 1) continue;
        std::string pose = "ani_";
        pose += std::to_string(value);
        pose += "_stop";
        // The pose is set only when it differs, so a tap on a style button does not restart the
        // loops of all the built items.
        if (item->getCurrentAnimationName(0) != pose) item->setAnimation(0, pose, true);
    }
    // Only the light and the stars preview the chosen style; the pose still follows the stored
    // value. A newly bought item with style 2 chosen stands in "ani_1_stop" under "select_light_3"
    // until it is confirmed.
    if (engine::SkeletonAnimation* item = itemNode(selectedItem_)) {
        item->setVisible(true);
        std::string light = "select_light_";
        light += std::to_string(chosenStyle_ + 1);
        // The light plays beside the item's pose.
        item->setAnimation(1, light, true);
        showStars();
    }
    // With 7 villa stars and at least two unbuilt items on the first island, at 3 stars each, the
    // badge shows 2. At 0 it is hidden.
    const int affordable = canBuildItem();
    if (badgeLabel_) setLabelText(badgeLabel_, std::to_string(affordable));
    if (badge_) badge_->setVisible(affordable > 0);
    if (stars_) stars_->refresh();
}

// Both refusals return before anything changes, so an item handed over earlier stays selected and
// can still be confirmed.
void SceneBuildIsland::takeBoughtItem(int item) {
    if (item < 0 || item >= itemCouns[island_]) {
        TC_WARN("island view: no item %d on island %d to take", item, island_);
        return;
    }
    if (completing_) {
        TC_WARN("island view: item %d came while the island completes; it stays as bought", item);
        return;
    }
    // The popup stored it with its payment; a record that lost it gets it back here.
    if (!isItemBuilt(island_, item)) setItemValue(island_, item, 1);
    // The selection and style must be set before refresh, which reads them to light the item and
    // load its style pictures. handedOver_ is what lets confirmStyle act.
    selectedItem_ = item;
    chosenStyle_ = 0;
    handedOver_ = true;
    showFixStyle();
    refresh();
}

void SceneBuildIsland::onButton(engine::Widget* widget, engine::TouchEventType type) {
    if (!widget || !buttonReleased(widget, type)) return;
    playSoundEffect("aad_far_if");
    const int tag = widget->getTag();
    switch (tag) {
        case kBackTag:
            if (MainMapScene* map = MainMapScene::instance)
                map->showVillaView();
            else
                TC_WARN("island view: no main map to go back to");
            return;
        // The popup is opened on the parent, beside this view and not inside it. What it sells
        // comes back through takeBoughtItem.
        case kBuildTag: openBuildSelect(getParent()); return;
        case kConfirmTag:
        case kConfirmTag2: confirmStyle(); return;
        default: break;
    }
    // A style tap changes the preview only; the record is not written until confirm. Tag 6, for
    // example, chooses style 2.
    if (tag >= kFirstStyleTag && tag < kFirstStyleTag + kStyles) {
        chosenStyle_ = tag - kFirstStyleTag;
        refresh();
    }
}

void SceneBuildIsland::confirmStyle() {
    // Confirm settles the item the popup handed over, once; without one it writes nothing.
    engine::SkeletonAnimation* item = itemNode(selectedItem_);
    if (!handedOver_ || completing_ || !item) return;
    // Cleared before the animation starts, so a second tap on either confirm button while it plays
    // does nothing.
    handedOver_ = false;
    const int style = chosenStyle_;
    // Styles count from 0 and stored values from 1, so style 2 is saved as 3. Saving comes before
    // the animation, so the choice is kept even if the view goes away while it plays.
    setItemValue(island_, selectedItem_, style + 1);
    std::string build = "ani_";
    build += std::to_string(style + 1);
    item->setVisible(true);
    // Takes the selection light off track 1, leaving the build animation alone on the item.
    item->clearTrack(1);
    item->setAnimation(0, build, false);
    const float t = item->getAnimationDuration(build);
    playPanel(styleTimeline_.get(), kOutFrom, kRestFrame);
    // Both ways wait for the build animation to end. After the last item the completion sequence
    // runs in place of finishStyle, so the build panels do not slide back in.
    if (getIslandFinishedCount(island_) >= itemCouns[island_]) {
        runIslandComplete(t);
    } else {
        runAfterDelay(this, [this] { finishStyle(); }, t);
    }
    // Removed even when the new item raises no smoke; otherwise the smoke of an earlier item would
    // stay in the container.
    if (engine::Node* old = smokeNode()) old->removeFromParent();
    if (itemContainer_ && raisesSmoke(island_, selectedItem_)) {
        std::string atlas = kSmokeFolder;
        atlas += "AbuildSmoke.atlas";
        auto* smoke =
            engine::SkeletonAnimation::create(numbered(kSmokeFolder, "AbuildSmoke_", selectedItem_ + 1, ".skel"), atlas, 1);
        if (smoke) {
            smoke->setPosition(kItemPosition);
            itemContainer_->addChild(smoke, 1, kSmokeName);
            playIndexed(smoke, style);
        }
    }
}

// The item is still selected at this point, so the stars appear on the one just confirmed.
void SceneBuildIsland::finishStyle() {
    showStars();
    playSoundEffect("aad_ear_bestseller");
    showBank();
}

// The reward popup opens wait plus kRewardDelay after the call, with or without the animation.
// completing_ stays set until then, so no item is taken or confirmed meanwhile.
void SceneBuildIsland::runIslandComplete(float wait) {
    completing_ = true;
    const engine::Size size = engine::Director::instance().getVisibleSize();
    // The shade is added before the skeleton so that it is drawn behind it. Both start hidden,
    // because the build animation is still playing for the length of wait.
    engine::LayerColor* shade = engine::LayerColor::create(engine::Color4B(0, 0, 0, 200), size.width, size.height);
    shade->setVisible(false);
    addChild(shade);
    auto* skeleton = engine::SkeletonAnimation::create(kCompleteSkeleton, kCompleteAtlas, 1);
    if (!skeleton) {
        TC_WARN("island view: the island-complete animation could not be made");
        shade->removeFromParent();
        runAfterDelay(this, [this] { openReward(); }, wait + kRewardDelay);
        return;
    }
    skeleton->setPosition(isTallScreen() ? engine::Vec2{360, 720} : engine::Vec2{360, 640});
    skeleton->setVisible(false);
    addChild(skeleton);
    engine::Node* shadeNode = shade;
    // The sequence runs on the skeleton itself, so removing the skeleton has to be its last step.
    // The animation is set just before Show, so the skeleton does not appear in another pose
    // first.
    skeleton->runAction(engine::Sequence::create({
        engine::DelayTime::create(wait),
        engine::CallFunc::create([skeleton, shadeNode] {
            playSoundEffect("aad_non_thin");
            skeleton->setAnimation(0, "Area_complete", false);
            shadeNode->setVisible(true);
        }),
        engine::Show::create(),
        engine::DelayTime::create(kRewardDelay),
        engine::CallFunc::create([this, shadeNode] {
            shadeNode->removeFromParent();
            openReward();
        }),
        engine::RemoveSelf::create(),
    }));
}

// The flag is cleared whether or not the popup opens, so a failure does not leave the view locked.
// On the first island, init tries the reward again the next time the view is made, as long as the
// record has not moved on.
void SceneBuildIsland::openReward() {
    completing_ = false;
    if (!openBuildReward(getParent())) TC_WARN("island view: the island reward popup could not be opened");
}
