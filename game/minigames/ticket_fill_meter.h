#pragma once
// A level-complete panel that fills by the one ticket a won level earned: it shows the tickets before
// it ("c/n", the bar and its marker) and fills to one more in 2 s. Its event earns the ticket first,
// in its own frame; the meter only shows it. The shell's and the jackpot's meters are made on it.
#include "engine/node.h"
#include "engine/object.h"
#include "engine/timeline.h"
#include "engine/widgets.h"

struct TicketFillStyle {
    // For log lines.
    const char* what = "";
    // Name ids: the layout, its panel and the panel's children.
    int layoutId = 0;
    int titleId = 408;
    int countId = 410;
    int barId = 412;
    int markerHolderId = 417;
    int markerId = 135;
    int titleTextId = 0;
    // The tickets that make a full bar.
    int ticketsPerBar = 10;
};

class TicketFillMeter : public engine::Layer {
public:
    static constexpr int kPanelId = 74;
    static constexpr int kZOrder = 10;
    static constexpr int kOpenTo = 275;
    static constexpr int kShowTo = 35;
    // The bar's length: the marker rides on it.
    static constexpr float kBarLength = 222;
    // Half a ticket a second: one ticket fills in 2 s.
    static constexpr float kFillPerSecond = 0.5f;

    void update(float dt) override;
    void refreshTitle();
    void show();

    // The tickets before this level's one.
    int baseCount() const { return base_; }
    float progress() const { return progress_; }
    bool isFilling() const { return filling_; }
    engine::Text* countLabel() const { return count_; }
    engine::LoadingBar* bar() const { return bar_; }
    engine::Node* marker() const { return marker_; }
    engine::Timeline* timeline() const { return timeline_.get(); }

protected:
    // Builds the meter from the style's layout, starting at base tickets; false (logged) when the
    // layout cannot be used.
    bool initMeter(const TicketFillStyle& style, int base);
    // The layout's panel, for a meter's own children.
    engine::Node* panel() const { return panel_; }
    // Called each frame of the fill before the meter is redrawn: the base as it stands now.
    virtual int currentBase() const { return base_; }
    // Called after each redraw.
    virtual void onRedraw() {}

private:
    void showProgress();

    TicketFillStyle style_{};
    engine::Ref<engine::Timeline> timeline_;
    engine::Node* panel_ = nullptr;
    engine::Text* title_ = nullptr;
    engine::Text* count_ = nullptr;
    engine::LoadingBar* bar_ = nullptr;
    engine::Node* marker_ = nullptr;
    int base_ = 0;
    float progress_ = 0;
    bool filling_ = false;
};
