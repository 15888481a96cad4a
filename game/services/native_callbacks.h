#pragma once
// The game's five native entry points, registered with the phone's side. They run on its thread and
// only queue their effect for the game thread, which applies it at the start of the next frame.
void registerNativeCallbacks();

// The effects, as the game thread applies them.
void sendVideoWatched();
void sendVideoStatus(int status);
void notifyItemBought(int slot);
