#pragma once
// The lives counter of the main map: the lives (an infinity sign while unlimited lives run), the time
// to the next life and the speed-up mark; a tap opens the lives popup, or the refill popup when no
// life is left. It redraws every second, which also runs the lives clock.
#include "engine/node.h"
#include "engine/object.h"
#include "engine/timeline.h"
#include "engine/widgets.h"

class ItemTbIcon : public engine::Node {
public:
    static constexpr int kTimelineId = 98;
    static constexpr int kButtonId = 95;
    static constexpr int kSpeedUpHolderId = 100;
    static constexpr int kSpeedUpMarkId = 31;
    static constexpr int kTimeLabelId = 27;
    static constexpr int kLivesLabelId = 30;
    static constexpr int kFullTextId = 9;
    static constexpr float kRefreshSeconds = 1.0f;
    static constexpr const char* kLivesPopupName = "LayerLives";
    static constexpr const char* kRefillPopupName = "LayerLivesRefill";

    static ItemTbIcon* create() { return engine::makeObject<ItemTbIcon>(); }
    ~ItemTbIcon() override;
    const char* typeName() const override { return "ItemTbIcon"; }

    // Binds the counter's widgets under root, adds the node to parent and draws it; false (logged)
    // when root lacks them.
    bool attach(engine::Node* root, engine::Node* parent);
    void refresh();

    engine::Button* button() const { return button_.get(); }
    engine::Text* timeLabel() const { return timeLabel_; }
    engine::Text* livesLabel() const { return livesLabel_; }
    engine::Node* speedUpMark() const { return speedUpMark_; }

private:
    void onTouch(engine::Widget* sender, engine::TouchEventType type);
    void openRefillPopup(engine::Node* parent);

    engine::Ref<engine::Button> button_;
    engine::Node* speedUpMark_ = nullptr;
    engine::Text* timeLabel_ = nullptr;
    engine::Text* livesLabel_ = nullptr;
};
