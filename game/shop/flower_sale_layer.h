#pragma once
// The flower sale: a one-day sale of three bundles of coins and items the player picks. Bundles 0 and
// 1 have two item slots of three choices each, bundle 2 three slots of four choices. A bundle can be
// bought once all its slots are picked, twice per round (store slots 34, 35 and 36).
//
// The state is the class's statics (13 ints kept as text under "flower_sale_config", loaded on first
// use); the layer is the sale's screen, opened by the map's layer switch, its icon and the auto-popup
// chain. The choices of a bundle are recorded when its purchase is sent, and the delivery grants
// those, whatever the player picks meanwhile.
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/node.h"
#include "engine/object.h"
#include "engine/widgets.h"
#include "game/minigames/event_popup.h"
#include "game/services/game_item.h"

class NodeTournamentCountdown;

class FlowerSaleLayer : public EventPopup {
public:
    static constexpr const char* kEndTimeKey = "flower_sale_endtime";
    static constexpr const char* kConfigKey = "flower_sale_config";
    // The choices a bundle's purchase was sent with, followed by the bundle's number.
    static constexpr const char* kPurchaseKeyPrefix = "flower_sale_purchase_";
    static constexpr int kWindowSeconds = 86400;
    static constexpr int kBundleCount = 3;
    static constexpr int kItemSlots = 3;
    static constexpr int kChoiceCount = 4;
    static constexpr int kFirstBoughtEntry = 9;
    static constexpr int kShownEntry = 12;
    static constexpr int kEntryCount = 13;
    static constexpr int kMaxBuys = 2;
    // Bundle n is store slot 34 + n.
    static constexpr int kFirstStoreSlot = 34;

    static constexpr int rewardCoins[kBundleCount] = {30000, 42000, 66000};
    // By bundle, item slot and choice; cells without an offer hold item 0 with count 0.
    static constexpr int selectItems[kBundleCount][kItemSlots][kChoiceCount] = {
        {{1, 0, 15, 0}, {3, 4, 6, 0}, {0, 0, 0, 0}},
        {{1, 0, 5, 0}, {4, 6, 15, 0}, {0, 0, 0, 0}},
        {{0, 1, 15, 6}, {2, 3, 4, 5}, {14, 5, 6, 15}}};
    static constexpr int selectItemsCounts[kBundleCount][kItemSlots][kChoiceCount] = {
        {{8, 5, 5, 0}, {10, 8, 8, 0}, {0, 0, 0, 0}},
        {{12, 8, 25, 0}, {11, 7, 2, 0}, {0, 0, 0, 0}},
        {{9, 13, 8, 28}, {50, 20, 15, 15}, {24000, 12, 8, 3}}};

    // A bundle's choice per item slot, -1 where none is picked.
    using Choices = std::array<int, kItemSlots>;
    using Goods = std::vector<std::pair<GameItem, int>>;

    // Choices (3 per bundle), times bought (per bundle), auto-shows this round; empty until loaded.
    static inline std::vector<int> configs;

    // Seconds until the stored end, or -1 when it has passed or lies more than one window ahead.
    static int secondsLeft();
    // Fields joined by "*"; fewer than two fields give none; padded with zeros to 13, a longer list cut
    // to 13. A choice or bought count outside its range is kept as stored and logged; the readers
    // below clamp it.
    static void loadConfig();
    static void saveConfig();
    // A new round: no choices, nothing bought, no auto-show.
    static void reset();
    // The item slots bundle n offers: 2 for bundles 0 and 1, 3 for bundle 2.
    static int itemSlots(int bundle);
    // The choices bundle n's item slot k offers: 3 for bundles 0 and 1, 4 for bundle 2.
    static int choiceCount(int bundle);
    // The choice of bundle n's item slot k, -1 (none) .. 2 for bundles 0 and 1, .. 3 for bundle 2; a
    // bundle or slot outside the table is logged and reads -1 or changes nothing.
    static int choice(int bundle, int slot);
    static void setChoice(int bundle, int slot, int value);
    static Choices choices(int bundle);
    // Every item slot of the bundle holds a choice.
    static bool isComplete(int bundle);
    // Times bundle n was bought, read within 0..2.
    static int boughtCount(int bundle);
    // One more purchase of bundle n, counted up to 2.
    static void countBuy(int bundle);
    // The popup shows itself once in each hour of the round, starting with the first, while the sale
    // runs.
    static bool shouldShow();
    static void markShown();
    // Slot 0: the bundle's coins; slot j: the item picked for item slot j - 1, nothing when none.
    static std::pair<GameItem, int> slotReward(int bundle, int slot);
    // The same for the given choices instead of the stored ones.
    static std::pair<GameItem, int> slotReward(int bundle, int slot, const Choices& picked);
    // The bundle's goods for the choices: the coins first, then each picked item; an unpicked slot
    // gives nothing.
    static Goods bundleGoods(int bundle, const Choices& picked);

