/*
 * Hooks the dice and the journey coins into the inventory, with JourneyState's own functions
 * adding and counting them.
 */
#include "game/journey/journey_items.h"

#include "game/inventory/item_inventory.h"
#include "game/journey/journey_state.h"

namespace {

constexpr const char* kSuperDicePicture = "hundred/grant/sister/glad_northern.png";

// Null once no super-dice time is left; as a function it gives the answer for the moment it is
// called.
const char* dicePicture() { return JourneyState::superDiceSecondsLeft() > 0 ? kSuperDicePicture : nullptr; }

}  // namespace

void registerJourneyItem() {
    EventItem entry;
    entry.item = kItemJourneyDice;
    entry.add = &JourneyState::addDice;
    entry.count = &JourneyState::dice;
    entry.picture = &dicePicture;
    addEventItem(entry);

    EventItem coins;
    coins.item = kItemJourneyCoins;
    coins.add = &JourneyState::addJourneyCoins;
    coins.count = &JourneyState::journeyCoins;
    addEventItem(coins);
}
