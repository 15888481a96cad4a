#pragma once
// The offer of a coin bonus for a rewarded video, which the main map's auto-popup chain makes now and
// then from level 60 on. Its watch button asks for a video of its own kind (6); the main map answers
// the watched report of that kind by replacing the offer with the thank-you popup, which pays.
#include <string>

#include "engine/node.h"
#include "engine/object.h"
#include "engine/timeline.h"
#include "engine/widgets.h"

class LayerDoubleRewardVideo : public engine::Layer {
public:
    // How often the chain has asked at level 60 or above.
    static constexpr const char* kAskedKey = "watchx2";
    static constexpr int kMinLevel = 60;
    // Every thirteenth asking shows it.
    static constexpr int kEvery = 13;
    // The node name (name id) it is added to the map under.
    static constexpr int kNameId = 2985;
    static constexpr int kLayoutId = 809;
    static constexpr int kContentId = 3;
    static constexpr int kCloseButtonId = 5;
    static constexpr int kMessageId = 232;
    static constexpr int kWatchButtonId = 768;
    static constexpr int kWatchLabelId = 818;
    static constexpr int kCloseTag = 0;
    static constexpr int kWatchTag = 1;
    // Its texts, by row.
    static constexpr const char* kTextTable = "exciting_treasure_express.csv";
    static constexpr int kMessageRow = 17;
    static constexpr int kWatchRow = 18;
    // The opening plays frames 0..305, then 65..305 loop from this second on.
    static constexpr float kLoopAfterSeconds = 5.0833335f;
    static constexpr float kCloseSeconds = 0.33333334f;

    // The chain's test; from level 60 on it counts the asking in "watchx2".
    static bool shouldShow();

    static LayerDoubleRewardVideo* create() { return engine::makeObject<LayerDoubleRewardVideo>(); }
    bool init() override;
    const char* typeName() const override { return "LayerDoubleRewardVideo"; }
    void onTouch(engine::Widget* sender, engine::TouchEventType type);

    engine::Button* watchButton() const { return watchButton_; }
    engine::Button* closeButton() const { return closeButton_; }
    engine::Timeline* timeline() const { return timeline_.get(); }
    bool isClosing() const { return closing_; }
    // The watch button has asked for its video; it asks no more while the offer lives.
    bool isVideoAsked() const { return videoAsked_; }

private:
    void close();

    engine::Ref<engine::Timeline> timeline_;
    engine::Button* watchButton_ = nullptr;
    engine::Button* closeButton_ = nullptr;
    bool closing_ = false;
    bool videoAsked_ = false;
};

// The offer's step of the main map's auto-popup chain.
void registerDoubleRewardVideoChainStep();
