#pragma once
// The jackpot's ticket panel on the level-complete screen: while the jackpot runs a won level earns one
// ticket, the panel fills from the count before it to the new one ("c/5") in 2 s, and five tickets turn
// into a free drop in the same frame. The panel only shows what that frame stored.
#include "engine/node.h"
#include "engine/object.h"
#include "engine/timeline.h"
#include "engine/widgets.h"

class LayerLevelWin;

class LayerJackpotTicketProgress : public engine::Layer {
public:
    static constexpr int kNodeNameId = 1612;
    static constexpr int kLayoutId = 2976;
    static constexpr int kPanelId = 74;
    static constexpr int kTitleId = 408;
    static constexpr int kCountId = 410;
    static constexpr int kBarId = 412;
    static constexpr int kBadgeId = 144;
    static constexpr int kMarkerHolderId = 417;
    static constexpr int kMarkerId = 135;
    static constexpr int kTitleTextId = 319;
    static constexpr int kZOrder = 10;
    static constexpr int kOpenTo = 275;
    static constexpr int kShowTo = 35;
    // The bar's length: the marker rides on it.
    static constexpr float kBarLength = 222;
    // Half a ticket a second: one ticket fills in 2 s.
    static constexpr float kFillPerSecond = 0.5f;

    static LayerJackpotTicketProgress* create() { return engine::makeObject<LayerJackpotTicketProgress>(); }
    bool init() override;
    const char* typeName() const override { return "LayerJackpotTicketProgress"; }
    void update(float dt) override;
    void refreshTitle();
    // The badge counts the free drops held; hidden at none.
    void refreshBadge();
    void show();

    // The level-complete screen's entry: the ticket, the panel and the conversion, in one frame.
    static void showOn(LayerLevelWin& screen, int stars);

    // The tickets before this level's one, as the panel was made.
    int baseCount() const { return base_; }
    float progress() const { return progress_; }
    bool isFilling() const { return filling_; }
    engine::Text* countLabel() const { return count_; }
    engine::LoadingBar* bar() const { return bar_; }
    engine::Node* badge() const { return badge_; }
    engine::Text* badgeLabel() const { return badgeLabel_; }
    engine::Node* marker() const { return marker_; }
    engine::Timeline* timeline() const { return timeline_.get(); }

private:
    void showProgress();

    engine::Ref<engine::Timeline> timeline_;
    engine::Text* title_ = nullptr;
    engine::Text* count_ = nullptr;
    engine::LoadingBar* bar_ = nullptr;
    engine::Node* badge_ = nullptr;
    engine::Text* badgeLabel_ = nullptr;
    engine::Node* marker_ = nullptr;
    int base_ = 0;
    float progress_ = 0;
    bool filling_ = false;
};

void registerJackpotTicketProgress();
