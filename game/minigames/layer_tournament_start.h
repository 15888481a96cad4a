#pragma once
// The star tournament's start popup, shown once per tournament by the map's chain: three lines, the
// countdown, and play, which opens the ranking.
#include "engine/widgets.h"
#include "game/minigames/event_popup.h"

class NodeTournamentCountdown;

class LayerTournamentStart : public EventPopup {
public:
    static constexpr int kLayoutId = 2846;
    static constexpr const char* kNodeName = "LayerTournamentStart";
    static constexpr int kChainStep = 14;
    static constexpr int kCloseButtonId = 5;
    static constexpr int kPlayButtonId = 7;
    static constexpr int kInfoId = 8;
    static constexpr int kLineIds[3] = {431, 432, 433};
    static constexpr int kLineTextIds[3] = {533, 534, 535};

    static LayerTournamentStart* create() { return engine::makeObject<LayerTournamentStart>(); }
    bool init() override;
    ~LayerTournamentStart() override;
    const char* typeName() const override { return "LayerTournamentStart"; }

    void onTick();
    void onButton(engine::Widget* sender, engine::TouchEventType type);

    engine::Button* closeButton() const { return closeButton_; }
    engine::Button* playButton() const { return playButton_; }
    NodeTournamentCountdown* countdown() const { return countdown_; }
    // True from a button's press until the popup is gone.
    bool isAnimating() const { return isClosing(); }

private:
    engine::Button* closeButton_ = nullptr;
    engine::Button* playButton_ = nullptr;
    NodeTournamentCountdown* countdown_ = nullptr;
};
