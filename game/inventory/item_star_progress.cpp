/*
 * Keeps the level's score and star count in statics and draws them as a filling bar. attach binds
 * the layout and zeroes both; from then on update moves the bar towards score and raises
 * starsCount at each mark. The bar lags behind the score, so settleStars works out the stars from
 * the score directly. Only setStars writes the count to the settings store, from where loadStars
 * brings it back.
 */
#include "game/inventory/item_star_progress.h"

#include <algorithm>
#include <string>

#include "engine/layout.h"
#include "engine/log.h"
#include "engine/timeline.h"
#include "engine/widgets.h"
#include "game/services/current_level.h"
#include "game/services/display_helpers.h"
#include "game/services/stored_settings.h"
#include "game/services/text_service.h"

int ItemStarProgress::score = 0;
int ItemStarProgress::starsCount = 0;
ItemStarProgress* ItemStarProgress::instance_ = nullptr;

namespace {

// The three thresholds; a list too short or not rising to a positive top reads as the standard one, so
// that the bar never divides by zero.
std::array<float, 3> thresholds() {
    const std::vector<int>& s = currentLevelStarScores;
    if (s.size() >= 3 && s[2] > 0) return {static_cast<float>(s[0]), static_cast<float>(s[1]), static_cast<float>(s[2])};
    return {100.0f, 200.0f, 300.0f};
}

}  // namespace

ItemStarProgress::~ItemStarProgress() {
    // A newer bar may already have taken over as the instance; its pointer must survive the old
    // bar's end.
    if (instance_ == this) instance_ = nullptr;
}

void ItemStarProgress::resetStatics() {
    score = 0;
    starsCount = 0;
    instance_ = nullptr;
}

void ItemStarProgress::setStars(int n) {
    starsCount = std::clamp(n, 0, 3);
    writeStoredInt(kPendingStarsKey, starsCount);
}

void ItemStarProgress::loadStars() {
    starsCount = readStoredIntInRange(kPendingStarsKey, 0, 0, 3);
}

void ItemStarProgress::settleStars() {
    const auto t = thresholds();
    // Tested from the top down, so the highest threshold reached wins: with 100, 200 and 300, a
    // score of 250 gives 2. This can also lower a count set earlier.
    if (score >= t[2]) {
        starsCount = 3;
    } else if (score >= t[1]) {
        starsCount = 2;
    } else if (score >= t[0]) {
        starsCount = 1;
    }
}

bool ItemStarProgress::attach(engine::Node* root, engine::Node* parent) {
    if (!root || !parent) {
        TC_ERROR("star bar: nothing to attach to");
        return false;
    }
    engine::Node* holder = engine::Layout::child(root, getNameTableString(kHolderId));
    auto* bar = holder ? engine::Layout::child<engine::LoadingBar>(holder, getNameTableString(kBarId)) : nullptr;
    engine::Node* head = holder ? engine::Layout::child(holder, getNameTableString(kHeadId)) : nullptr;
    std::array<engine::Node*, 3> marks{};
    const std::string prefix = getNameTableString(kStarMarkPrefixId);
    for (int n = 1; n <= 3 && holder; ++n) marks[n - 1] = engine::Layout::child(holder, prefix + std::to_string(n));
    // Every child is checked before any member or static is changed, so a failed attach leaves the
    // current instance and score as they were.
    if (!bar || !head || !marks[0] || !marks[1] || !marks[2]) {
        TC_ERROR("star bar: \"%s\" lacks a child it needs", engine::printable(root->getName()).c_str());
        return false;
    }
    instance_ = this;
    score = 0;
    starsCount = 0;
    root_ = root;
    bar_ = bar;
    head_ = head;
    marks_ = marks;
    if (engine::Timeline* timeline = engine::Layout::loadTimeline(getNameTableString(kTimelineId))) {
        root->runAction(timeline);
        timeline->gotoFrameAndPause(0);
    }
    parent->addChild(this);
    bar_->setPercent(0);
    const auto t = thresholds();
    // Marks sit in proportion to the top score, cut to whole units: 100, 200 and 300 give 66, 132
    // and 198.
    for (int n = 0; n < 3; ++n) marks_[n]->setPositionX(static_cast<float>(static_cast<int>(t[n] / t[2] * kMarkSpan)));
    head_->setPositionX(0);
    head_->setVisible(false);
    scheduleUpdate();
    return true;
}

void ItemStarProgress::reset() {
    score = 0;
    starsCount = 0;
    if (!bar_) return;
    bar_->setPercent(0);
    head_->setVisible(false);
    head_->setPositionX(-2);
    // update adds a light under this name at each mark it passes; those of the last level would
    // otherwise stay lit.
    for (engine::Node* mark : marks_) mark->removeChildByName(kStarLightName);
}

void ItemStarProgress::update(float dt) {
    if (!bar_) return;
    const auto t = thresholds();
    const float target = static_cast<float>(score) / t[2] * 100.0f;
    const float p = bar_->getPercent();
    // The bar only moves forward; a lower score leaves it where it is until reset.
    if (p >= target) return;
    if (target > 5.0f) head_->setVisible(true);
    // The step depends on dt: 0.05 s adds 1 percent, and an empty bar takes 5 s to fill. The last
    // step may pass the target slightly.
    const float next = p + kFillRate * dt;
    bar_->setPercent(next);
    head_->setPositionX(static_cast<float>(static_cast<int>(next / 100.0f * bar_->getContentSize().width + 2.0f)));
    for (int n = 0; n < 3; ++n) {
        const float mark = t[n] / t[2] * 100.0f;
        // True only in the step that crosses the mark, so a star lights once per fill. One long
        // step can cross several marks, and the loop then handles each.
        if (!(p < mark && next >= mark)) continue;
        playSoundEffect("aad_mid_robust");
        const std::string file = getNameTableString(kStarLightId);
        engine::Node* light = engine::Layout::loadNode(file);
        engine::Timeline* timeline = light ? engine::Layout::loadTimeline(file) : nullptr;
        if (light) {
            light->setPosition(21, 18);
            marks_[n]->addChild(light, 0, kStarLightName);
            if (timeline) {
                light->runAction(timeline);
                timeline->gotoFrameAndPlay(0, 130, false);
            }
        } else {
            TC_ERROR("star bar: the star light \"%s\" cannot be made", engine::printable(file).c_str());
        }
        // Raises the count but never lowers it, since settleStars may already have set more. The
        // star counts even when its light could not be loaded.
        if (n >= starsCount) starsCount = n + 1;
    }
}
