#pragma once
// The merge tickets' row on the level-complete screen: banks the level's tickets and runs the bar
// towards the next chest (15 tickets each).
#include "engine/node.h"
#include "engine/object.h"
#include "engine/timeline.h"

namespace engine {
class Text;
class LoadingBar;
}  // namespace engine

class LayerMergeTicketGain : public engine::Layer {
public:
    static constexpr int kNameId = 1614;
    static constexpr int kZOrder = 10;
    static constexpr float kBarWidth = 222;
    static constexpr float kRunDelay = 0.78333336f;
    // The row of the stored tickets, with nothing gained.
    static LayerMergeTicketGain* create();
    // The row that runs from the tickets held before the level to those held after it.
    static LayerMergeTicketGain* create(int oldTickets, int newTickets) {
        return engine::makeObject<LayerMergeTicketGain>(oldTickets, newTickets);
    }
    using Layer::init;
    bool init(int oldTickets, int newTickets);
    const char* typeName() const override { return "LayerMergeTicketGain"; }

    // Makes the row visible and plays its entrance.
    void show();
    // The title in the current language.
    void updateTag();
    // Badge and progress label from the stored tickets.
    void refreshLabels();

    engine::Text* progressLabel() const { return progress_; }
    engine::LoadingBar* bar() const { return bar_; }
    engine::Node* badge() const { return badge_; }
    engine::Text* badgeLabel() const { return badgeLabel_; }
    engine::Node* marker() const { return marker_; }
    float startPercent() const { return p0_; }
    float endPercent() const { return p1_; }

private:
    void showCount(int tickets);

    engine::Ref<engine::Timeline> timeline_;
    engine::Node* root_ = nullptr;
    engine::Text* title_ = nullptr;
    engine::Text* progress_ = nullptr;
    engine::LoadingBar* bar_ = nullptr;
    engine::Node* badge_ = nullptr;
    engine::Text* badgeLabel_ = nullptr;
    engine::Node* marker_ = nullptr;
    float p0_ = 0;
    float p1_ = 0;
};

// Adds the row's entry to the level-complete screen's panels.
void registerMergeTicketGain();
