#pragma once
// The treasure-express sale: a day in which the tickets cleared in levels buy spins of a ring of 12
// reward cells; each spin loads the cell it lands on into the next of the 4 cargo slots of a train,
// and a full train is sold through the store (slot 33 on odd rounds, 32 on even ones) or emptied to
// spin again.
//
// Its state is 9 ints kept as text under "treasure_express_config" (loaded on first use). A spin is
// decided and stored in the frame of its press (tickets spent, landing cell, marker, cargo); the
// marker's run and the flying icon only show it. The buy press records the train it sells, and the
// delivery grants that record, so a train changed before the payment arrives is not what is paid.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/object.h"
#include "engine/timeline.h"
#include "engine/widgets.h"

class TreasureExpressLayer : public engine::Layer {
public:
    static constexpr const char* kEndTimeKey = "treasure_express_endtime";
    static constexpr const char* kConfigKey = "treasure_express_config";
    // The train a sent purchase sells: its four cells, its round and whether it is still loaded.
    static constexpr const char* kPurchaseKey = "treasure_express_purchase";
    static constexpr int kWindowSeconds = 86400;
    static constexpr int kEntryCount = 9;
    static constexpr int kCellCount = 12;
    static constexpr int kCargoSlots = 4;
    static constexpr int kTicketEntry = 0;
    static constexpr int kFreeRefreshEntry = 1;
    static constexpr int kMarkerEntry = 2;
    static constexpr int kLoadedEntry = 3;
    static constexpr int kFirstCargoEntry = 4;
    static constexpr int kRoundEntry = 8;
    static constexpr int kStartTickets = 10;
    static constexpr int kStartMarker = 8;
    static constexpr int kTicketsPerSpin = 10;
    static constexpr int kRefreshCoins = 2000;
    static constexpr int kEvenSlot = 32;
    static constexpr int kOddSlot = 33;
    // The two coin cells; a full train always holds one of them.
    static constexpr int kCoinCellA = 2;
    static constexpr int kCoinCellB = 8;
    // Node names (name ids): the layer on its parent; the pages that open on it.
    static constexpr int kNameId = 2635;
    static constexpr const char* kHelpNodeName = "LayerSaleTreasureExpressHelp";
    static constexpr const char* kCompleteNodeName = "LayerSaleTreasureExpressComplete";
    static constexpr const char* kTextTable = "exciting_treasure_express.csv";

    // The GameItem of each ring cell and its count on even and odd rounds.
    static constexpr int rewardItems[kCellCount] = {1, 3, 14, 4, 0, 2, 0, 5, 14, 6, 1, 2};
    static constexpr int rewardCount0[kCellCount] = {1, 2, 20000, 2, 1, 5, 3, 2, 10000, 2, 3, 5};
    static constexpr int rewardCount1[kCellCount] = {3, 4, 50000, 4, 3, 5, 5, 4, 30000, 4, 5, 5};

    // The round's state; empty until first loaded.
    static inline std::vector<int> configs;

    // Seconds until the stored end, or -1 when it has passed or lies more than one window ahead.
    static int secondsLeft();
    // Fields joined by "*"; fewer than two fields give none; padded with zeros to 9, a longer list cut to 9.
    static void loadConfig();
    static void saveConfig();
    // A new round: 10 tickets, one free refresh, the marker on cell 8, an empty train, round + 1.
    static void reset();

    // Stored entries read within their ranges (tickets at least 0, cells 0..11, 0..4 loaded, round at
    // least 0); a value out of range is logged once per entry.
    static int ticket();
    static int freeRefreshes();
    static int index();
    static int ItemCount();
    static int cargoCell(int slot);
    static int roundNumber();
    // The count of a ring cell on the current round (0 for a cell outside the ring).
    static int cellRewardCount(int cell);
    // The count of a ring cell on a round of that number.
    static int rewardCountOn(int cell, int round);
    // Tickets = max(0, tickets + n), saved.
    static void changeTickets(int n);

