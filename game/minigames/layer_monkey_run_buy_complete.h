#pragma once
// The ticket packs that both ticket mini-games sell (store slots 26 to 28): their purchase, their
// delivery and the popup that shows a delivered pack. The game that sold a pack is stored when the
// purchase is sent, so a pack delivered after a restart still goes to that game. The delivery grants
// the pack itself; the popup only shows it.
#include <array>
#include <cstddef>
#include <string>

#include "engine/node.h"
#include "engine/widgets.h"
#include "game/minigames/event_popup.h"
#include "game/services/game_item.h"

class LayerMonkeyRunBuyComplete : public EventPopup {
public:
    // Which game a pack was sold by.
    static constexpr int kMagicPair = 0;
    static constexpr int kRunGame = 1;
    static constexpr int kFirstSlot = 26;
    static constexpr int kLastSlot = 28;
    // Followed by the slot: the game that sold that pack last.
    static constexpr const char* kSoldByKeyPrefix = "ticket_pack_game";
    static constexpr const char* kNodeName = "LayerMonkeyRunBuyComplete";
    static constexpr int kZOrder = 10;
    // The icons of the two games' tickets: shown only, the packs' tickets go to the game itself.
    static constexpr GameItem kRunTicketItem = static_cast<GameItem>(19);
    static constexpr GameItem kMagicPairTicketItem = static_cast<GameItem>(20);

    static constexpr int kLayoutId = 1829;
    static constexpr int kPanelId = 4;
    static constexpr int kCloseButtonId = 5;
    static constexpr int kConfirmButtonId = 7;
    static constexpr int kTitleId = 221;
    // Followed by 1..3: the holders of the booster, coin and ticket bands.
    static constexpr int kHolderId = 1832;
    static constexpr int kTitleTextId = 17;
    static constexpr int kCaptionTextId = 3;
    static constexpr int kOpenTo = 35;
    static constexpr int kBandCount = 3;

    // The game whose shop sent the last purchase (the shops set it). The delivery goes by the game
    // stored with each purchase instead, which outlives a restart.
    static inline int type = kMagicPair;

    static bool isTicketPack(int slot) { return slot >= kFirstSlot && slot <= kLastSlot; }
    static std::string soldByKey(int slot);
    // The game that sold the pack of slot; the magic pair when none was stored.
    static int soldBy(int slot);
    // What a shop calls on a pack's press: stores the selling game, then sends the purchase. A slot
    // that is not a ticket pack is logged and not sent.
    static void buyTicketPack(int slot, int game);

    static LayerMonkeyRunBuyComplete* create() { return engine::makeObject<LayerMonkeyRunBuyComplete>(); }
    bool init() override;
    const char* typeName() const override { return "LayerMonkeyRunBuyComplete"; }
    // The counts of the booster, the coins and the tickets, for setItems.
    void setCounts(int boosters, int coins, int tickets);
    // One band per item with its count; an item counted 0 gets none.
    void setItems(GameItem booster, GameItem coin, GameItem ticket);

    engine::Button* closeButton() const { return closeButton_; }
    engine::Button* confirmButton() const { return confirmButton_; }
    bool isAnimating() const { return closing_ || (timeline_ && timeline_->isPlaying()); }
    // The item and count of band 0..2 as set, and its node (null when none was made).
    GameItem item(int band) const { return items_[at(band)]; }
    int count(int band) const { return counts_[at(band)]; }
    engine::Node* band(int band) const { return bands_[at(band)]; }

private:
    static std::size_t at(int band) { return static_cast<std::size_t>(band >= 0 && band < kBandCount ? band : 0); }

    engine::Button* closeButton_ = nullptr;
    engine::Button* confirmButton_ = nullptr;
    std::array<int, kBandCount> counts_{};
    std::array<GameItem, kBandCount> items_{};
    std::array<engine::Node*, kBandCount> bands_{};
};

// The ticket packs' entry in the purchase delivery.
void registerTicketPackDelivery();
