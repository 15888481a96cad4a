#include "game/services/settings_popup.h"

#include "game/services/stored_settings.h"

bool SettingsPopup::isMusicOn() { return readStoredInt("amusic", 0) == 0; }
bool SettingsPopup::isSoundOn() { return readStoredInt("asound", 0) == 0; }
