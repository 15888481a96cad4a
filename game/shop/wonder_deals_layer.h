#pragma once
// The wonder deals: a timed chain of free and paid bundles, one after the other. Seven cells show the
// deal that can be taken now (cell 0) and the six after it. A free deal is granted and the chain moved
// on in the frame of its press; a paid deal (store slot 46) is recorded as pending when its purchase is
// sent, and the delivery grants that deal and moves the chain on. The cells' move only shows it.
//
// The state (deal index, last auto-show and the pending paid deal) is kept as text under
// "wonderdeals_config" and loaded on first use.
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/node.h"
#include "engine/object.h"
#include "engine/timeline.h"
#include "engine/widgets.h"
#include "game/services/game_item.h"

class NodeTournamentCountdown;
class WonderDealsItem;

class WonderDealsLayer : public engine::Layer {
public:
    static constexpr const char* kEndTimeKey = "wonder_deals_endtime";
    static constexpr const char* kConfigKey = "wonderdeals_config";
    static constexpr int kWindowSeconds = 172800;
    static constexpr int kEntryCount = 3;
    static constexpr int kDealEntry = 0;
    static constexpr int kShownEntry = 1;
    static constexpr int kPendingEntry = 2;
    static constexpr int kShowIntervalSeconds = 1200;
    // The popup shows itself only above this level.
    static constexpr int kLevelAbove = 31;
    static constexpr int kRowCount = 33;
    static constexpr int kColumns = 10;
    // After the last row the rows from this one repeat.
    static constexpr int kRepeatFrom = 12;
    static constexpr int kStoreSlot = 46;
    static constexpr int kMaxItems = 4;

    // Per row: item count, price in cents (0 free), then (GameItem, count) pairs.
    static constexpr int rewards[kRowCount][kColumns] = {
        {1, 0, 14, 1000, 0, 0, 0, 0, 0, 0},      {1, 0, 6, 1, 0, 0, 0, 0, 0, 0},
        {1, 0, 14, 1000, 0, 0, 0, 0, 0, 0},      {1, 0, 2, 2, 0, 0, 0, 0, 0, 0},
        {4, 299, 3, 2, 4, 2, 14, 10000, 1, 2},   {1, 0, 14, 2000, 0, 0, 0, 0, 0, 0},
        {1, 0, 2, 2, 0, 0, 0, 0, 0, 0},          {4, 0, 6, 2, 4, 2, 0, 1, 5, 2},
        {1, 0, 7, 20, 0, 0, 0, 0, 0, 0},         {1, 0, 6, 1, 0, 0, 0, 0, 0, 0},
        {1, 0, 5, 1, 0, 0, 0, 0, 0, 0},          {2, 0, 14, 1000, 7, 20, 0, 0, 0, 0},
        {4, 299, 4, 2, 6, 2, 0, 1, 3, 2},        {1, 0, 8, 20, 0, 0, 0, 0, 0, 0},
        {1, 0, 6, 1, 0, 0, 0, 0, 0, 0},          {4, 0, 5, 2, 4, 2, 1, 2, 3, 2},
        {1, 0, 2, 2, 0, 0, 0, 0, 0, 0},          {1, 0, 14, 2000, 0, 0, 0, 0, 0, 0},
        {1, 0, 4, 1, 0, 0, 0, 0, 0, 0},          {1, 0, 14, 2000, 0, 0, 0, 0, 0, 0},
        {1, 0, 14, 1000, 0, 0, 0, 0, 0, 0},      {1, 0, 3, 1, 0, 0, 0, 0, 0, 0},
        {1, 0, 2, 2, 0, 0, 0, 0, 0, 0},          {4, 299, 4, 2, 6, 2, 14, 10000, 1, 2},
        {1, 0, 14, 2000, 0, 0, 0, 0, 0, 0},      {1, 0, 2, 2, 0, 0, 0, 0, 0, 0},
        {4, 0, 4, 2, 3, 2, 0, 2, 6, 2},          {1, 0, 5, 2, 0, 0, 0, 0, 0, 0},
        {1, 0, 7, 20, 0, 0, 0, 0, 0, 0},         {1, 0, 4, 1, 0, 0, 0, 0, 0, 0},
        {1, 0, 14, 2000, 0, 0, 0, 0, 0, 0},      {1, 0, 14, 1000, 0, 0, 0, 0, 0, 0},
        {1, 0, 3, 1, 0, 0, 0, 0, 0, 0}};

    // Deal index, last auto-show, pending paid deal; empty until first loaded.
    static inline std::vector<int> configs;

    // Seconds until the stored end, or -1 when it has passed or lies more than one window ahead.
    static int secondsLeft();
    // Fields joined by "*"; fewer than two fields give none; padded with zeros to 3, a longer list cut
    // to 3. A deal index or pending deal below 0 is kept as stored and logged; the readers clamp it.
    static void loadConfig();
    static void saveConfig();
    // A new run: the first deal, never shown. The pending paid deal stays, so a purchase of the last
    // run that is delivered now still grants the deal it paid for.
    static void reset();
    // Above level 31, while the deals run, at most once every 1200 s.
    static bool shouldShow();
    static void markShown();
    // The table row of deal d (a negative index reads as deal 0): d below 33, else the rows 12..32
    // over and over.
    static int rowOfDeal(int deal);
    // The column of deal d's row; 0 for a column outside 0..9.
    static int rewardValue(int deal, int column);
    // Deal index and pending deal, read as at least 0.
    static int dealIndex();
    static int pendingDeal();
    static void setPendingDeal(int deal);

