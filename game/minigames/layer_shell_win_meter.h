#pragma once
// The shell ticket meter of the level-complete screen: a won level earns one shell ticket while the
// event runs and fewer than ten are held; the meter shows the count before it and fills to the new
// one in 2 s.
#include "engine/node.h"
#include "engine/object.h"
#include "engine/timeline.h"
#include "engine/widgets.h"

class LayerLevelWin;

class LayerShellWinMeter : public engine::Layer {
public:
    static constexpr int kNodeNameId = 1611;
    static constexpr int kLayoutId = 910;
    static constexpr int kPanelId = 74;
    static constexpr int kTitleId = 408;
    static constexpr int kCountId = 410;
    static constexpr int kBarId = 412;
    static constexpr int kFullMarkId = 144;
    static constexpr int kMarkerHolderId = 417;
    static constexpr int kMarkerId = 135;
    static constexpr int kTitleTextId = 254;
    static constexpr int kZOrder = 10;
    static constexpr int kOpenTo = 275;
    static constexpr int kShowTo = 35;
    // The bar's length: the marker rides on it.
    static constexpr float kBarLength = 222;
    // The fill runs at half a ticket a second.
    static constexpr float kFillPerSecond = 0.5f;

    static LayerShellWinMeter* create() { return engine::makeObject<LayerShellWinMeter>(); }
    bool init() override;
    const char* typeName() const override { return "LayerShellWinMeter"; }
    void update(float dt) override;
    void refreshTitle();
    void show();

    // The level-complete screen's entry: earns the level's ticket (in this frame) and shows the meter.
    static void showOn(LayerLevelWin& screen, int stars);

    // The count before the ticket just earned.
    int baseCount() const { return base_; }
    float progress() const { return progress_; }
    bool isFilling() const { return filling_; }
    engine::Text* countLabel() const { return count_; }
    engine::LoadingBar* bar() const { return bar_; }
    engine::Node* fullMark() const { return full_; }
    engine::Node* marker() const { return marker_; }
    engine::Timeline* timeline() const { return timeline_.get(); }

private:
    static int storedBase();
    void showProgress();

    engine::Ref<engine::Timeline> timeline_;
    engine::Text* title_ = nullptr;
    engine::Text* count_ = nullptr;
    engine::LoadingBar* bar_ = nullptr;
    engine::Node* full_ = nullptr;
    engine::Node* marker_ = nullptr;
    int base_ = 0;
    float progress_ = 0;
    bool filling_ = false;
};

void registerShellWinMeter();
