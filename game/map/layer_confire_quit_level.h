#pragma once
// The second confirmation of quitting a level that has earned event progress: it lists what would be
// lost (each an icon with "x" and the count, crossed out), and leads to the level-lost dialog or back
// to the level.
#include <vector>

#include "engine/geometry.h"
#include "engine/node.h"
#include "engine/object.h"
#include "engine/timeline.h"
#include "engine/widgets.h"

class LayerConfireQuitLevel : public engine::Layer {
public:
    static constexpr const char* kNodeName = "LayerConfireQuitLevel";
    static constexpr int kLayoutId = 2453;
    static constexpr int kLostMarkLayoutId = 2476;
    enum ButtonTag { kQuitTag = 0, kContinueTag = 1 };
    // The row of lost items: centred on this point of the panel, this far apart.
    static constexpr float kRowCentreX = 288;
    static constexpr float kRowCentreY = 160;
    static constexpr int kRowSpacing = 100;
    static constexpr float kLostMarkDelay = 0.7666667f;

    // A counter of the running level that the popup shows when it is above 0; kept by other parts.
    struct LostCounter {
        // Name id of the layout of its item.
        int itemLayoutId = 0;
        // Whether it alone makes the popup show (the stars do not).
        bool atStake = true;
        int (*count)() = nullptr;
    };
    // The six counters, in the order the row shows them: the quest's pending count, magic-pair
    // tickets, the level's stars, merge tickets, wish-wheel tickets, treasure-express tickets.
    static const std::vector<LostCounter>& lostCounters();

    // Whether the running level has collected anything for an event (the stars do not count).
    static bool shouldShow();

    static LayerConfireQuitLevel* create() { return engine::makeObject<LayerConfireQuitLevel>(); }
    bool init() override;
    const char* typeName() const override { return "LayerConfireQuitLevel"; }

    // 0 gives up the level (the level-lost dialog follows), 1 goes back to the level.
    void onTouch(engine::Widget* sender, engine::TouchEventType type);
    // The crossed-out mark over the item at p (panel coordinates).
    void showLostMark(engine::Vec2 p);

    bool isClosing() const { return closing_; }
    engine::Node* root() const { return root_; }
    engine::Node* content() const { return content_; }
    engine::Node* panel() const { return panel_; }
    engine::Timeline* timeline() const { return timeline_.get(); }
    engine::Button* quitButton() const { return quitButton_; }
    engine::Button* continueButton() const { return continueButton_; }
    engine::Text* message() const { return message_; }
    engine::Text* question() const { return question_; }
    // The items of the row, in slot order.
    const std::vector<engine::Node*>& items() const { return items_; }

private:
    void addLostItems();

    engine::Node* root_ = nullptr;
    engine::Node* content_ = nullptr;
    engine::Node* panel_ = nullptr;
    engine::Ref<engine::Timeline> timeline_;
    engine::Button* quitButton_ = nullptr;
    engine::Button* continueButton_ = nullptr;
    engine::Text* message_ = nullptr;
    engine::Text* question_ = nullptr;
    std::vector<engine::Node*> items_;
    bool closing_ = false;
};
