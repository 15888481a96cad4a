#pragma once
// The settings popup. For now the two stored switches that the rest of the game reads: "amusic" and
// "asound", where 0 (the default) means on and any other value off, and the background music that
// the scenes start.
#include "engine/node.h"

class SettingsPopup : public engine::Layer {
public:
    static constexpr const char* kMusicFile = "light/aad_bin_never.mp3";
    // The audio id of the background music; -1 until it is first played.
    static inline int musicId = -1;

    static bool isMusicOn();
    static bool isSoundOn();
    // Plays the music looped when music is on and the remembered music is not playing, so that a
    // scene change never starts a second copy.
    static void startMusicIfOn();
    static void resetStatics() { musicId = -1; }
};
