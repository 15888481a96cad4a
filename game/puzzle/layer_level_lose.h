#pragma once
// The level-lost dialog: added when the player gives up a level while events would lose progress.
// Made, it takes a life, shows the coins of the level, logs how much of the board was left, and drops
// what the lost level would have carried to the map (its stars, the quest's pending count, the saved
// board, so the level starts afresh). Its buttons go back to the map or try the level again.
//
// Everything is looked up before anything is taken, so a dialog that cannot be made costs nothing.
#include <string>

#include "engine/node.h"
#include "engine/object.h"
#include "engine/timeline.h"
#include "engine/widgets.h"

class LayerLevelLose : public engine::Layer {
public:
    // The node name it is added under; one of that name open keeps a second one out.
    static constexpr const char* kNodeName = "LayerLose";
    static constexpr int kLayoutId = 746;
    // The node name (name id) of the level-start popup that "try again" opens.
    static constexpr int kLevelStartNameId = 3005;
    enum ButtonTag { kCloseTag = 0, kHomeTag = 1, kRetryTag = 2 };
    // Levels from this one on log nothing when lost.
    static constexpr int kFirstUnloggedLevel = 500;
    static constexpr const char* kAnalyticsEvent = "a_lose_left_bubbles_percent";

    // The number of tiles of the level when its board was dealt or restored; set by the play layer.
    static int totalTileCount;

    // Tenths of the board left (0..10), in single precision as logged; 0 when total is 0.
    static int leftTenths(int tilesLeft, int total);
    // The analytics event's name and parameter text for a level lost with tiles left.
    static std::string analyticsName(int level);
    static std::string analyticsParams(int level, int tilesLeft, int total);
    // Writes the stored board of the current level as an empty one, which the reader rejects.
    static void invalidateSavedBoard();

    static LayerLevelLose* create() { return engine::makeObject<LayerLevelLose>(); }
    bool init() override;
    const char* typeName() const override { return "LayerLevelLose"; }

    void onTouch(engine::Widget* sender, engine::TouchEventType type);

    int level() const { return level_; }
    int levelCoins() const { return levelCoins_; }
    bool hasActed() const { return acted_; }
    engine::Node* root() const { return root_; }
    engine::Node* panel() const { return panel_; }
    engine::Timeline* timeline() const { return timeline_.get(); }
    engine::Button* closeButton() const { return closeButton_; }
    engine::Button* homeButton() const { return homeButton_; }
    engine::Button* retryButton() const { return retryButton_; }
    engine::Text* title() const { return title_; }
    engine::Text* levelCoinsLabel() const { return levelCoinsLabel_; }
    engine::Text* wonCoinsLabel() const { return wonCoinsLabel_; }
    engine::Text* totalLabel() const { return totalLabel_; }

private:
    void backToMap();
    void tryAgain();

    int level_ = 1;
    int levelCoins_ = 0;
    bool acted_ = false;
    engine::Node* root_ = nullptr;
    engine::Node* panel_ = nullptr;
    engine::Ref<engine::Timeline> timeline_;
    engine::Button* closeButton_ = nullptr;
    engine::Button* homeButton_ = nullptr;
    engine::Button* retryButton_ = nullptr;
    engine::Text* title_ = nullptr;
    engine::Text* levelCoinsLabel_ = nullptr;
    engine::Text* wonCoinsLabel_ = nullptr;
    engine::Text* totalLabel_ = nullptr;
};
