#pragma once
// The journey board's two boost icons: each shows its boost's countdown while it runs, and a tap opens
// its shop (or, while it runs and dice are left to roll, a short tip). While neither boost runs the two
// take turns every five minutes.
#include <string>

#include "engine/node.h"
#include "engine/timeline.h"
#include "engine/widgets.h"
#include "game/journey/journey_state.h"

class AsiaJourneyBoostIcon : public engine::Node {
public:
    static constexpr float kTickSeconds = 1.0f;
    static constexpr int kIdleRow = 29;
    static constexpr int kTipTextStyle = 2;
    static constexpr float kTipScaleSeconds = 0.2f;
    static constexpr float kTipHoldSeconds = 2.0f;

    // Binds the icon node of the board (host); false (logged) when a part is missing.
    bool attachToNode(engine::Node* iconNode, engine::Node* host);
    // The panels and the countdown.
    void refresh();
    // refresh and which of the two icons shows.
    void tick();
    void onButtonTouch(engine::Widget* sender, engine::TouchEventType type);

    // Whether this icon's boost runs, and the other's.
    bool boostRuns() const;
    bool otherBoostRuns() const;
    int secondsLeft() const;

    engine::Node* iconNode() const { return icon_; }
    engine::Button* button() const { return button_; }
    engine::Node* idlePanel() const { return idle_; }
    engine::Node* countdownPanel() const { return countdown_; }
    engine::Text* countdownLabel() const { return countdownLabel_; }
    engine::Text* idleLabel() const { return idleLabel_; }
    engine::Node* tipBubble() const { return tip_; }
    engine::Text* tipLabel() const { return tipLabel_; }
    engine::Timeline* timeline() const { return timeline_.get(); }

protected:
    struct Style {
        const char* name;
        int timelineId;
        int tipRow;
        JourneyState::Boost boost;
        // Shown while neither boost runs when the minute of the clock, mod 10, is at least this and
        // at most this + 4.
        int firstIdleMinute;
    };
    virtual const Style& style() const = 0;

private:
    void openShop();

    engine::Node* icon_ = nullptr;
    engine::Node* host_ = nullptr;
    engine::Ref<engine::Timeline> timeline_;
    engine::Button* button_ = nullptr;
    engine::Node* idle_ = nullptr;
    engine::Text* idleLabel_ = nullptr;
    engine::Node* countdown_ = nullptr;
    engine::Text* countdownLabel_ = nullptr;
    engine::Node* tip_ = nullptr;
    engine::Text* tipLabel_ = nullptr;
};

class AsiaJourneySuperDice : public AsiaJourneyBoostIcon {
public:
    static constexpr const char* kNodeName = "AsiaJourneySuperDice";
    static constexpr int kTimelineLayoutId = 1235;
    static AsiaJourneySuperDice* create() { return engine::makeObject<AsiaJourneySuperDice>(); }
    const char* typeName() const override { return kNodeName; }

protected:
    const Style& style() const override;
};

class AsiaJourneyExtraCoins : public AsiaJourneyBoostIcon {
public:
    static constexpr const char* kNodeName = "AsiaJourneyExtraCoins";
    static constexpr int kTimelineLayoutId = 1225;
    static AsiaJourneyExtraCoins* create() { return engine::makeObject<AsiaJourneyExtraCoins>(); }
    const char* typeName() const override { return kNodeName; }

protected:
    const Style& style() const override;
};
