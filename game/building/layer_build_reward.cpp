/*
 * Shows a completed island's rewards, grants them while it opens, and later plays their collection
 * purely as a show. init checks the layout first, then fills the slots, changes the inventory and
 * moves the island record on; a timed sequence enables the collect button. collect sends fresh
 * icons to the map instead of this popup, so they can fly on after it has closed, and landReward
 * runs for each icon. If init moved the record on, the landing of the last slot's icon replaces
 * the map scene.
 */
#include "game/building/layer_build_reward.h"

#include <string>

#include "engine/actions.h"
#include "engine/director.h"
#include "engine/effects.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "game/building/island_screens.h"
#include "game/building/scene_build_island.h"
#include "game/inventory/item_inventory.h"
#include "game/map/main_map_scene.h"
#include "game/services/display_helpers.h"
#include "game/services/label_setters.h"
#include "game/services/text_service.h"
#include "game/services/utility_helpers.h"

namespace {

std::string name(int id) { return getNameTableString(id); }

constexpr int kContentId = 3;
constexpr int kSlotPrefixId = 345;
constexpr int kCollectId = 1077;
constexpr int kMessageId = 1086;

constexpr float kRewardScale = 0.85f;
constexpr float kLandedScale = 0.5f;
constexpr float kJumpHeight = 250;
constexpr const char* kLandingParticles = "array/bbe_fix_bank.plist";
constexpr float kLandingParticleScale = 0.5f;
constexpr int kLandingZ = 1;
constexpr float kCheerSeconds = 1.2166667f;
constexpr float kSoonSeconds = 1.0333333f;
constexpr float kEnableSeconds = 0.75f;
constexpr float kChimeStartSeconds = 2.45f;
constexpr int kChimes = 8;
constexpr float kChimeSpacing = 1.0f / 30.0f;

// Makes a new icon from the slot's item and count, at the popup's scale. It is called once for the
// slot and again for the flying copy, and both callers deal with a null result.
engine::Node* makeReward(int slot) {
    const auto i = static_cast<std::size_t>(slot);
    engine::Node* reward =
        ItemInventory::makeRewardEffect(LayerBuildReward::rewardItems[i], LayerBuildReward::rewardCounts[i], 0, true, false);
    if (reward) reward->setScale(kRewardScale);
    return reward;
}

// The landing of a collected icon; the last one rebuilds the map when the island moved on.
void landReward(int slot, bool rebuild) {
    MainMapScene* map = MainMapScene::instance;
    const engine::Vec2 at(LayerBuildReward::kLandingX, LayerBuildReward::kLandingY);
    if (map) {
        if (engine::Node* burst = addParticleEffect(map, kLandingParticles, at, {0.5f, 0.5f}, kLandingParticleScale))
            burst->setLocalZOrder(kLandingZ);
    }
    // The slot's number decides here: only slot 7 of the eight gets past this line, and only when
    // the island record moved on.
    if (slot != LayerBuildReward::kRewardSlots - 1 || !rebuild) return;
    TC_INFO("island reward: the map is rebuilt for island %d", SceneBuildIsland::currentIsland());
    if (MainMapScene* next = MainMapScene::create())
        engine::Director::instance().replaceScene(next, LayerBuildReward::kReloadFadeSeconds);
}

}  // namespace

bool LayerBuildReward::init() {
    if (!Layer::init()) return false;
    PopupLayout popup;
    if (!loadPopupLayout(name(kLayoutId), "island reward popup", popup)) return false;
    engine::Node* content = engine::Layout::child(popup.root, name(kContentId));
    collectButton_ = content ? engine::Layout::child<engine::Button>(content, name(kCollectId)) : nullptr;
    message_ = content ? engine::Layout::child<engine::Text>(content, name(kMessageId)) : nullptr;
    bool complete = collectButton_ && message_;
    for (int i = 0; i < kRewardSlots && complete; ++i) {
        std::string slotName = name(kSlotPrefixId);
        // One digit is added to the prefix, so the names end in 0 to 7; this naming holds for at
        // most ten slots.
        slotName += static_cast<char>('0' + i);
        slots_[static_cast<std::size_t>(i)] = engine::Layout::child(content, slotName);
        complete = slots_[static_cast<std::size_t>(i)] != nullptr;
    }
    if (!complete) {
        // Nothing is granted before the popup can be shown.
        TC_ERROR("island reward popup: \"%s\" lacks a child it needs", engine::printable(name(kLayoutId)).c_str());
        return false;
    }
    root_ = popup.root;
    timeline_ = popup.timeline;
    openPopupLayout(this, popup, 200, 0, 180, "aad_bus_sock");
    collectButton_->setTag(kCollectTag);
    collectButton_->setTouchEnabled(true);
    // Disabled until the sequence below has run its three waits: 1.2167 + 1.0333 + 0.75 = 3 s, the
    // value kCollectAfterSeconds gives. Changing one of the waits means changing that constant as
    // well.
    collectButton_->setEnabled(false);
    collectButton_->addTouchEventListener([this](engine::Widget* w, engine::TouchEventType t) { onButton(w, t); });

    // The sequence runs on a helper node, so RemoveSelf at its end takes away that node and not
    // the popup.
    engine::Node* cues = engine::Node::create();
    addChild(cues);
    cues->runAction(engine::Sequence::create({
        engine::DelayTime::create(kCheerSeconds),
        engine::CallFunc::create([] { playSoundEffect("aad_ref_yippee"); }),
        engine::DelayTime::create(kSoonSeconds),
        engine::CallFunc::create([] { playSoundEffect("aad_lif_soon"); }),
        engine::DelayTime::create(kEnableSeconds),
        engine::CallFunc::create([this] { collectButton_->setEnabled(true); }),
        engine::RemoveSelf::create(),
    }));
    engine::Node* chimes = engine::Node::create();
    addChild(chimes);
    // Eight chimes, the first at 2.45 s and the others 1/30 s apart. The last comes at 2.45 +
    // 7/30, about 2.68 s, shortly before the collect button is enabled.
    std::vector<engine::FiniteTimeAction*> chime{engine::DelayTime::create(kChimeStartSeconds)};
    for (int i = 0; i < kChimes; ++i) {
        if (i) chime.push_back(engine::DelayTime::create(kChimeSpacing));
        chime.push_back(engine::CallFunc::create([] { playSoundEffect("aad_act_boston"); }));
    }
    chime.push_back(engine::RemoveSelf::create());
    chimes->runAction(engine::Sequence::create(std::move(chime)));

    // Granted as it opens, and the record moves on in the same frame, so closing the game now loses
    // neither.
    for (int i = 0; i < kRewardSlots; ++i) {
        const auto s = static_cast<std::size_t>(i);
        if (engine::Node* reward = makeReward(i))
            slots_[s]->addChild(reward);
        else
            TC_WARN("island reward popup: no icon for item %d", static_cast<int>(rewardItems[s]));
        // Outside the icon test on purpose: the item is granted even when its picture could not be
        // made.
        ItemInventory::changeCount(rewardItems[s], rewardCounts[s]);
    }
    // Only island 0 moves on, to island 1. For a later island the record stays as it is, advanced_
    // stays false, and collecting does not rebuild the map.
    if (SceneBuildIsland::currentIsland() == 0) {
        SceneBuildIsland::setCurrentSystemIndex(1);
        advanced_ = true;
    }
    TC_INFO("island reward popup: the rewards are granted; the current island is %d",
            SceneBuildIsland::currentIsland());
    setLabelTextById(message_, kMessageTextId);
    return true;
}

