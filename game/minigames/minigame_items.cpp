/*
 * Links the free-drops item to the jackpot's own adder through one event item entry.
 */
#include "game/minigames/minigame_items.h"

#include "game/inventory/item_inventory.h"
#include "game/minigames/scene_jackpot_drop.h"

void registerJackpotDropItem() {
    EventItem entry;
    entry.item = kItemJackpotFreeDrops;
    entry.add = &SceneJackpotDrop::addFreeDrops;
    addEventItem(entry);
}
