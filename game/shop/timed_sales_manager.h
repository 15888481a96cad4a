#pragma once
// The rotating timed sale. For now the goods of its five offers (store slots 17 to 13: the timed sale
// offer, the bundle sale, the offer popup, the sale leaflet and the purchase offer), which the purchase
// delivery grants when one is paid; the sale's rotation and screens come with the sale itself.
class TimedSalesManager {
public:
    static constexpr int kFirstSlot = 13;
    static constexpr int kLastSlot = 17;
    // The node name of the screen that sells slot: 2798 for 17 down to 2802 for 13; 0 for another slot.
    static int sellingNameId(int slot);
};

// The five offers' entry in the purchase delivery.
void registerSaleOfferDelivery();