    // --- a spin, decided at the press
    struct Spin {
        int from = 0;    // the marker's cell before the spin
        int offset = 0;  // a: the marker runs a + 25 cells
        int cell = 0;    // where it lands
        int slot = 0;    // the cargo slot the cell is loaded into
    };
    // The draw of the C generator for a spin with the state as it stands: a = rand() mod 12, and the
    // coin-cell rule for a train of two or three rewards without a coin cell.
    static int drawSpinOffset();
    static int landingCell(int from, int offset) { return ((from + offset + 25) % kCellCount + kCellCount) % kCellCount; }
    // Spends 10 tickets, draws the landing and stores it as the marker's cell and the next cargo slot.
    // False, and nothing changed, with fewer than 10 tickets or a full train.
    static bool decideSpin(Spin& out);

    // --- the train's purchase
    struct Train {
        std::array<int, kCargoSlots> cells{};
        int round = 0;
    };
    // The current train: its four cells and the round.
    static Train currentTrain();
    // The store slot and the price that sell a train of the round.
    static int slotForRound(int round) { return round % 2 != 0 ? kOddSlot : kEvenSlot; }
    static const char* priceForRound(int round) { return round % 2 != 0 ? "US$6.99" : "US$2.99"; }
    // Records the current train as sold and sends its purchase; the slot sent.
    static int buyTrain();
    // The recorded train; false (and nothing read) when there is no record or it does not parse.
    static bool recordedPurchase(Train& out, bool* stillLoaded = nullptr);
    // What a delivered purchase settles: the recorded train (or, without a sound record, the current
    // one, with a log line) is granted at its round's counts, the record is cleared, and a train that
    // still holds that cargo is emptied. True when the train was emptied.
    static bool settlePurchase(Train& granted);
    // The cargo refresh: free while one is left, else 2000 coins from a balance above 2000. False, and
    // nothing changed, when the coins are short.
    static bool refreshCargo();

    // Back to a fresh process.
    static void resetStatics();

    // The end time as last read or set; -1 until first needed. The activity schedule sets it when it
    // starts the sale.
    static int32_t endTime;

    // --- the screen
    static constexpr int kLayoutId = 2586;
    static constexpr int kMarkerTimelineId = 2601;
    static constexpr int kTrainTimelineId = 2602;
    static constexpr int kOpenTo = 35;
    static constexpr int kCloseFrom = 73;
    static constexpr int kCloseTo = 100;
    static constexpr float kCloseSeconds = 0.45f;
    static constexpr float kStepSeconds = 0.025f;
    static constexpr float kFlightSeconds = 0.8f;
    static constexpr float kTrainHomeX = 318.0f;
    static constexpr float kTrainLeaveX = -300.0f;
    static constexpr float kTrainEnterX = 1300.0f;
    static constexpr float kTrainMoveSeconds = 2.0f;
    static constexpr float kTrainWaitSeconds = 0.5f;

    enum ButtonTag { kCloseTag = 0, kSpinTag = 1, kBuyTag = 2, kRefreshTag = 3, kHelpTag = 4 };

    static TreasureExpressLayer* create() { return engine::makeObject<TreasureExpressLayer>(); }
    // Adds one to parent (z 0, under the name of kNameId) unless one is there; the one there, or null.
    static TreasureExpressLayer* openOn(engine::Node* parent);
    bool init() override;
    const char* typeName() const override { return "TreasureExpressLayer"; }

    // Redraws from the state (what a spin or a sold train being shown has not reached yet stays out).
    void refresh();
    // Spends the tickets and decides the spin, then shows it.
    void spin();
    // The marker's run of n + 1 steps from the cell it stands on, then the landing.
    void stepMarker(int n);
    // The sold train leaves and an empty one comes in; it changes no state.
    void departTrain();
    void onButtonTouch(engine::Widget* sender, engine::TouchEventType type);
    // The delivery of this train's purchase: the buy takes presses again; an emptied train is still
    // shown loaded until it departs.
    void onPurchaseDelivered(bool trainEmptied);
    // The completion popup could not be made: no departure comes, so the layer shows the state now.
    void showDeliveredNow();

    // The time of one step of the run for the steps still to come after it (x: x before the jump, 2x after).
    static float stepSeconds(int n) { return n > 7 ? kStepSeconds : static_cast<float>(8 - n) * kStepSeconds; }

