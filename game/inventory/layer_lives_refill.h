#pragma once
// The popup that offers a full set of lives when the player has none: it shows the time to the next
// life and refills the lives for one refill item, or for 5000 coins when the player holds none (with too
// few coins it asks for the coin store and stays open). Its creators add it under the name
// "LayerLivesRefill".
#include "engine/node.h"
#include "engine/object.h"
#include "engine/timeline.h"
#include "engine/widgets.h"

class LayerLivesRefill : public engine::Layer {
public:
    static constexpr const char* kNodeName = "LayerLivesRefill";
    // Name ids of the layout (also its timeline) and of its nodes.
    static constexpr int kLayoutId = 1624;
    static constexpr int kContentId = 3;
    static constexpr int kPanelId = 4;
    static constexpr int kClockId = 27;
    static constexpr int kHeadingId = 28;
    static constexpr int kLivesId = 30;
    static constexpr int kInfoId = 8;
    static constexpr int kItemGroupId = 1630;
    static constexpr int kItemCountId = 1631;
    static constexpr int kCoinGroupId = 827;
    static constexpr int kCoinPriceId = 30;
    static constexpr int kCloseButtonId = 5;
    static constexpr int kRefillButtonId = 1638;
    static constexpr int kCloseTag = 0;
    static constexpr int kRefillTag = 1;
    static constexpr int kPriceCoins = 5000;
    static constexpr float kCloseSeconds = 0.33333334f;
    // The message that tells the lives are full again.
    static constexpr const char* kDoneLayout = "ccf_pump_path.csb";
    static constexpr int kDoneZOrder = 20;

    static LayerLivesRefill* create() { return engine::makeObject<LayerLivesRefill>(); }
    bool init() override;
    const char* typeName() const override { return "LayerLivesRefill"; }

    void refresh();
    void onTouch(engine::Widget* sender, engine::TouchEventType type);
    bool isClosing() const { return closing_; }

    engine::Button* closeButton() const { return closeButton_; }
    engine::Button* refillButton() const { return refillButton_; }
    engine::Text* clockLabel() const { return clock_; }
    engine::Text* headingLabel() const { return heading_; }
    engine::Text* livesLabel() const { return lives_; }
    engine::Text* infoLabel() const { return info_; }
    engine::Node* itemGroup() const { return itemGroup_; }
    engine::Text* itemCountLabel() const { return itemCount_; }
    engine::Node* coinGroup() const { return coinGroup_; }
    engine::Text* coinPriceLabel() const { return coinPrice_; }

private:
    void refill();
    void close();

    engine::Ref<engine::Timeline> timeline_;
    engine::Button* closeButton_ = nullptr;
    engine::Button* refillButton_ = nullptr;
    engine::Text* clock_ = nullptr;
    engine::Text* heading_ = nullptr;
    engine::Text* lives_ = nullptr;
    engine::Text* info_ = nullptr;
    engine::Node* itemGroup_ = nullptr;
    engine::Text* itemCount_ = nullptr;
    engine::Node* coinGroup_ = nullptr;
    engine::Text* coinPrice_ = nullptr;
    // Once a button has acted (a refill paid, a close) the popup is on its way out and takes no press.
    bool closing_ = false;
};
