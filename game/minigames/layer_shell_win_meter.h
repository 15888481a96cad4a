#pragma once
// The shell ticket meter of the level-complete screen: a won level earns one shell ticket while the
// event runs and fewer than ten are held; the meter shows the count before it and fills to the new
// one in 2 s.
#include "engine/object.h"
#include "game/minigames/ticket_fill_meter.h"

class LayerLevelWin;

class LayerShellWinMeter : public TicketFillMeter {
public:
    static constexpr int kNodeNameId = 1611;
    static constexpr int kLayoutId = 910;
    static constexpr int kFullMarkId = 144;
    static constexpr int kTitleTextId = 254;

    static LayerShellWinMeter* create() { return engine::makeObject<LayerShellWinMeter>(); }
    bool init() override;
    const char* typeName() const override { return "LayerShellWinMeter"; }

    // The level-complete screen's entry: earns the level's ticket (in this frame) and shows the meter.
    static void showOn(LayerLevelWin& screen, int stars);

    engine::Node* fullMark() const { return full_; }

protected:
    int currentBase() const override { return storedBase(); }
    void onRedraw() override;

private:
    static int storedBase();

    engine::Node* full_ = nullptr;
};

void registerShellWinMeter();
