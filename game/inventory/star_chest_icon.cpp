/*
 * Adapts the shared chest icon to stars: stored progress lives in the base's helpers, while the
 * target is the static starNeeded that a discount lowers. addOneStar works with or without an icon
 * on screen, using the one recorded by afterAttach for the visible part.
 */
#include "game/inventory/star_chest_icon.h"

#include <algorithm>

#include "engine/actions.h"
#include "engine/effects.h"
#include "engine/log.h"
#include "game/inventory/level_chest_icon.h"
#include "game/services/text_service.h"

void StarChestIcon::addStars(int n) {
    addProgress(kProgressKey, starNeeded, n);
}

int StarChestIcon::count() { return readProgress(kProgressKey); }

void StarChestIcon::addOneStar() {
    StarChestIcon* icon = attached_;
    if (!icon) TC_INFO("star chest: no icon on screen; the star is counted without its effect");
    if (icon && icon->root()) {
        if (engine::ParticleSystem* sparkle = engine::ParticleSystem::create(kArrivalEffect)) {
            sparkle->setPosition(-5, -5);
            sparkle->setAnchorPoint({0.5f, 0.5f});
            sparkle->setAutoRemoveOnFinish(true);
            icon->root()->addChild(sparkle, kArrivalEffectZ);
        }
    }
    // Counted before showArrival, whose refresh must read the raised progress.
    addStars(1);
    if (icon) icon->showArrival();
}

void StarChestIcon::showArrival() {
    refresh();
    engine::Button* button = chestButton();
    if (!button) return;
    // Stars can land faster than the 0.2 s bounce lasts. Stopping the old one and restoring full
    // scale makes each bounce start from 1.0 and not from a half-shrunk button.
    button->stopAllActions();
    button->setScale(1.0f);
    button->runAction(engine::Sequence::create({engine::ScaleTo::create(0.1f, 0.92f), engine::ScaleTo::create(0.1f, 1.0f)}));
}

// For 25 percent the share is -0.25 and the target 0.75 * 20 = 15. For 30 percent the
// single-precision share lies slightly beyond -0.3, so the product falls just under 14 and
// truncates to 13. 100 percent gives 0, raised to 1.
int StarChestIcon::targetFor(int percent) {
    const float share = static_cast<float>(percent) / -100.0f;
    return std::max(1, static_cast<int>((static_cast<double>(share) + 1.0) * 20.0));
}

StarChestIcon::StarChestIcon()
    : ChestIcon({"star chest", kProgressKey, kGuideKey, kItemStarChestDiscount, kTipTextId, 1, "refresh_star_chest"}) {}

StarChestIcon::~StarChestIcon() {
    // A newer icon may have attached already; only the one still recorded clears the pointer.
    if (attached_ == this) attached_ = nullptr;
}

bool StarChestIcon::init() {
    if (!ChestIcon::init()) return false;
    starNeeded = 20;
    return true;
}

float StarChestIcon::barPercent(int progress, int) const {
    return static_cast<float>(progress) / static_cast<float>(kFullStars) * 100.0f;
}

// With a target of 15, opening at 15 leaves 0 and opening at 25 leaves 5.
int StarChestIcon::progressAfterOpening(int progress) const {
    return std::min(starNeeded, std::max(0, progress - kFullStars));
}

void StarChestIcon::beforeTipShows() {
    engine::Node* parent = getParent();
    auto* level = parent ? dynamic_cast<LevelChestIcon*>(parent->getChildByName(getNameTableString(LevelChestIcon::kNodeNameId)))
                         : nullptr;
    if (level) level->hideTip();
}
