#pragma once
// The rotating timed sale. For now the goods of its five offers (store slots 17 to 13: the timed sale
// offer, the bundle sale, the offer popup, the sale leaflet and the purchase offer), which the purchase
// delivery grants when one is paid, and the auto-popup chain's test and action; the sale's rotation and
// screens come with the sale itself.
class TimedSalesManager {
public:
    static constexpr const char* kEndTimeKey = "sales_endtime";
    static constexpr const char* kTypeKey = "sales_type";
    static constexpr const char* kCanShowKey = "sales_canshow";
    static constexpr int kSaleSeconds = 1800;
    static constexpr int kTypeCount = 5;
    // The map's layer of sale type 0; type t opens this + t.
    static constexpr int kFirstLayer = 7;

    // Seconds until the stored end while the sale runs (1..1800), else -1.
    static int secondsLeft();
    // While a sale runs and the chain has not shown it yet.
    static bool shouldShow();
    // Marks the sale shown and opens its popup.
    static void show();
    // Opens the popup of the stored type; a type outside 0..4 opens nothing (logged).
    static void openCurrentLayer();
    static int currentType();
    static constexpr int kFirstSlot = 13;
    static constexpr int kLastSlot = 17;
    // The node name of the screen that sells slot: 2798 for 17 down to 2802 for 13; 0 for another slot.
    static int sellingNameId(int slot);
};

// The five offers' entry in the purchase delivery.
void registerSaleOfferDelivery();
