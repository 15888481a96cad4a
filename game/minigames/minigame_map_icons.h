#pragma once
// The main map's icons of the mini-game events: the run game, the magic pair game and the wish wheel,
// in the map's left column.
void registerMonkeyRunMapIcon();
void registerMagicPairMapIcon();
void registerWishWheelMapIcon();
