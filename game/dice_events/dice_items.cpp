/*
 * Registers two dice currencies as event items by giving the inventory each event's own add and
 * count functions, so the inventory needs no knowledge of where they are stored.
 */
#include "game/dice_events/dice_items.h"

#include "game/dice_events/dice_board_layer.h"
#include "game/dice_events/dream_dash_board.h"
#include "game/inventory/item_inventory.h"

void registerDiceBoardItem() {
    EventItem entry;
    entry.item = kItemBoardDice;
    entry.add = &DiceBoardLayer::addDice;
    entry.count = &DiceBoardLayer::diceCount;
    addEventItem(entry);
}

void registerDreamDashItem() {
    EventItem entry;
    entry.item = kItemDreamDashDice;
    entry.add = &DreamDashBoard::addDice;
    entry.count = &DreamDashBoard::diceCount;
    addEventItem(entry);
}
