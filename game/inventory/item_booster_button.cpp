#include "game/inventory/item_booster_button.h"

#include "game/inventory/item_inventory.h"

int ItemBoosterButton::useOne(GameItem item) {
    if (ItemInventory::count(item) >= 1 && !ItemInventory::isUnlimitedNow(item)) ItemInventory::changeCount(item, -1);
    return ItemInventory::count(item);
}
