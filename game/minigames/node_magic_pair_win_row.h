#pragma once
// The magic pair's ticket row on the level-complete screen. While the game runs, the screen's entry
// banks the tickets the level collected into the game's tickets (once: the pending count is cleared in
// the same frame) and puts the row up; the row only shows the plays the tickets pay for and the way to
// the next play going from the old tickets to the new. The run game's row (NodeMonkeyRunWinRow) is this
// row on that game's tickets and level.
#include <string>

#include "engine/node.h"
#include "engine/object.h"
#include "engine/timeline.h"
#include "engine/widgets.h"
#include "game/minigames/layer_magic_pair_start.h"

class LayerLevelWin;

// What tells one game's row from the other's.
struct TicketWinRowStyle {
    // For log lines.
    const char* eventName = "";
    // Name id of the row's layout.
    int layoutId = 0;
    // Localized text of the title.
    int titleTextId = 0;
    // The game's stored level: its cost is the first the tickets pay.
    int (*level)() = nullptr;
};

class NodeMagicPairWinRow : public engine::Node {
public:
    static constexpr int kNodeNameId = 1851;
    static constexpr int kLayoutId = 1853;
    static constexpr int kZOrder = 10;
    static constexpr int kTitleTextId = 499;
    // Name ids of the children both rows' layouts hold: the panel, and in it the title, the label, the
    // bar, the plays badge with its label and the marker in its holder.
    static constexpr int kPanelId = 4;
    static constexpr int kTitleId = 408;
    static constexpr int kLabelId = 410;
    static constexpr int kBarId = 412;
    static constexpr int kBadgeId = 144;
    static constexpr int kBadgeLabelId = 30;
    static constexpr int kMarkerHolderId = 417;
    static constexpr int kMarkerId = 135;

    static constexpr float kBarWidth = 222;
    static constexpr int kTimelineTo = 275;
    static constexpr int kShowTimelineTo = 35;
    // The marker and bar start once the row's entrance is under way. A straight run takes a second; a
    // run past a level's cost takes a second per full bar it covers, split at the wrap.
    static constexpr float kMoveDelay = 0.5f;
    static constexpr float kRunSeconds = 1.0f;

    static const TicketWinRowStyle& rowStyle();

    // The row that shows the tickets going from oldTickets to newTickets (negative counts read as 0).
    static NodeMagicPairWinRow* create(int oldTickets, int newTickets) {
        return engine::makeObject<NodeMagicPairWinRow>(rowStyle(), oldTickets, newTickets);
    }
    bool init(const TicketWinRowStyle& style, int oldTickets, int newTickets);
    const char* typeName() const override { return "NodeMagicPairWinRow"; }

    // The level-complete screen's entry: while the game runs, banks the level's pending tickets once
    // and shows the row under the screen, below the panels placed before it. The tickets are banked
    // even when the row cannot be made.
    static void showOn(LayerLevelWin& screen, int stars);

    // "remainder/nextCost".
    static std::string towardsNextPlay(const LayerMagicPairStart::Plays& plays);
    // The part of the next play's cost that the remainder covers, 0..100; a cost of 0 counts as 1.
    static float percentOf(const LayerMagicPairStart::Plays& plays);

    // Makes the row visible and plays its entrance again.
    void show();
    // Sets the title's text again (the language changed).
    void updateTitle();

    const LayerMagicPairStart::Plays& oldPlays() const { return old_; }
    const LayerMagicPairStart::Plays& newPlays() const { return new_; }
    engine::Text* title() const { return title_; }
    engine::Text* label() const { return label_; }
    engine::LoadingBar* bar() const { return bar_; }
    engine::Node* badge() const { return badge_; }
    engine::Text* badgeLabel() const { return badgeLabel_; }
    engine::Node* marker() const { return marker_; }
    // True until the bar and marker have reached the new tickets and the labels show them.
    bool isMoving() const { return moving_; }

private:
    // Labels, badge, bar and marker at rest on plays.
    void showPlays(const LayerMagicPairStart::Plays& plays);
    void runStraight(float to);
    void runWrapped(float from, float to);
    float markerX(float percent) const { return percent / 100 * kBarWidth; }

    TicketWinRowStyle style_;
    LayerMagicPairStart::Plays old_;
    LayerMagicPairStart::Plays new_;
    bool moving_ = false;
    float markerY_ = 0;
    engine::Text* title_ = nullptr;
    engine::Text* label_ = nullptr;
    engine::LoadingBar* bar_ = nullptr;
    engine::Node* badge_ = nullptr;
    engine::Text* badgeLabel_ = nullptr;
    engine::Node* marker_ = nullptr;
    engine::Ref<engine::Timeline> timeline_;
};

// Adds the row's entry to the level-complete screen's table.
void registerMagicPairWinRow();