    // --- a deal
    // Its items (1, 2 or 4) and price in cents (0: free).
    static int itemCount(int deal);
    static int priceCents(int deal);
    // Item k (0..itemCount - 1) of the deal: (GameItem, count).
    static std::pair<GameItem, int> dealItem(int deal, int k);
    // "$2.99" for a price, the "Free" text of the table for a free deal.
    static std::string priceText(int deal);
    // Grants every item of the deal through the inventory; what was granted, for the log.
    static std::string grantDeal(int deal);
    // The player takes the current deal when it is free: its items are granted and the chain moves on
    // by one, saved, at once. False (nothing changes) for another deal or a paid one.
    static bool takeFreeDeal(int deal);
    // The player buys the current deal when it is paid: it is recorded as pending, saved, and slot 46
    // is asked for. False (nothing sent) for another deal or a free one.
    static bool requestDeal(int deal);
    struct Delivered {
        int deal = 0;
        // Whether the chain moved on (it did only while the deal index still was the pending deal).
        bool moved = false;
        std::string granted;
    };
    // Slot 46 was paid: grants the pending deal, and moves the chain on by one while the deal index
    // still equals it.
    static Delivered deliverPendingDeal();

    // The end time as last read or set; -1 until first needed. The activity schedule sets it when it
    // starts the deals.
    static int32_t endTime;
    // Back to a fresh process.
    static void resetStatics();

    // --- the screen
    static constexpr int kNameId = 260;
    static constexpr int kLayoutId = 234;
    static constexpr int kCellCount = 7;
    static constexpr int kChainStep = 6;
    static constexpr const char* kTextTable = "exciting_treasure_wheel.csv";
    static constexpr int kTitleRow = 21;
    static constexpr int kFreeRow = 22;
    static constexpr int kDetailRow = 23;
    static constexpr const char* kCountdownLayout = "hundred/iterator/boar_guess.csb";
    static constexpr float kCloseSeconds = 0.38333333f;

    static WonderDealsLayer* create() { return engine::makeObject<WonderDealsLayer>(); }
    bool init() override;
    ~WonderDealsLayer() override;
    const char* typeName() const override { return "WonderDealsLayer"; }

    // The cells show the seven deals from the deal index, cell 0 current; the last preview shows its
    // frame 1 look.
    void refresh();
    // The cells' move: the taken deal leaves and each other cell takes the place of the one before.
    // The chain moved on already when the deal was taken; the move ends with refresh.
    void advance();
    // The move for deal, taken by a purchase: the cells show it in front first when they show another.
    // While a move runs already it only ends in the refresh.
    void playTakenMove(int deal);
    // The countdown, every second.
    void tick();
    void onButtonTouch(engine::Widget* sender, engine::TouchEventType type);

    // A purchase of slot 46 was delivered: the buy buttons act again, and when the chain moved on
    // the cells take no press until the move has shown it.
    void onDealDelivered(bool moved);
    // A free deal was taken by cell 0: from now until the move has ended no press acts.
    void beginTaking();
    void setOverlayVisible(bool on);

    // Whether a cell press may act now.
    bool takesDeals() const { return !taking_ && !moving_ && !awaitingMove_ && !closing_; }
    bool isMoving() const { return moving_; }
    bool isClosing() const { return closing_; }
    engine::Node* root() const { return root_; }
    engine::Timeline* timeline() const { return timeline_.get(); }
    engine::Node* overlay() const { return overlay_; }
    engine::Button* closeButton() const { return closeButton_; }
    engine::Text* titleLabel() const { return titleLabel_; }
    engine::Node* titleImage() const { return titleImage_; }
    engine::Text* detailLabel() const { return detailLabel_; }
    engine::ScrollView* scrollView() const { return scrollView_; }
    NodeTournamentCountdown* countdown() const { return countdown_; }
    WonderDealsItem* cell(int i) const;
    engine::Vec2 cellPosition(int i) const;

private:
    bool findChildren();
    // The cells show the deals from first on.
    void showDeals(int first);
    void finishMove();

    engine::Node* root_ = nullptr;
    engine::Ref<engine::Timeline> timeline_;
    engine::Node* background_ = nullptr;
    engine::Node* overlay_ = nullptr;
    engine::Node* content_ = nullptr;
    engine::Node* board_ = nullptr;
    engine::Node* countdownBar_ = nullptr;
    engine::Node* countdownHolder_ = nullptr;
    engine::Button* closeButton_ = nullptr;
    engine::Text* titleLabel_ = nullptr;
    engine::Node* titleImage_ = nullptr;
    engine::Text* detailLabel_ = nullptr;
    engine::ScrollView* scrollView_ = nullptr;
    NodeTournamentCountdown* countdown_ = nullptr;  // our child
    std::array<engine::Node*, kCellCount> cellNodes_{};
    std::array<WonderDealsItem*, kCellCount> cells_{};  // our children
    std::array<engine::Vec2, kCellCount> positions_{};
    bool taking_ = false;
    bool moving_ = false;
    bool awaitingMove_ = false;
    bool closing_ = false;
};

// The deals' entries: the purchase delivery of slot 46, the layer in the map's switch (ELayers 17) and
// its step of the auto-popup chain (step 6).
void registerWonderDealsDelivery();
void registerWonderDealsMapEntries();