    int marker() const { return marker_; }
    bool isSpinning() const { return spinning_; }
    bool isDeparting() const { return departing_; }
    bool isBuyLocked() const { return buyLocked_; }
    bool isClosing() const { return closing_; }
    engine::Node* root() const { return root_; }
    engine::Timeline* timeline() const { return timeline_.get(); }
    engine::Node* cellNode(int cell) const;
    engine::Text* cellLabel(int cell) const;
    engine::Node* markerNode() const { return markerNode_; }
    engine::Timeline* markerTimeline() const { return markerTimeline_.get(); }
    engine::Node* train() const { return train_; }
    engine::Timeline* trainTimeline() const { return trainTimeline_.get(); }
    engine::Node* cargoHolder(int slot) const;
    engine::Text* cargoLabel(int slot) const;
    engine::Text* headerCount() const { return headerCount_; }
    engine::Text* ticketLabel() const { return ticketLabel_; }
    engine::Button* closeButton() const { return closeButton_; }
    engine::Button* spinButton() const { return spinButton_; }
    engine::Button* buyButton() const { return buyButton_; }
    engine::Button* refreshButton() const { return refreshButton_; }
    engine::Button* helpButton() const { return helpButton_; }
    engine::Text* spinLabel() const { return spinLabel_; }
    engine::Text* priceLabel() const { return priceLabel_; }
    engine::Text* freeCountLabel() const { return freeCount_; }
    engine::Text* freeLabel() const { return freeLabel_; }
    engine::Node* coinMark() const { return coinMark_; }
    engine::Text* fullNotice() const { return fullNotice_; }
    engine::Node* toast() const { return toast_; }
    engine::Text* toastLabel() const { return toastLabel_; }
    engine::Node* titlePicture() const { return titlePicture_; }
    engine::Text* titleText() const { return titleText_; }
    engine::Node* flyingIcon() const { return flyingIcon_; }

private:
    bool findChildren();
    void showSpin(const Spin& spin);
    void land();
    void arrive();
    void buy();
    void refreshTrain();
    void close();
    void openHelp();
    void showToast(int row);
    void popNotice();
    void setCellLabels();
    void drawCargo(int loaded);
    // What the train shows: the stored cargo, less what a spin being shown has not loaded yet, or a
    // sold train until its departure empties it on screen.
    int shownLoaded() const;
    // A spin, a departure, a sold train shown or a purchase sent: spin and refresh do nothing.
    bool busy() const;

    engine::Node* root_ = nullptr;
    engine::Ref<engine::Timeline> timeline_;
    std::array<engine::Node*, kCellCount> cells_{};
    std::array<engine::Text*, kCellCount> cellLabels_{};
    engine::Node* markerNode_ = nullptr;
    engine::Ref<engine::Timeline> markerTimeline_;
    engine::Node* train_ = nullptr;
    engine::Ref<engine::Timeline> trainTimeline_;
    std::array<engine::Node*, kCargoSlots> cargoHolders_{};
    std::array<engine::Text*, kCargoSlots> cargoLabels_{};
    engine::Text* headerCount_ = nullptr;
    engine::Text* ticketLabel_ = nullptr;
    engine::Button* closeButton_ = nullptr;
    engine::Button* spinButton_ = nullptr;
    engine::Button* buyButton_ = nullptr;
    engine::Button* refreshButton_ = nullptr;
    engine::Button* helpButton_ = nullptr;
    engine::Text* spinLabel_ = nullptr;
    engine::Text* priceLabel_ = nullptr;
    engine::Text* freeCount_ = nullptr;
    engine::Text* freeLabel_ = nullptr;
    engine::Node* coinMark_ = nullptr;
    engine::Text* fullNotice_ = nullptr;
    engine::Node* toast_ = nullptr;
    engine::Text* toastLabel_ = nullptr;
    engine::Node* titlePicture_ = nullptr;
    engine::Text* titleText_ = nullptr;
    engine::Node* flyingIcon_ = nullptr;
    // The cell the marker is on during a run.
    int marker_ = 0;
    // The slot the spin being shown loads.
    int landingSlot_ = 0;
    bool spinning_ = false;
    bool departing_ = false;
    // A sold train that the delivery emptied, shown loaded until its departure.
    bool soldTrainShown_ = false;
    bool buyLocked_ = false;
    bool closing_ = false;
};