    // --- purchases
    static std::string purchaseKey(int bundle);
    // Stores bundle n's choices as those its purchase is sent with. False (nothing stored) for a
    // bundle that does not exist or is not complete.
    static bool recordPurchase(int bundle);
    // The choices recorded with bundle n's purchase. A missing record, or one that does not read as a
    // complete pick of the bundle's table, gives the current choices, with a log line.
    static Choices purchasedChoices(int bundle);
    // The delivery of bundle n: grants the goods of the recorded choices, counts the purchase and drops
    // the record. Returns the choices it granted.
    static Choices deliverPurchase(int bundle);

    // The end time as last read or set; -1 until first needed. The activity schedule sets it when it
    // starts the sale.
    static int32_t endTime;

    // --- the screen
    static constexpr int kNameId = 2809;
    static constexpr int kLayoutId = 2873;
    static constexpr const char* kCountdownLayout = "hundred/invention/shir_blouse.csb";
    static constexpr const char* kTextTable = "exciting_flower_sale.csv";
    static constexpr const char* kSelectNodeName = "LayerFlowerSaleSelect";
    static constexpr const char* kContentName = "content";
    static constexpr int kCloseTag = 0;
    static constexpr int kFirstBuyTag = 1;
    static constexpr int kFirstSelectTag = 5;
    static constexpr float kIconScale = 0.47f;
    static constexpr int kIconLabelDy = 5;
    static constexpr float kPromptDelaySeconds = 0.5f;

    static FlowerSaleLayer* create() { return engine::makeObject<FlowerSaleLayer>(); }
    bool init() override;
    ~FlowerSaleLayer() override;
    const char* typeName() const override { return "FlowerSaleLayer"; }

    // The buy buttons, the picked items and the bought counts.
    void refresh();
    // With nothing picked yet, the select popup for bundle 0's first slot comes up half a second later.
    void promptFirstChoice();
    void onButtonTouch(engine::Widget* sender, engine::TouchEventType type);
    // The select popup for bundle n's item slot k, at the anchor, on the layer's parent; none while
    // one is open.
    void openSelect(engine::Node* anchor, int bundle, int slot);
    // Bundle n was delivered: its buy button may act again, and the screen shows the new counts.
    void onPurchaseDelivered(int bundle);
    // The countdown, every second.
    void tick();

    // A purchase of the bundle was sent from this layer and is not delivered yet.
    bool isBuyLocked(int bundle) const;
    engine::Button* closeButton() const { return closeButton_; }
    engine::Button* buyButton(int bundle) const { return bundles_[static_cast<std::size_t>(bundle)].buy; }
    engine::Text* boughtLabel(int bundle) const { return bundles_[static_cast<std::size_t>(bundle)].bought; }
    engine::Text* bundleTitle(int bundle) const { return bundles_[static_cast<std::size_t>(bundle)].title; }
    engine::Text* bundleNote(int bundle) const { return bundles_[static_cast<std::size_t>(bundle)].note; }
    // Null where the layout has no such slot.
    engine::Node* slotNode(int bundle, int slot) const {
        return bundles_[static_cast<std::size_t>(bundle)].slots[static_cast<std::size_t>(slot)].node;
    }
    engine::Button* selectButton(int bundle, int slot) const {
        return bundles_[static_cast<std::size_t>(bundle)].slots[static_cast<std::size_t>(slot)].select;
    }
    engine::Node* titlePicture() const { return titlePicture_; }
    engine::Text* titleText() const { return titleText_; }
    engine::Text* panelLabel() const { return panelLabel_; }
    NodeTournamentCountdown* countdown() const { return countdown_; }

private:
    struct Slot {
        engine::Node* node = nullptr;
        engine::Button* select = nullptr;
    };
    struct Bundle {
        engine::Node* node = nullptr;
        engine::Text* title = nullptr;
        engine::Text* note = nullptr;
        engine::Button* buy = nullptr;
        engine::Text* bought = nullptr;
        std::array<Slot, kItemSlots> slots{};
    };
    bool findChildren();
    void buy(int bundle);
    void showPicked(int bundle, int slot);

    engine::Button* closeButton_ = nullptr;
    engine::Node* titlePicture_ = nullptr;
    engine::Text* titleText_ = nullptr;
    engine::Text* panelLabel_ = nullptr;
    engine::Node* countdownHolder_ = nullptr;
    std::array<Bundle, kBundleCount> bundles_{};
    std::array<bool, kBundleCount> locked_{};
    NodeTournamentCountdown* countdown_ = nullptr;  // our child
};

// The sale's entries: its purchase delivery (slots 34 to 36), its layer in the map's switch (ELayers
// 14) and its step in the auto-popup chain.
void registerFlowerSaleDelivery();
void registerFlowerSaleLayer();
void registerFlowerSaleChainStep();
