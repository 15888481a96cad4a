#pragma once
// The game's five native entry points, registered with the phone's side. They run on its thread and
// only queue their effect for the game thread, which applies it at the start of the next frame.
//
// A paid purchase is acknowledged only once the frame that counted it has been committed to the
// settings store: a kill before the commit leaves the purchase with the phone's side, which reports
// it again at the next start; a kill after it leaves the counted token in the store, so the report
// that follows is only acknowledged. Without a store on disk nothing is acknowledged.
#include <string>

void registerNativeCallbacks();

// The effects, as the game thread applies them.
void sendVideoWatched();
void sendVideoStatus(int status);
void notifyItemBought(int slot, const std::string& token);

// The tokens counted and not yet acknowledged (waiting for their commit).
int purchasesAwaitingAcknowledgement();
// Forgets what waits (a new process would not have it; the phone's side reports it again).
void resetPurchaseAcknowledgements();
