#pragma once
// The jackpot's ticket panel on the level-complete screen: while the jackpot runs a won level earns one
// ticket, the panel fills from the count before it to the new one ("c/5") in 2 s, and five tickets turn
// into a free drop in the same frame. The panel only shows what that frame stored.
#include "engine/object.h"
#include "game/minigames/ticket_fill_meter.h"

class LayerLevelWin;

class LayerJackpotTicketProgress : public TicketFillMeter {
public:
    static constexpr int kNodeNameId = 1612;
    static constexpr int kLayoutId = 2976;
    static constexpr int kBadgeId = 144;
    static constexpr int kTitleTextId = 319;

    static LayerJackpotTicketProgress* create() { return engine::makeObject<LayerJackpotTicketProgress>(); }
    bool init() override;
    const char* typeName() const override { return "LayerJackpotTicketProgress"; }
    // The badge counts the free drops held; hidden at none.
    void refreshBadge();

    // The level-complete screen's entry: the ticket, the panel and the conversion, in one frame.
    static void showOn(LayerLevelWin& screen, int stars);

    engine::Node* badge() const { return badge_; }
    engine::Text* badgeLabel() const { return badgeLabel_; }

private:
    engine::Node* badge_ = nullptr;
    engine::Text* badgeLabel_ = nullptr;
};

void registerJackpotTicketProgress();
