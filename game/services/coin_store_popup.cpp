/*
 * Sets the popup up through Layer's own init, adding nothing.
 */
#include "game/services/coin_store_popup.h"

bool CoinStorePopup::init() { return Layer::init(); }
void CoinStorePopup::refreshBalance() {}
