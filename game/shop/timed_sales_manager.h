#pragma once
// The rotating timed sale: five kinds of offer, at most one running at a time, each for 1800 s. The
// next one starts when the map builds the sale's icon more than 86399 s after the last one ended, for
// a player at level 19 or above; the kind that has started least often comes next. All of its state
// lives in the settings store.
namespace engine {
class Node;
}  // namespace engine

// The kind of a sale; each has its own popup, store slot and purchase-complete layout.
enum ESalesType : int {
    kSalesProgram = 0,
    kSalesBundle = 1,
    kSalesOfferPopup = 2,
    kSalesLeaflet = 3,
    kSalesPurchaseOffer = 4,
};

class TimedSalesManager {
public:
    static constexpr const char* kEndTimeKey = "sales_endtime";
    static constexpr const char* kTypeKey = "sales_type";
    static constexpr const char* kCanShowKey = "sales_canshow";
    // Followed by the type in decimal: how many sales of that type have started.
    static constexpr const char* kShowTimesKeyPrefix = "sales_show_times";
    static constexpr int kSaleSeconds = 1800;
    static constexpr int kTypeCount = 5;
    static constexpr int kFirstLevel = 19;
    // A new sale waits until more than this has passed since the last one ended.
    static constexpr int kRestSeconds = 86399;
    // The map's layer of sale type 0; type t opens this + t.
    static constexpr int kFirstLayer = 7;
    // The node name of type 0's popup; type t's is this + t.
    static constexpr int kFirstPopupNameId = 2798;
    static constexpr int kFirstSlot = 13;
    static constexpr int kLastSlot = 17;

    // Seconds until the stored end while the sale runs (1..1800), else -1.
    static int secondsLeft();
    // While a sale runs and the chain has not shown it yet.
    static bool shouldShow();
    // Marks the sale shown and opens its popup.
    static void show();
    static void markShown();
    // Starts a new sale when one is due: from level 19 on, with no sale ever started, more than
    // 86399 s after the last end, or with an end 1801 s or more ahead (the clock went back).
    static bool startIfDue();
    // Starts a sale of the kind started least often (ties: the lower type) for 1800 s from now.
    static void reset();
    // How many sales of the type have started; 0 for a type outside 0..4.
    static int showCount(int type);
    static void addShowCount(int type);
    // Opens the popup of the stored type through the map's layer switch.
    static void openCurrentLayer();
    // The stored type, 0..4.
    static int currentType();
    // The node name id of the type's popup.
    static int popupNameId(int type) { return kFirstPopupNameId + type; }
    // Whether the current sale's popup is on the map.
    static bool currentLayerOpen(const engine::Node& map);
    // The type that sells slot: 17 - slot for slots 13..17, else -1.
    static int typeOfSlot(int slot) { return slot >= kFirstSlot && slot <= kLastSlot ? kLastSlot - slot : -1; }
    // The node name of the screen that sells slot: 2798 for 17 down to 2802 for 13; 0 for another slot.
    static int sellingNameId(int slot);
};

// The five offers' entry in the purchase delivery.
void registerSaleOfferDelivery();
