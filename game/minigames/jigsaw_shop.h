#pragma once
// The jigsaw's dice shop (store slots 37..39), the delivery of its packs and the popup that shows a
// delivered pack. The delivery grants the pack itself; the popup only shows it.
#include <array>
#include <cstddef>
#include <string>

#include "engine/node.h"
#include "engine/widgets.h"
#include "game/minigames/jigsaw_popups.h"
#include "game/services/game_item.h"

// One dice pack: coins, up to two other items, dice; and the item nodes of the popup that show them.
struct JigsawPack {
    int slot = 0;
    int coins = 0;
    struct Goods {
        GameItem item = kItemShuffle;
        int count = 0;
        int node = -1;
    };
    int coinNode = -1;
    std::array<Goods, 2> items{};
    int dice = 0;
};

class LayerJigsawShop : public JigsawPopup {
public:
    static constexpr int kLayoutId = 1997;
    static constexpr int kOpenTo = 20;
    static constexpr int kContentId = 1194;
    // Followed by 0..2: the offers.
    static constexpr int kOfferId = 792;
    static constexpr int kCaptionHolderId = 1256;
    static constexpr int kCaptionId = 222;
    static constexpr int kBuyButtonId = 276;
    static constexpr int kCloseButtonId = 5;
    static constexpr int kOfferCount = 3;
    static constexpr int kTitleRow = 6;
    static constexpr int kCaptionRow = 13;
    // Tag t buys store slot 36 + t (platform message 86 + t).
    static constexpr int kSlotBase = 36;

    static LayerJigsawShop* create() { return engine::makeObject<LayerJigsawShop>(); }
    bool init() override;
    const char* typeName() const override { return "LayerJigsawShop"; }

    // A pack was delivered: the offers take presses again.
    void onPurchaseDelivered() { buyLocked_ = false; }
    bool isBuyLocked() const { return buyLocked_; }
    engine::Button* closeButton() const { return closeButton_; }
    // The buy button of offer 1..3.
    engine::Button* buyButton(int offer) const {
        return offer >= 1 && offer <= kOfferCount ? buyButtons_[static_cast<std::size_t>(offer - 1)] : nullptr;
    }

private:
    void onButton(engine::Widget* sender, engine::TouchEventType type);

    engine::Button* closeButton_ = nullptr;
    std::array<engine::Button*, kOfferCount> buyButtons_{};
};

class LayerJigsawComplete : public JigsawPopup {
public:
    static constexpr int kLayoutId = 2031;
    static constexpr int kOpenTo = 20;
    static constexpr int kContentId = 4;
    static constexpr int kButtonId = 7;
    static constexpr int kButtonTextId = 48;
    static constexpr int kDiceLabelId = 1151;
    // Followed by 0..4: the item nodes.
    static constexpr int kItemNodeId = 1377;
    static constexpr int kItemNodeCount = 5;
    static constexpr float kItemNodeScale = 0.8f;
    static constexpr int kTitleRow = 4;
    static constexpr int kFirstSlot = 37;
    static constexpr int kLastSlot = 39;
    static constexpr int kMessageBase = 50;

    // The platform message of the pack being shown (50 + slot), set by the delivery before it makes
    // the popup.
    static inline int32_t buyIndex = 0;

    // The pack of slot 37..39; null for any other.
    static const JigsawPack* pack(int slot);
    // Grants the pack of slot: coins, items, dice (saved). Returns what was granted, for the log.
    static std::string grant(const JigsawPack& pack);

    static LayerJigsawComplete* create() { return engine::makeObject<LayerJigsawComplete>(); }
    bool init() override;
    const char* typeName() const override { return "LayerJigsawComplete"; }

    engine::Button* button() const { return button_; }
    engine::Text* diceLabel() const { return diceLabel_; }
    // The buyIndex it was made with.
    int shownIndex() const { return shownIndex_; }
    engine::Node* itemNode(int index) const {
        return index >= 0 && index < kItemNodeCount ? itemNodes_[static_cast<std::size_t>(index)] : nullptr;
    }

private:
    engine::Button* button_ = nullptr;
    engine::Text* diceLabel_ = nullptr;
    int shownIndex_ = 0;
    std::array<engine::Node*, kItemNodeCount> itemNodes_{};
};

// The dice packs' entry in the purchase delivery.
void registerJigsawDelivery();
