#pragma once
// The prompt to rate the game, which the main map's auto-popup chain shows at a few fixed levels:
// once a run at most, and never again once the player has pressed its rate button twice.
#include <array>

#include "engine/node.h"
#include "engine/object.h"
#include "engine/timeline.h"
#include "engine/widgets.h"

class LayerRatePrompt : public engine::Layer {
public:
    static constexpr const char* kNodeName = "LayerRatePrompt";
    static constexpr int kLayoutId = 2820;
    // How often the rate button was pressed.
    static constexpr const char* kGoodTimeKey = "good_time";
    static constexpr int kMaxRatePresses = 2;
    static constexpr std::array<int, 9> kLevels = {7, 20, 38, 49, 62, 79, 95, 123, 150};
    enum ButtonTag { kCloseTag = 0, kLaterTag = 1, kRateTag = 2 };

    // Set when a prompt is made: one prompt a run.
    static inline bool hasShow = false;
    static void resetStatics() { hasShow = false; }

    // At one of the levels, with the rate button pressed fewer than twice, and not yet this run.
    static bool shouldShow();
    // "good_time", never below 0.
    static int ratePresses();

    static LayerRatePrompt* create() { return engine::makeObject<LayerRatePrompt>(); }
    bool init() override;
    const char* typeName() const override { return "LayerRatePrompt"; }

    void onTouch(engine::Widget* sender, engine::TouchEventType type);

    bool isClosing() const { return closing_; }
    engine::Node* root() const { return root_; }
    engine::Timeline* timeline() const { return timeline_.get(); }
    engine::Button* closeButton() const { return closeButton_; }
    engine::Button* laterButton() const { return laterButton_; }
    engine::Button* rateButton() const { return rateButton_; }
    engine::Text* title() const { return title_; }
    engine::Text* message() const { return message_; }
    engine::Text* note() const { return note_; }

private:
    engine::Node* root_ = nullptr;
    engine::Ref<engine::Timeline> timeline_;
    engine::Button* closeButton_ = nullptr;
    engine::Button* laterButton_ = nullptr;
    engine::Button* rateButton_ = nullptr;
    engine::Text* title_ = nullptr;
    engine::Text* message_ = nullptr;
    engine::Text* note_ = nullptr;
    bool closing_ = false;
};

// The prompt's step in the main map's auto-popup chain.
void registerRatePromptChainStep();
