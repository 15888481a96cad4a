/*
 * Fills in the shared popup's settings and gives one flight target whatever the reward's index.
 */
#include "game/inventory/chest_reward_popup.h"

bool ChestRewardPopup::init() { return initPopup({"chest reward popup", 941, 946, 948, 1, 2, true}); }

engine::Vec2 ChestRewardPopup::flyTarget(int) { return coinCounterTarget(getParent(), "chest reward popup"); }