void LayerBuildReward::onButton(engine::Widget* sender, engine::TouchEventType type) {
    if (closing_ || !sender || !buttonReleased(sender, type)) return;
    // A release is also dropped while the button is still disabled, so the rewards cannot be
    // collected before the opening has played.
    if (sender->getTag() != kCollectTag || !collectButton_->isEnabled()) return;
    collect();
}

// Closes the popup and sends the icons off. The inventory is not touched, because init has already
// granted everything; closing_ is set first, so onButton cannot start a second collection.
void LayerBuildReward::collect() {
    closing_ = true;
    collectButton_->setEnabled(false);
    MainMapScene* map = MainMapScene::instance;
    if (!map) TC_WARN("island reward popup: no main map for the collected icons");
    // Copied to a local because the landing callbacks run on the map long after this popup is
    // gone: it is removed after 1/3 s, while the first icon does not leave before 1.5 s. They must
    // not capture this.
    const bool rebuild = advanced_;
    for (int i = 0; i < kRewardSlots; ++i) {
        engine::Node* slot = slots_[static_cast<std::size_t>(i)];
        slot->setVisible(false);
        // Without a map there is neither a flight nor a landing; the loop then only hides the
        // slots.
        engine::Node* flyer = map ? makeReward(i) : nullptr;
        if (!flyer) {
            // No icon to fly: the landing happens at once.
            if (map) landReward(i, rebuild);
            continue;
        }
        map->addChild(flyer);
        // The flyer is a child of the map, so the slot's world position has to be turned into the
        // map's space, the same space the landing point is given in.
        flyer->setPosition(map->convertToNodeSpace(slot->worldPosition()));
        // Remainders of 0 to 3 give a flight of 0.7, 0.85, 1.0 or 1.15 s, so the icons do not move
        // in step.
        const float flight = 0.7f + 0.15f * static_cast<float>(randomInt() % 4);
        // The icons leave one after another: slot 0 waits 90/60 = 1.5 s and slot 7 waits 111/60 =
        // 1.85 s. Jump and scaling share one flight time, so the icon reaches its landing size as
        // it arrives.
        flyer->runAction(engine::Sequence::create({
            engine::DelayTime::create(static_cast<float>(90 + 3 * i) / 60.0f),
            engine::Spawn::create({engine::JumpTo::create(flight, engine::Vec2(kLandingX, kLandingY), kJumpHeight, 1),
                                   engine::ScaleTo::create(flight, kLandedScale)}),
            engine::CallFunc::create([] { playSoundEffect("aad_ger_mrs"); }),
            engine::CallFunc::create([i, rebuild] { landReward(i, rebuild); }),
            engine::RemoveSelf::create(),
        }));
    }
    timeline_->gotoFrameAndPlay(180, 200, false);
    runAfterDelay(
        this,
        [this] {
            // Looked up again instead of using the pointer from the press, because the map may
            // have gone during the delay.
            if (MainMapScene* host = MainMapScene::instance) host->showVillaView();
            removeFromParent();
        },
        kCloseSeconds);
    playSoundEffect("aad_abs_ghost");
}

engine::Node* openBuildReward(engine::Node* parent) {
    if (!parent) return nullptr;
    if (engine::Node* open = parent->getChildByName(SceneBuildIsland::kRewardName)) return open;
    LayerBuildReward* popup = LayerBuildReward::create();
    if (!popup) {
        TC_WARN("island reward popup: it could not be made");
        return nullptr;
    }
    parent->addChild(popup, 0, SceneBuildIsland::kRewardName);
    return popup;
}
