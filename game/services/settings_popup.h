#pragma once
// The settings popup. For now the two stored switches that the rest of the game reads: "amusic" and
// "asound", where 0 (the default) means on and any other value off.
#include "engine/node.h"

class SettingsPopup : public engine::Layer {
public:
    static bool isMusicOn();
    static bool isSoundOn();
};
