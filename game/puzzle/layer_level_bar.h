#pragma once
// The play layer's heads-up bar: the coin counter, the star bar, the tiles left, the coins won in the
// level, the four booster slots, the combo meter, the event counters and the settings button. It finds
// the nodes of its layout and hands each to the widget that drives it; its own logic is the level's
// coins, the tiles left, the stacking of the event counters and the guides of newly unlocked boosters.
#include <array>
#include <vector>

#include "engine/node.h"
#include "engine/object.h"
#include "engine/widgets.h"
#include "game/services/game_item.h"

class CoinWallet;
class ItemStarProgress;
class NodeBoosterSlot;
class NodeComboMeter;

class LayerLevelBar : public engine::Layer {
public:
    static constexpr int kLayoutId = 2677;
    static constexpr int kSettingsTag = 1;
    static constexpr const char* kTilesIconFrame = "template/french/holiday/cont_zero.png";
    // Where the visible event counters stack: x, the first y and the step between them.
    static constexpr float kCounterX = 675;
    static constexpr float kCounterFirstY = 160;
    static constexpr float kCounterStepY = 80;
    // The slots' boosters, in layout order.
    static constexpr std::array<GameItem, 4> kSlotItems = {kItemFlash, kItemShuffle, kItemHint, kItemRocket};

    // Coins won so far in the current level; outlives the bar (the saved board keeps it).
    static int coinsCount;
    // Shows a text guide pointing at a node; the guide overlay puts its own in. Null: no guide is shown.
    static void (*textGuide)(engine::Node* target, int textId, int lines);
    // Back to a fresh process (the coins are reset with the play layer's statics).
    static void resetStatics() { textGuide = nullptr; }

    // A bar for a fresh level starts the level's coins at 0; one for a resumed board keeps the saved
    // count, raised to 0 if negative.
    static LayerLevelBar* create(bool resumesSavedBoard) { return engine::makeObject<LayerLevelBar>(resumesSavedBoard); }
    bool init(bool resumesSavedBoard);
    const char* typeName() const override { return "LayerLevelBar"; }

    // coinsCount = max(0, coinsCount + delta), shown.
    void addLevelCoins(int delta);
    // Stores and shows max(0, n).
    void setTilesLeft(int n);
    int tilesLeft() const { return tilesLeft_; }
    // On a booster's unlock level, a guide points at its slot.
    void showBoosterGuides();
    // Asks the counters to test their events again and stacks the visible ones.
    void arrangeEventCounters();
    // The level has ended: no slot acts any more.
    void setLevelEnded();

    int level() const { return level_; }
    // The bar was made for a board resumed from its saved form (what the level collected stays).
    bool resumesSavedBoard() const { return resumes_; }
    NodeComboMeter* comboMeter() const { return comboMeter_; }
    ItemStarProgress* starProgress() const { return starProgress_; }
    CoinWallet* coinWallet() const { return wallet_; }
    // The coin icon of the level's coins, target of coin flights; may be null.
    engine::Node* levelCoinIcon() const { return levelCoinIcon_; }
    engine::Text* levelCoinsText() const { return levelCoinsText_; }
    engine::Text* tilesLeftText() const { return tilesLeftText_; }
    // The counter node whose entry takes that ticket kind, or null.
    engine::Node* counterForTicket(int ticket) const;
    NodeBoosterSlot* slot(GameItem id) const;
    engine::Button* settingsButton() const { return settingsButton_; }
    engine::Node* layoutRoot() const { return root_; }

private:
    struct BoundCounter {
        engine::Node* node;
        int nodeNameId;
        int ticket;
        void (*refreshVisibility)(engine::Node*);
    };
    void bindCounters();
    void showLevelCoins();
    void settingsPressed(engine::Widget* w, engine::TouchEventType type);

    int tilesLeft_ = 0;
    int level_ = 1;
    bool resumes_ = false;
    engine::Node* root_ = nullptr;
    CoinWallet* wallet_ = nullptr;
    ItemStarProgress* starProgress_ = nullptr;
    NodeComboMeter* comboMeter_ = nullptr;
    std::array<NodeBoosterSlot*, 4> slots_{};
    std::vector<BoundCounter> counters_;
    engine::Node* levelCoinIcon_ = nullptr;
    engine::Text* levelCoinsText_ = nullptr;
    engine::Text* tilesLeftText_ = nullptr;
    engine::Button* settingsButton_ = nullptr;
};
