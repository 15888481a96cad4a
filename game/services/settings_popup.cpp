#include "game/services/settings_popup.h"

#include "engine/audio.h"
#include "game/services/stored_settings.h"

bool SettingsPopup::isMusicOn() { return readStoredInt("amusic", 0) == 0; }
bool SettingsPopup::isSoundOn() { return readStoredInt("asound", 0) == 0; }

void SettingsPopup::startMusicIfOn() {
    if (!isMusicOn()) return;
    if (musicId != engine::AudioEngine::kInvalidId &&
        engine::AudioEngine::getState(musicId) == engine::AudioState::Playing)
        return;
    musicId = engine::AudioEngine::play2d(kMusicFile, true, 1.0f);
}
