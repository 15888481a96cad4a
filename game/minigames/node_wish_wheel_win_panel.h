#pragma once
// The wish wheel's panel on the level-complete screen: it banks the tickets the level collected into
// the wheel's tickets, once, and counts the bar up from the old tickets to the new.
#include "engine/node.h"
#include "engine/object.h"
#include "engine/timeline.h"
#include "engine/widgets.h"

class LayerLevelWin;

class NodeWishWheelWinPanel : public engine::Node {
public:
    static constexpr int kLayoutId = 1722;
    static constexpr int kNodeNameId = 1618;
    static constexpr int kZOrder = 10;
    static constexpr int kPanelId = 4;
    static constexpr int kTitleId = 408;
    static constexpr int kCountLabelId = 410;
    static constexpr int kBarId = 412;
    static constexpr int kBadgeId = 144;
    static constexpr int kBadgeLabelId = 30;
    static constexpr int kMarkerHolderId = 417;
    static constexpr int kMarkerId = 135;
    static constexpr float kBarWidth = 222;
    static constexpr float kCountDelay = 0.78333f;
    static constexpr int kCountSteps = 20;
    static constexpr float kCountStepSeconds = 0.047619f;

    // The panel that shows the tickets going from oldTickets to newTickets.
    static NodeWishWheelWinPanel* create(int oldTickets, int newTickets) {
        return engine::makeObject<NodeWishWheelWinPanel>(oldTickets, newTickets);
    }
    bool init(int oldTickets, int newTickets);
    const char* typeName() const override { return "NodeWishWheelWinPanel"; }

    // The level-complete screen's entry: while the wheel runs, banks the pending tickets (once: the
    // pending count is cleared in the same frame) and shows the panel under the screen, below the
    // panels placed before it. The tickets are banked even when the panel cannot be made.
    static void showOn(LayerLevelWin& screen, int stars);

    int oldTickets() const { return old_; }
    int newTickets() const { return new_; }
    engine::Text* title() const { return title_; }
    engine::Text* countLabel() const { return count_; }
    engine::LoadingBar* bar() const { return bar_; }
    engine::Node* badge() const { return badge_; }
    engine::Text* badgeLabel() const { return badgeLabel_; }
    engine::Node* marker() const { return marker_; }

private:
    void countLabelTo(int fromPercent, int toPercent);
    void finish();

    int old_ = 0;
    int new_ = 0;
    engine::Text* title_ = nullptr;
    engine::Text* count_ = nullptr;
    engine::LoadingBar* bar_ = nullptr;
    engine::Node* badge_ = nullptr;
    engine::Text* badgeLabel_ = nullptr;
    engine::Node* marker_ = nullptr;
    engine::Ref<engine::Timeline> timeline_;
};

// Adds the panel's entry to the level-complete screen's table.
void registerWishWheelWinPanel();
