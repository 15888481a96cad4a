#pragma once
// The ticket packs that both ticket mini-games sell (store slots 26 to 28). For now their purchase and
// delivery; the completion popup itself comes with the mini-games. The game that sold a pack is stored
// when the purchase is sent, so a pack delivered after a restart still goes to that game.
#include <string>

#include "engine/node.h"

class LayerMonkeyRunBuyComplete : public engine::Layer {
public:
    // Which game a pack was sold by.
    static constexpr int kMagicPair = 0;
    static constexpr int kRunGame = 1;
    static constexpr int kFirstSlot = 26;
    static constexpr int kLastSlot = 28;
    // Followed by the slot: the game that sold that pack last.
    static constexpr const char* kSoldByKeyPrefix = "ticket_pack_game";

    static bool isTicketPack(int slot) { return slot >= kFirstSlot && slot <= kLastSlot; }
    static std::string soldByKey(int slot);
    // The game that sold the pack of slot; the magic pair when none was stored.
    static int soldBy(int slot);
    // What a shop calls on a pack's press: stores the selling game, then sends the purchase. A slot
    // that is not a ticket pack is logged and not sent.
    static void buyTicketPack(int slot, int game);
};

// The ticket packs' entry in the purchase delivery.
void registerTicketPackDelivery();
