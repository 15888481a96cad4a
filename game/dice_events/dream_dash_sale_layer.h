#pragma once
// The dream dash's offers: three paid packs of dice and boosters (store slots 20 to 22). A buy sends
// its purchase and the layer stays open; the buy buttons then take no press until the delivery of an
// offer arrives or the layer is made again, so one press never pays twice.
#include <array>
#include <cstddef>

#include "engine/node.h"
#include "engine/widgets.h"
#include "game/dice_events/dream_dash_popup.h"

class DreamDashSaleLayer : public DreamDashPopup {
public:
    static constexpr const char* kNodeName = "DreamDashSaleLayer";
    static constexpr int kLayoutId = 434;
    static constexpr uint8_t kBackdropAlpha = 200;
    static constexpr int kOfferCount = 3;
    static constexpr int kLabelCount = 4;
    // Offer i (0..2) is store slot 20 + i, bought by message 70 + i.
    static constexpr int kFirstSlot = 20;
    static constexpr int kCloseTag = 4;
    static constexpr int kOpenTo = 35;
    static constexpr int kSaleCloseFrom = 182;
    static constexpr int kSaleCloseTo = 204;
    static constexpr float kSaleCloseSeconds = 0.36667f;
    static constexpr int kTitleTextId = 550;
    // The counts on each offer's bubble (dice first; 0: no such label) and the prices in dollars.
    static constexpr int offerCounts[kOfferCount][kLabelCount] = {{6, 5, 9, 0}, {12, 9, 9, 0}, {20, 15, 11, 11}};
    static constexpr double offerPrices[kOfferCount] = {3.99, 7.99, 11.99};

    // The layer that is open, for the delivery; cleared when it goes.
    static inline DreamDashSaleLayer* instance = nullptr;

    static DreamDashSaleLayer* create() { return engine::makeObject<DreamDashSaleLayer>(); }
    // Adds one to parent at z unless one is there; the layer there, or null.
    static DreamDashSaleLayer* open(engine::Node* parent, int z) { return addOnce<DreamDashSaleLayer>(parent, z); }

    bool init() override;
    ~DreamDashSaleLayer() override;
    const char* typeName() const override { return "DreamDashSaleLayer"; }
    // Tags 0..2 buy offer 1..3, tag 4 closes.
    void onButtonTouch(engine::Widget* sender, engine::TouchEventType type);
    // An offer was delivered: the buy buttons take presses again.
    void onPurchaseDelivered();
    bool isPurchasing() const { return buyLocked_; }

    // "$ 7.99"
    static std::string priceText(int offer);

    engine::Button* closeButton() const { return closeButton_; }
    engine::Node* bubble(int offer) const { return at(bubbles_, offer); }
    engine::Button* buyButton(int offer) const { return at(buyButtons_, offer); }
    engine::Text* priceLabel(int offer) const { return at(prices_, offer); }
    engine::Text* countLabel(int offer, int k) const {
        return offer >= 0 && offer < kOfferCount && k >= 0 && k < kLabelCount
                   ? counts_[static_cast<std::size_t>(offer)][static_cast<std::size_t>(k)]
                   : nullptr;
    }
    engine::Text* titleText() const { return title_; }
    engine::Node* titlePicture() const { return picture_; }

private:
    template <class T>
    static T* at(const std::array<T*, kOfferCount>& list, int i) {
        return i >= 0 && i < kOfferCount ? list[static_cast<std::size_t>(i)] : nullptr;
    }

    engine::Button* closeButton_ = nullptr;
    std::array<engine::Node*, kOfferCount> bubbles_{};
    std::array<engine::Button*, kOfferCount> buyButtons_{};
    std::array<engine::Text*, kOfferCount> prices_{};
    std::array<std::array<engine::Text*, kLabelCount>, kOfferCount> counts_{};
    engine::Text* title_ = nullptr;
    engine::Node* picture_ = nullptr;
};
