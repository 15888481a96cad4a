#pragma once
// The star bar of the level screen and the keeper of the level's score and stars. The bar follows the
// score upwards at 20 % a second and lights a star as it passes each threshold.
#include <array>

#include "engine/node.h"
#include "engine/object.h"

namespace engine {
class LoadingBar;
class Timeline;
}  // namespace engine

class ItemStarProgress : public engine::Node {
public:
    // Name ids: the bar's timeline, the holder, the bar, the head marker, the prefix of the star marks
    // and the star-light layout.
    static constexpr int kTimelineId = 132;
    static constexpr int kHolderId = 133;
    static constexpr int kBarId = 134;
    static constexpr int kHeadId = 135;
    static constexpr int kStarMarkPrefixId = 136;
    static constexpr int kStarLightId = 137;
    static constexpr const char* kStarLightName = "NodeGameStarLight";
    // Percent a second the bar fills by.
    static constexpr float kFillRate = 20.0f;
    // Width the star marks are spread over.
    static constexpr float kMarkSpan = 198.0f;

    static int score;
    // 0..3.
    static int starsCount;

    static ItemStarProgress* create() { return engine::makeObject<ItemStarProgress>(); }
    ~ItemStarProgress() override;
    const char* typeName() const override { return "ItemStarProgress"; }

    // The star bar attached last; cleared when it goes.
    static ItemStarProgress* instance() { return instance_; }
    static int stars() { return starsCount; }
    // The stars of a won level wait in the settings store until the map's star flight has put them
    // into the star chest, so that a restart in between neither loses nor repeats them.
    static constexpr const char* kPendingStarsKey = "map_stars_pending";
    // Sets starsCount (clamped to 0..3) and stores it.
    static void setStars(int n);
    // Start-up: starsCount from the store, clamped.
    static void loadStars();
    // Stars from the score: 3, 2 or 1 at the thresholds; below the first, the count is kept.
    static void settleStars();
    // Back to a fresh process.
    static void resetStatics();

    // Becomes the instance, starts the level at 0 points and 0 stars, binds the layout under root and
    // adds itself to parent. False when root lacks a child.
    bool attach(engine::Node* root, engine::Node* parent);
    // A new level: no score, no stars, an empty bar, no star lights.
    void reset();
    void update(float dt) override;

    engine::LoadingBar* bar() const { return bar_; }
    engine::Node* headMarker() const { return head_; }
    engine::Node* starMark(int n) const { return n >= 1 && n <= 3 ? marks_[n - 1] : nullptr; }

private:
    static ItemStarProgress* instance_;

    engine::Node* root_ = nullptr;
    engine::LoadingBar* bar_ = nullptr;
    engine::Node* head_ = nullptr;
    std::array<engine::Node*, 3> marks_{};
};
