#pragma once
// The main map's icons of the mini-game events: the run game, the magic pair game and the wish wheel,
// in the map's left column.
struct MapEventIconStyle;

// The name ids of the icons' own layouts (their timelines).
constexpr int kWishWheelIconLayoutId = 2972;
constexpr int kMagicPairIconLayoutId = 2973;
constexpr int kMonkeyRunIconLayoutId = 2974;

void registerMonkeyRunMapIcon();
void registerMagicPairMapIcon();
void registerWishWheelMapIcon();

// The icons' styles, as the map binds them.
const MapEventIconStyle& monkeyRunIconStyle();
const MapEventIconStyle& magicPairIconStyle();
const MapEventIconStyle& wishWheelIconStyle();
